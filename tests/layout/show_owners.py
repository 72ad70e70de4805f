#!/usr/bin/env python3
"""Fails when a show is made outside its drivers, or held process-wide.

The show (src/show/show.h, show::Show) is owned by a driver: the desktop
player, the headless run and the web page, all in src/app. A line counts as
making a show when it declares a variable or member of type Show
(show::Show, or Show inside src/show), or makes one with make_unique or new.
A line counts as a process-wide show record when it defines a static or
namespace-scope variable whose type is a show or a driver's record holding
one (Show, DesktopPlayer, HeadlessRun, WebDriver), or brings back the old
accessors show() / newShowState(). The web page's program holds its one
driver for the page's life and is the one place allowed such a record:
the page's script calls it without a handle.

Prints every offending line (file:line: text) and exits 1 when there are any.

Usage: show_owners.py ROOT FOLDER...   (folders relative to ROOT to scan)
"""
import pathlib
import re
import sys

from source_lines import report, source_lines

DRIVERS = ("src/app/",)
PAGE_PROGRAM = "src/app/web_main.cpp"

RECORDS = r"(?:show::Show|Show|app::DesktopPlayer|DesktopPlayer|app::HeadlessRun|HeadlessRun|app::WebDriver|WebDriver)"
MAKES = re.compile(r"(make_unique<\s*(show::)?Show\s*>|\bnew\s+(show::)?Show\b|"
                   r"^\s*(?:const\s+)?show::Show\s+\w+\s*(;|\{|=|\())")
MAKES_INSIDE_SHOW = re.compile(r"^\s*(?:const\s+)?Show\s+\w+\s*(;|\{|=|\()")
PROCESS_WIDE = re.compile(r"^(?:\s*static\s+|(?:const\s+)?(?:std::unique_ptr<\s*)?)" + RECORDS +
                          r"\b[\s>*&]*\w+\s*(;|\{|=)")
STATIC_HOLDER = re.compile(r"^\s*static\b.*\b" + RECORDS + r"\b")
ACCESSORS = re.compile(r"\b(app::)?(show|newShowState)\(\s*\)")


def offences(root, folders):
    found = []
    for rel, number, raw, line in source_lines(root, folders):
        if rel.endswith(".c"):
            continue
        in_driver = rel.startswith(DRIVERS)
        in_show = rel.startswith("src/show/")
        if "(" in line and line.rstrip().endswith(")") and "=" not in line and ";" not in line:
            continue  # a function's head, not a variable
        made = MAKES.search(line) or (in_show and MAKES_INSIDE_SHOW.search(line))
        held = (PROCESS_WIDE.search(line) and not raw.startswith((" ", "\t"))) or STATIC_HOLDER.search(line)
        if held and rel == PAGE_PROGRAM:
            held = False
        if (made and not in_driver) or held or ACCESSORS.search(line):
            found.append(f"{rel}:{number}: {raw.strip()}")
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    return report(offences(pathlib.Path(argv[1]), argv[2:]),
                  "show(s) made outside src/app or held process-wide: a driver owns its show",
                  "shows are made only by their drivers, none held process-wide")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
