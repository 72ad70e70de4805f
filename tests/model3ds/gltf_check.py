#!/usr/bin/env python3
"""Converts every .3ds file of a folder with `model3ds-info --gltf` to both
forms (.glb, and .gltf with its .bin) and runs the Khronos glTF validator
(installed by tools/gltf-check/install.sh into CHECK_DIR) on the results.

Usage: gltf_check.py [--optional] MODEL3DS_INFO CHECK_DIR FOLDER
Prints the validator's line per file (errors, warnings, infos, hints and
their codes) and the totals; exits 1 when the validator finds an error, when
a file the loader reads is not converted, or when a file the loader refuses
is not refused by the converter with a message naming it. With --optional a
FOLDER that is empty or missing is reported as absent (exit status 77).
"""
import os
import subprocess
import sys
import tempfile


def main(argv):
    optional = "--optional" in argv
    args = [a for a in argv if a != "--optional"]
    if len(args) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    tool, check_dir, folder = args
    files = []
    if folder and os.path.isdir(folder):
        files = sorted(f for f in os.listdir(folder) if f.lower().endswith(".3ds"))
    if not files:
        if optional:
            print("3DS corpus absent")
            return 77
        print(f"no .3ds files in {folder}", file=sys.stderr)
        return 1
    failures = 0
    outputs = []
    with tempfile.TemporaryDirectory() as work:
        for name in files:
            source = os.path.join(folder, name)
            stem = os.path.splitext(name)[0]
            refused = subprocess.run([tool, source], capture_output=True, text=True).returncode != 0
            for ext in (".glb", ".gltf"):
                os.makedirs(os.path.join(work, ext[1:]), exist_ok=True)
                out = os.path.join(work, ext[1:], stem + ext)
                run = subprocess.run([tool, "--gltf", out, source], capture_output=True, text=True)
                if refused:
                    if run.returncode == 0 or source not in run.stderr:
                        print(f"{name}: the loader refuses it, but --gltf gave status {run.returncode}: {run.stderr}")
                        failures += 1
                    continue
                if run.returncode != 0 or not run.stdout.startswith("wrote "):
                    print(f"{name}: --gltf {ext} failed ({run.returncode}): {run.stderr.strip()}")
                    failures += 1
                    continue
                outputs.append(out)
            if refused:
                print(f"{name}: refused by the loader, and by the converter with the same reason")
        check = subprocess.run(["node", os.path.join(check_dir, "validate.mjs")] + outputs,
                               capture_output=True, text=True)
        print(check.stdout.replace(work + os.sep, ""), end="")
        if check.returncode != 0:
            print(check.stderr, file=sys.stderr)
            failures += 1
    print(f"{len(outputs)} files validated; {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
