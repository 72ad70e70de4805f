#!/usr/bin/env python3
"""Compares what model3ds-info reads from every .3ds file of a folder with
two peer loaders from Debian:

  lib3ds  `3dsdump -m -t -c -l -n FILE`  per-mesh names, vertex counts as read
          (before any smoothing-group split) and face counts, material names,
          cameras and lights with their parameters, object-node count;
          `3dsdump -s FILE` (the chunk structure) for the file order of the
          material and mesh names, since the dump above lists both sorted by
          name.
  assimp  `assimp info FILE -r`  the total face count (no post-processing).

Usage: compare_peers.py [--optional] MODEL3DS_INFO FOLDER
Prints one line per file and every difference; exits 1 on any difference.
With --optional a FOLDER that is empty or missing is reported as absent and
the exit status is 77 (the test is then shown as skipped).

What is deliberately not compared, and why:
  - assimp's vertex counts (three vertices per face), mesh list (split by
    material, empty meshes dropped), its extra default material and its
    positions (transformed by the node hierarchy): a different data model,
    not a different reading of the file.
  - lib3ds's material parameters other than the name (it keeps several
    colour and map fields we do not have) and its mesh matrices.
  - Positions: ours are moved into each mesh's local space.
  - The node count of lib3ds includes camera, target, light and ambient
    nodes; only its "(Object)" nodes are 0xB002 chunks, which is what we read.
Remaining differences between the peers and us are explained in EXPLAINED
below, keyed by file; the script fails on any difference not listed there.
"""
import math
import os
import re
import subprocess
import sys

# file -> list of (what, reason). A listed difference that no longer occurs
# is reported too, so the list stays true.
_NO_RANGE_CHUNKS = ("the file has no range chunk (0x4720, 0x4659, 0x465A); lib3ds then reports 0, "
                    "our loader keeps its defaults: near 10 / far 10000, inner 100 / outer 1000")
EXPLAINED = {
    "blitz3d_skull.3ds": [
        ("cameras Camera01 near_range", _NO_RANGE_CHUNKS),
        ("cameras Camera01 far_range", _NO_RANGE_CHUNKS),
        ("lights Light01 inner_range", _NO_RANGE_CHUNKS),
        ("lights Light01 outer_range", _NO_RANGE_CHUNKS),
        ("lights Light02 inner_range", _NO_RANGE_CHUNKS),
        ("lights Light02 outer_range", _NO_RANGE_CHUNKS),
    ],
}

TOLERANCE = 1e-4


def run(cmd):
    done = subprocess.run(cmd, capture_output=True, text=True, errors="replace")
    return done.returncode, done.stdout, done.stderr


def numbers(text):
    return [float(x) for x in re.findall(r"[-+]?(?:\d+\.?\d*(?:[eE][-+]?\d+)?|inf|nan)", text)]


def close(a, b):
    if len(a) != len(b):
        return False
    for x, y in zip(a, b):
        if math.isnan(x) and math.isnan(y):
            continue
        if not math.isclose(x, y, rel_tol=TOLERANCE, abs_tol=TOLERANCE):
            return False
    return True


def unquote(text):
    """Undoes model3ds-info's quoting: "..." with \\" \\\\ and \\xHH."""
    assert text.startswith('"') and text.endswith('"'), text
    body, out, i = text[1:-1], [], 0
    while i < len(body):
        if body[i] == "\\":
            if body[i + 1] == "x":
                out.append(chr(int(body[i + 2:i + 4], 16)))
                i += 4
                continue
            out.append(body[i + 1])
            i += 2
            continue
        out.append(body[i])
        i += 1
    return "".join(out)


def parse_ours(text):
    model = {"materials": [], "meshes": [], "lights": [], "cameras": [], "nodes": 0}
    record = None
    for line in text.splitlines():
        m = re.match(r'^(material|mesh|light|camera) \d+ (".*")$', line)
        if m:
            record = {"name": unquote(m.group(2))}
            model[{"mesh": "meshes"}.get(m.group(1), m.group(1) + "s")].append(record)
            continue
        m = re.match(r"^nodes (\d+)$", line)
        if m:
            model["nodes"] = int(m.group(1))
            record = None
            continue
        if not line.startswith("  ") or record is None:
            if not line.startswith("  "):
                record = None
            continue
        key, _, rest = line.strip().partition(" ")
        record[key] = rest
    return model


def section(text, title):
    m = re.search(r"^Dumping " + title + r":\n(.*?)(?=^Dumping |\Z)", text, re.S | re.M)
    return m.group(1) if m else ""


def parse_lib3ds(text, structure):
    lib = {}
    lib["materials"] = re.findall(r"^  name:          (.*)$", section(text, "materials"), re.M)
    lib["meshes"] = [(n, int(v), int(f)) for n, v, f in
                     re.findall(r"^  (.*) vertices=(\d+) faces=(\d+)$", section(text, "meshes"), re.M)]

    def records(body, start):
        out, cur = [], None
        for line in body.splitlines():
            m = re.match(r"^  (\w+):?\s+(.*)$", line)
            if not m:
                continue
            key, value = m.group(1), m.group(2)
            if key == start:
                cur = {"name": line.split(":", 1)[1].strip()}
                out.append(cur)
            elif cur is not None:
                cur[key] = value
        return out

    lib["cameras"] = records(section(text, "cameras"), "name")
    lib["lights"] = records(section(text, "lights"), "name")
    lib["objectNodes"] = len(re.findall(r"\(Object\)$", section(text, "node hierarchy"), re.M))

    # File order from the chunk structure: the NAME= line after each material
    # name chunk, and after each named object whose first child is a mesh.
    lines = structure.splitlines()
    lib["materialOrder"], lib["meshOrder"] = [], []
    for i, line in enumerate(lines):
        if "LIB3DS_MAT_NAME (0xA000)" in line and i + 1 < len(lines):
            lib["materialOrder"].append(lines[i + 1].split("NAME=", 1)[1])
        if "LIB3DS_NAMED_OBJECT (0x4000)" in line and i + 2 < len(lines) and "(0x4100)" in lines[i + 2]:
            lib["meshOrder"].append(lines[i + 1].split("NAME=", 1)[1])
    return lib


def compare(path, info):
    diffs = []
    rc, ours_text, err = run([info, path])
    if os.path.getsize(path) == 0:
        if rc != 1 or "empty" not in err:
            diffs.append(("empty file", f"expected a clean refusal, got status {rc}: {err.strip()}"))
        return diffs, "refused cleanly: " + err.strip()
    if rc != 0:
        return [("load", f"model3ds-info failed ({rc}): {err.strip()}")], ""
    ours = parse_ours(ours_text)
    _, dump, _ = run(["3dsdump", "-m", "-t", "-c", "-l", "-n", path])
    _, structure, _ = run(["3dsdump", "-s", path])
    lib = parse_lib3ds(dump, structure)

    # Materials: names, in file order and as lib3ds lists them.
    our_materials = [m["name"] for m in ours["materials"]]
    if our_materials != lib["materialOrder"]:
        diffs.append(("material order", f"ours {our_materials} vs file {lib['materialOrder']}"))
    if sorted(our_materials) != sorted(lib["materials"]):
        diffs.append(("material names", f"ours {sorted(our_materials)} vs lib3ds {sorted(lib['materials'])}"))

    # Meshes: name, vertex count as read, face count; file order of names.
    our_meshes = []
    for m in ours["meshes"]:
        read = int(re.match(r"read (\d+)", m["vertices"]).group(1))
        our_meshes.append((m["name"], read, int(m["faces"])))
    if [m[0] for m in our_meshes] != lib["meshOrder"]:
        diffs.append(("mesh order", f"ours {[m[0] for m in our_meshes]} vs file {lib['meshOrder']}"))
    if sorted(our_meshes) != sorted(lib["meshes"]):
        a, b = set(our_meshes), set(lib["meshes"])
        diffs.append(("meshes", f"only ours {sorted(a - b)[:5]}; only lib3ds {sorted(b - a)[:5]}; "
                                f"counts {len(our_meshes)} vs {len(lib['meshes'])}"))

    # Cameras and lights, matched by name in order of appearance.
    def pair(kind, fields):
        mine = sorted(ours[kind], key=lambda r: r["name"])
        theirs = sorted(lib[kind], key=lambda r: r["name"])
        if len(mine) != len(theirs):
            diffs.append((kind, f"{len(mine)} vs lib3ds {len(theirs)}"))
            return
        for a, b in zip(mine, theirs):
            if a["name"] != b["name"]:
                diffs.append((kind, f"name {a['name']!r} vs {b['name']!r}"))
            for ours_of, lib_key in fields:
                mine_v, theirs_v = ours_of(a), numbers(b.get(lib_key, ""))
                if not close(mine_v, theirs_v):
                    diffs.append((f"{kind} {a['name']} {lib_key}", f"{mine_v} vs lib3ds {theirs_v}"))

    pair("cameras", [
        (lambda r: numbers(r["position"]), "position"),
        (lambda r: numbers(r["target"]), "target"),
        (lambda r: numbers(r["roll"]), "roll"),
        (lambda r: numbers(r["fov"]), "fov"),
        (lambda r: numbers(r["range"])[:1], "near_range"),
        (lambda r: numbers(r["range"])[1:], "far_range"),
    ])
    pair("lights", [
        (lambda r: numbers(r["position"]), "position"),
        (lambda r: numbers(r["colour"]), "color"),
        (lambda r: numbers(r["target"]), "spot"),
        (lambda r: numbers(r["hotspot"])[:1], "hot_spot"),
        (lambda r: numbers(r["hotspot"])[1:], "fall_off"),
        (lambda r: numbers(r["range"])[:1], "inner_range"),
        (lambda r: numbers(r["range"])[1:], "outer_range"),
    ])

    if ours["nodes"] != lib["objectNodes"]:
        diffs.append(("object nodes", f"{ours['nodes']} vs lib3ds {lib['objectNodes']}"))

    # assimp: the total face count without post-processing.
    _, assimp_out, _ = run(["assimp", "info", path, "-r"])
    m = re.search(r"^Faces:\s+(\d+)", assimp_out, re.M)
    our_faces = sum(f for _, _, f in our_meshes)
    if not m:
        diffs.append(("assimp", "no face count in its output"))
    elif int(m.group(1)) != our_faces:
        diffs.append(("assimp faces", f"{our_faces} vs assimp {m.group(1)}"))

    summary = (f"{len(our_meshes)} meshes, {our_faces} faces, {len(our_materials)} materials, "
               f"{len(ours['lights'])} lights, {len(ours['cameras'])} cameras, {ours['nodes']} nodes")
    return diffs, summary


def main():
    args = sys.argv[1:]
    optional = bool(args) and args[0] == "--optional"
    if optional:
        args = args[1:]
    if len(args) != 2:
        print(__doc__)
        return 2
    info, folder = args
    if optional and (not folder or not os.path.isdir(folder)):
        print(f"3DS corpus absent ({folder or 'ZENTROVA_3DS_CORPUS not set'}): nothing compared")
        return 77
    files = sorted(f for f in os.listdir(folder) if f.endswith(".3ds"))
    if not files:
        print(f"no .3ds files in {folder}")
        return 1
    failed = False
    for name in files:
        diffs, summary = compare(os.path.join(folder, name), info)
        explained = dict(EXPLAINED.get(name, []))
        unexplained = [d for d in diffs if d[0] not in explained]
        print(f"{'DIFF' if unexplained else 'ok  '} {name}: {summary}")
        for what, detail in diffs:
            print(f"     {what}: {detail}{'  (explained)' if what in explained else ''}")
        for reason in dict.fromkeys(explained[d[0]] for d in diffs if d[0] in explained):
            print(f"     explained: {reason}")
        stale = [w for w in explained if w not in {d[0] for d in diffs}]
        for what in stale:
            print(f"     listed but no longer different: {what}")
        failed |= bool(unexplained) or bool(stale)
    print("all files agree with lib3ds and assimp" if not failed else "differences found")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
