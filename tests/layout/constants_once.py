#!/usr/bin/env python3
"""Fails when a constant that has one home is written out again elsewhere.

Pi lives in src/geometry/pi.h (kPi); every other file includes it. A line
counts as another pi when it holds a decimal literal starting 3.1415, a
M_PI macro, std::numbers::pi or acos(-1). Comments and string literals are
ignored.

Prints every offending line (file:line: text) and exits 1 when there are any.

Usage: constants_once.py ROOT FOLDER...   (folders relative to ROOT to scan)
"""
import pathlib
import re
import sys

from source_lines import report, source_lines

HOME = "src/geometry/pi.h"
ANOTHER_PI = re.compile(r"(?<![\w.])3\.1415|\bM_PI\w*|\bnumbers::pi\b|\bacos\s*\(\s*-\s*1(\.0*)?\s*\)")


def offences(root, folders):
    return [f"{rel}:{number}: {line.strip()}" for rel, number, line, code in source_lines(root, folders)
            if rel != HOME and ANOTHER_PI.search(code)]


def main():
    return report(offences(pathlib.Path(sys.argv[1]), sys.argv[2:]),
                  f"line(s) with their own pi: include {HOME} and use kPi", f"pi is written only in {HOME}")


if __name__ == "__main__":
    sys.exit(main())
