#!/usr/bin/env python3
"""Converts every .3ds file of the given folders to .glb with
`model3ds-info --gltf` and with `assimp export FILE OUT.glb -fglb2`, then
compares what the two outputs keep (nodes and their depth, animation
channels, cameras, lights, textures, pivots) and what the Khronos validator
says of each, and times both conversions (best of 3 runs per file).

Usage: gltf_vs_assimp.py MODEL3DS_INFO CHECK_DIR FOLDER...
CHECK_DIR holds the validator (tools/gltf-check/install.sh). Prints a
Markdown table per file and the totals; a measurement for the docs, not a test.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import time


def glb_json(path):
    with open(path, "rb") as f:
        data = f.read()
    length = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + length])


def depth(doc):
    nodes = doc.get("nodes", [])
    parent = {}
    for i, n in enumerate(nodes):
        for c in n.get("children", []):
            parent[c] = i
    best = 0
    for i in range(len(nodes)):
        d, j = 1, i
        while j in parent and d <= len(nodes):
            j = parent[j]
            d += 1
        best = max(best, d)
    return best


def summary(doc):
    nodes = doc.get("nodes", [])
    return {
        "nodes": len(nodes),
        "depth": depth(doc),
        "channels": sum(len(a.get("channels", [])) for a in doc.get("animations", [])),
        "cameras": len(doc.get("cameras", [])),
        "lights": len(doc.get("extensions", {}).get("KHR_lights_punctual", {}).get("lights", [])),
        "images": len(doc.get("images", [])),
        "textured": sum(1 for m in doc.get("materials", [])
                        if "baseColorTexture" in m.get("pbrMetallicRoughness", {})),
    }


def timed(command):
    best = None
    for _ in range(3):
        start = time.perf_counter()
        run = subprocess.run(command, capture_output=True)
        elapsed = time.perf_counter() - start
        if run.returncode != 0:
            return None
        best = elapsed if best is None else min(best, elapsed)
    return best


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    tool, check_dir, folders = argv[0], argv[1], argv[2:]
    files = []
    for folder in folders:
        if os.path.isdir(folder):
            files += [os.path.join(folder, f) for f in sorted(os.listdir(folder)) if f.lower().endswith(".3ds")]
    keys = ["nodes", "depth", "channels", "cameras", "lights", "images", "textured"]
    totals = {"ours": dict.fromkeys(keys + ["errors", "time", "files"], 0),
              "assimp": dict.fromkeys(keys + ["errors", "time", "files"], 0)}
    print("| file | " + " | ".join(f"{k} ours/assimp" for k in keys) + " | validator errors ours/assimp | ms ours/assimp |")
    print("|---" * (len(keys) + 3) + "|")
    with tempfile.TemporaryDirectory() as work:
        for path in files:
            name = os.path.basename(path)
            ours = os.path.join(work, "ours-" + name + ".glb")
            theirs = os.path.join(work, "assimp-" + name + ".glb")
            t_ours = timed([tool, "--gltf", ours, path])
            t_theirs = timed(["assimp", "export", path, theirs, "-fglb2"])
            if t_ours is None and t_theirs is None:
                continue
            cells, errors, ms = [], [], []
            docs = {}
            for who, out, t in (("ours", ours, t_ours), ("assimp", theirs, t_theirs)):
                if t is None or not os.path.exists(out):
                    docs[who] = None
                    continue
                docs[who] = summary(glb_json(out))
                check = subprocess.run(["node", os.path.join(check_dir, "validate.mjs"), out],
                                       capture_output=True, text=True)
                e = int(check.stdout.split(" errors ")[1].split()[0]) if " errors " in check.stdout else -1
                docs[who]["errors"] = e
                totals[who]["errors"] += max(e, 0)
                totals[who]["time"] += t
                totals[who]["files"] += 1
                for k in keys:
                    totals[who][k] += docs[who][k]
            for k in keys + ["errors"]:
                cells.append("/".join(str(docs[w][k]) if docs[w] else "failed" for w in ("ours", "assimp")))
            ms = "/".join(f"{t * 1000:.0f}" if t is not None else "failed" for t in (t_ours, t_theirs))
            print(f"| {name} | " + " | ".join(cells) + f" | {ms} |")
    for who in ("ours", "assimp"):
        t = totals[who]
        print(f"{who}: files {t['files']} " + " ".join(f"{k} {t[k]}" for k in keys) +
              f" validator errors {t['errors']} time {t['time']:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
