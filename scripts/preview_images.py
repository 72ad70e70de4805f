"""Encodes the front page's pictures for make-preview.sh (Pillow on libwebp).

  preview_images.py webp FRAMES_DIR FPS QUALITY OUT.webp
      the PNG frames of FRAMES_DIR, in name order, as a looping animated WebP
  preview_images.py still FRAME.png OUT.png
      one frame as a 256-colour PNG

Both write the same bytes for the same input pictures and Pillow version.
"""
import os
import sys

from PIL import Image


def webp(frames_dir, fps, quality, out):
    names = sorted(n for n in os.listdir(frames_dir) if n.endswith(".png"))
    if not names:
        sys.exit(f"preview_images.py: no PNG frames in {frames_dir}")
    frames = [Image.open(os.path.join(frames_dir, n)).convert("RGB") for n in names]
    # Durations are whole milliseconds: 1000/fps rounded, the same for every frame.
    frames[0].save(out + ".part", format="WEBP", save_all=True, append_images=frames[1:],
                   duration=round(1000 / fps), loop=0, quality=quality, method=4)
    os.replace(out + ".part", out)


def still(frame, out):
    picture = Image.open(frame).convert("RGB").quantize(colors=256)
    picture.save(out + ".part", format="PNG", optimize=True)
    os.replace(out + ".part", out)


def main(argv):
    if len(argv) == 6 and argv[1] == "webp":
        webp(argv[2], int(argv[3]), int(argv[4]), argv[5])
    elif len(argv) == 4 and argv[1] == "still":
        still(argv[2], argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
