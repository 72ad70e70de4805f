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

from source_lines import report, source_lines

ALLOWED = ("src/gfx/", "src/platform/")
STAND_IN_DRIVER = "bench/scene/gl_discard.cpp"
CALL = re.compile(r"(?<![\w:.>])glu?[A-Z]\w*\s*\(")
HEADER = re.compile(r'^\s*#\s*include\s*[<"](GL|GLES\d?|EGL|KHR)/')


def offences(root, folders):
    found = []
    for rel, number, line, code in source_lines(root, folders):
        if rel.startswith(ALLOWED) or rel == STAND_IN_DRIVER:
            continue
        if HEADER.match(line) or CALL.search(code):
            found.append(f"{rel}:{number}: {line.strip()}")
    return found


def main():
    return report(offences(pathlib.Path(sys.argv[1]), sys.argv[2:]),
                  "OpenGL call(s) outside src/gfx and src/platform: draw through gfx/draw.h",
                  "no OpenGL call outside src/gfx and src/platform")


if __name__ == "__main__":
    sys.exit(main())
