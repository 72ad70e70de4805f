#!/usr/bin/env python3
"""Fails when the folders under src/ include each other in a cycle.

Every `#include "folder/..."` line in src/<a>/ that names another folder
<b> of src/ is an edge a -> b. The folders must form a graph without cycles,
so that each one can be built and understood on top of the ones it uses.
Prints the folder graph; on a cycle, prints the cycle and one include line
per edge of it and exits 1.

Usage: include_cycles.py SRC_DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".in", ".inl"}


def folder_graph(src):
    """Maps each folder to {included folder: first include line seen}."""
    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    graph = {name: {} for name in folders}
    for name in folders:
        for path in sorted((src / name).rglob("*")):
            if not path.is_file() or path.suffix not in SOURCE_SUFFIXES:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if target != name and target in graph and target not in graph[name]:
                    where = f"{path.relative_to(src.parent)}:{number}: {line.strip()}"
                    graph[name][target] = where
    return graph


def find_cycle(graph):
    """Returns one cycle as a list of folders [a, b, ..., a], or None."""
    state = {name: "new" for name in graph}
    stack = []

    def visit(name):
        state[name] = "open"
        stack.append(name)
        for target in sorted(graph[name]):
            if state[target] == "open":
                return stack[stack.index(target):] + [target]
            if state[target] == "new":
                cycle = visit(target)
                if cycle:
                    return cycle
        stack.pop()
        state[name] = "done"
        return None

    for name in sorted(graph):
        if state[name] == "new":
            cycle = visit(name)
            if cycle:
                return cycle
    return None


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    src = pathlib.Path(argv[1])
    if not src.is_dir():
        print(f"include_cycles: {src}: not a folder", file=sys.stderr)
        return 2
    graph = folder_graph(src)
    for name, targets in graph.items():
        print(f"{name} -> {', '.join(sorted(targets)) or '(nothing)'}")
    cycle = find_cycle(graph)
    if not cycle:
        return 0
    print(f"include cycle between folders of {src}: {' -> '.join(cycle)}", file=sys.stderr)
    for a, b in zip(cycle, cycle[1:]):
        print(f"  {graph[a][b]}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
