"""The lines of a tree's C and C++ sources, as the layout checks read them:
each with its file (relative to the root), its number, its text and its
code alone (comments and string literals taken out, /* */ blocks tracked
across lines)."""
import pathlib

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl"}


def code_only(line, in_block):
    """The line without comments and string literals; tracks /* */ blocks."""
    out, i = [], 0
    while i < len(line):
        if in_block:
            end = line.find("*/", i)
            if end < 0:
                return "".join(out), True
            i, in_block = end + 2, False
        elif line.startswith("//", i):
            break
        elif line.startswith("/*", i):
            in_block, i = True, i + 2
        elif line[i] == '"':
            j = i + 1
            while j < len(line) and line[j] != '"':
                j += 2 if line[j] == "\\" else 1
            out.append('""')
            i = j + 1
        else:
            out.append(line[i])
            i += 1
    return "".join(out), in_block


def report(found, fault, clean):
    """Prints every offending line, then `fault` (with their count) or
    `clean`; returns the exit status, 1 when there are any."""
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} {fault}")
        return 1
    print(clean)
    return 0


def source_lines(root, folders):
    """(rel, number, text, code) for every line of every source file under
    root/folder for each folder (missing folders are skipped), in order."""
    root = pathlib.Path(root)
    for folder in folders:
        base = root / folder
        if not base.exists():
            continue
        for path in sorted(base.rglob("*")):
            if not path.is_file() or path.suffix not in SOURCE_SUFFIXES:
                continue
            rel = path.relative_to(root).as_posix()
            in_block = False
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                code, in_block = code_only(line, in_block)
                yield rel, number, line, code
