"""Checks the front page's committed pictures against a fresh run of
scripts/make-preview.sh.

  check_preview.py SOURCE_DIR FRESH_DIR "size=WxH fps=F frames=N ..."

The committed docs/preview.webp must decode whole: an animation that loops,
of the script's size and frame count, each frame shown 1000/F ms, and of the
size in bytes that the README states. The stills must decode at the same
size. Then each committed picture is compared with the one the script made
from the current build: the same bytes pass at once; otherwise every frame
must agree within MIN_PSNR_DB (peak signal-to-noise ratio over the RGB
samples, in its worst frame). Measured on the committed preview: the same
frames with one level added to about a sixth of the pixels, encoded again,
agree to 30.8 dB, as a rounding difference between Mesa versions or drawing
backends would; the show one frame (83 ms) later agrees to only 12.2 dB. A
show whose picture changed falls below the mark, and the message asks for
the script to be run again.
"""
import math
import os
import re
import sys

from PIL import Image, ImageChops, ImageStat

MIN_PSNR_DB = 20.0
STILLS = ("show-19s-flowers-ribbons.png", "show-40s-red-flash.png", "show-45s-glow-ring.png",
          "show-70s-closing-picture.png")

faults = []


def fail(message):
    faults.append(message)


def frames_of(path):
    """Every frame of a picture as RGB, composed as a viewer shows it."""
    with Image.open(path) as picture:
        picture.load()
        result = []
        for i in range(getattr(picture, "n_frames", 1)):
            picture.seek(i)
            result.append((picture.convert("RGB"), picture.info.get("duration")))
        return result, picture.info.get("loop"), picture.size


def psnr(a, b):
    squares = ImageStat.Stat(ImageChops.difference(a, b)).sum2
    mse = sum(squares) / (3 * a.size[0] * a.size[1])
    return math.inf if mse == 0 else 10 * math.log10(255 * 255 / mse)


def compare(name, committed, fresh):
    if open(committed, "rb").read() == open(fresh, "rb").read():
        print(f"{name}: the same bytes as the script makes now")
        return
    old, _, _ = frames_of(committed)
    new, _, _ = frames_of(fresh)
    if len(old) != len(new):
        return fail(f"{name}: {len(old)} frames, the script makes {len(new)}")
    worst = min(psnr(a, b) for (a, _), (b, _) in zip(old, new))
    print(f"{name}: not the same bytes; the frames agree to {worst:.1f} dB or better")
    if worst < MIN_PSNR_DB:
        fail(f"{name}: differs from what the script makes from the current show ({worst:.1f} dB, "
             f"at least {MIN_PSNR_DB} dB expected): run scripts/make-preview.sh and commit the pictures")


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    source, fresh = argv[1], argv[2]
    settings = dict(item.split("=", 1) for item in argv[3].split())
    width, height = (int(v) for v in settings["size"].split("x"))
    fps, count = int(settings["fps"]), int(settings["frames"])
    docs = os.path.join(source, "docs")
    preview = os.path.join(docs, "preview.webp")

    try:
        frames, loop, size = frames_of(preview)
    except Exception as e:  # a file that does not decode, whatever the reason
        fail(f"docs/preview.webp does not decode: {e}")
    else:
        if size != (width, height):
            fail(f"docs/preview.webp is {size[0]}x{size[1]}, the script makes {width}x{height}")
        if len(frames) != count:
            fail(f"docs/preview.webp has {len(frames)} frames, the script makes {count}")
        if loop != 0:
            fail(f"docs/preview.webp does not loop (loop count {loop})")
        durations = {d for _, d in frames}
        if durations != {round(1000 / fps)}:
            fail(f"docs/preview.webp shows its frames for {sorted(durations)} ms, not {round(1000 / fps)} ms")
        print(f"docs/preview.webp: {len(frames)} frames of {size[0]}x{size[1]}, {os.path.getsize(preview)} bytes")

    readme = open(os.path.join(source, "README.md"), encoding="utf-8").read()
    stated = re.search(r"docs/preview\.webp`?,?\s+([\d,]+)\s+bytes", readme)
    if not stated:
        fail("README.md does not state the size of docs/preview.webp ('docs/preview.webp`, N bytes')")
    elif int(stated.group(1).replace(",", "")) != os.path.getsize(preview):
        fail(f"README.md says docs/preview.webp is {stated.group(1)} bytes, it is {os.path.getsize(preview)}")

    for still in STILLS:
        path = os.path.join(docs, still)
        try:
            _, _, size = frames_of(path)
        except Exception as e:
            fail(f"docs/{still} does not decode: {e}")
            continue
        if size != (width, height):
            fail(f"docs/{still} is {size[0]}x{size[1]}, not {width}x{height}")

    if not faults:
        for name in ("preview.webp",) + STILLS:
            compare(f"docs/{name}", os.path.join(docs, name), os.path.join(fresh, name))
    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
