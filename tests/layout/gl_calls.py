#!/usr/bin/env python3
"""Fails when code outside the drawing layer calls OpenGL or GLU.

OpenGL is called only in src/gfx (the drawing backends, texture upload and
frame read-back) and src/platform (making the context). Everything else,
benchmarks included, draws through gfx/draw.h; the one exception is the CPU
benchmark's stand-in driver (bench/scene/gl_discard.cpp), which defines GL's
entry points itself so that its executable has no real GL. A line counts as
a GL call when it calls a function named gl... or glu... followed by a
capital letter, or includes a GL, GLU, GLES or EGL header. Comments and
string literals are ignored.

Prints every offending line (file:line: text) and exits 1 when there are any.

Usage: gl_calls.py ROOT FOLDER...   (folders relative to ROOT to scan)
"""
import pathlib
import re
import sys

ALLOWED = ("src/gfx/", "src/platform/")
STAND_IN_DRIVER = "bench/scene/gl_discard.cpp"
CALL = re.compile(r"(?<![\w:.>])glu?[A-Z]\w*\s*\(")
HEADER = re.compile(r'^\s*#\s*include\s*[<"](GL|GLES\d?|EGL|KHR)/')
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


def offences(root, folders):
    found = []
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            rel = path.relative_to(root).as_posix()
            if not path.is_file() or path.suffix not in SOURCE_SUFFIXES:
                continue
            if rel.startswith(ALLOWED) or rel == STAND_IN_DRIVER:
                continue
            in_block = False
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                if HEADER.match(line):
                    found.append(f"{rel}:{number}: {line.strip()}")
                    continue
                code, in_block = code_only(line, in_block)
                if CALL.search(code):
                    found.append(f"{rel}:{number}: {line.strip()}")
    return found


def main():
    root = pathlib.Path(sys.argv[1])
    found = offences(root, sys.argv[2:])
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} OpenGL call(s) outside src/gfx and src/platform: draw through gfx/draw.h")
        return 1
    print("no OpenGL call outside src/gfx and src/platform")
    return 0


if __name__ == "__main__":
    sys.exit(main())
