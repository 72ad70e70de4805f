"""Follows every relative link and picture of the project's Markdown pages
and fails, naming page and line, when a target is missing.

  check_links.py SOURCE_DIR

Pages: README.md, NEWS.md and docs/*.md (found when the test runs, so new
pages are checked too). Links are Markdown's [text](target), ![alt](target)
and [label]: target, and HTML's src= and href=; text in code spans and
fenced code blocks is not a link. A target is a file or folder relative to
the page; "#anchor" (alone or after a page's name) must name a heading of
that page, spelt as GitHub makes heading anchors. Addresses with a scheme
(https:, mailto:) are not followed: the test runs offline.
"""
import os
import re
import sys
from urllib.parse import unquote

INLINE = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s.*)?$")
HTML = re.compile(r"""\b(?:src|href)\s*=\s*["']([^"']+)["']""")
CODE_SPAN = re.compile(r"(`+).*?\1")
FENCE = re.compile(r"^\s{0,3}(```|~~~)")
HEADING = re.compile(r"^\s{0,3}#{1,6}\s+(.*?)\s*#*\s*$")


def prose_lines(path):
    """(line number, text) of the page outside fenced code, code spans blanked."""
    fence = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = FENCE.match(line)
            if m:
                fence = None if fence == m.group(1) else (fence or m.group(1))
                continue
            if fence is None:
                yield number, CODE_SPAN.sub("", line)


def anchors(path):
    """GitHub's anchors of a page's headings: lower case, punctuation but
    hyphens and underscores dropped, spaces made hyphens, repeats numbered."""
    seen = {}
    result = set()
    for _, line in prose_lines(path):
        m = HEADING.match(line)
        if not m:
            continue
        text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", m.group(1))  # a link's text only
        slug = re.sub(r"[^\w\- ]", "", text.lower()).replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        result.add(slug if n == 0 else f"{slug}-{n}")
    return result


def targets(path):
    for number, line in prose_lines(path):
        found = INLINE.findall(line) + HTML.findall(line)
        m = REFERENCE.match(line)
        if m:
            found.append(m.group(1))
        for target in found:
            yield number, target


def check(page, root):
    faults = []
    for number, target in targets(page):
        if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", target) or target.startswith("//"):
            continue  # an address elsewhere
        name, _, anchor = target.partition("#")
        name = unquote(name.split("?")[0])
        where = os.path.normpath(os.path.join(os.path.dirname(page), name)) if name else page
        shown = f"{os.path.relpath(page, root)}:{number}: {target}"
        if not os.path.exists(where):
            faults.append(f"{shown}: no such file or folder")
        elif not os.path.realpath(where).startswith(os.path.realpath(root) + os.sep):
            faults.append(f"{shown}: leads out of the repository")
        elif anchor and where.endswith(".md") and unquote(anchor).lower() not in anchors(where):
            faults.append(f"{shown}: no heading with anchor #{anchor} in {os.path.relpath(where, root)}")
    return faults


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    root = os.path.abspath(argv[1])
    pages = [os.path.join(root, p) for p in ("README.md", "NEWS.md") if os.path.exists(os.path.join(root, p))]
    docs = os.path.join(root, "docs")
    pages += sorted(os.path.join(docs, p) for p in os.listdir(docs) if p.endswith(".md"))
    faults = [fault for page in pages for fault in check(page, root)]
    links = sum(1 for page in pages for _ in targets(page))
    for fault in faults:
        print(fault)
    print(f"{len(pages)} pages, {links} links and pictures, {len(faults)} broken")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
