#!/usr/bin/env bash
# zentrova-capture writing its frames where they do not fit:
#   run_capture_faults.sh file_size_limit CAPTURE   under ulimit -f, a frame larger than the limit:
#                                                   the limit named (EFBIG), status 1, no partial frame
#   run_capture_faults.sh disk_full CAPTURE         into a 1 MiB tmpfs mounted in a user and mount
#                                                   namespace of its own: the full disk named
#                                                   (ENOSPC), status 1, every frame left whole
# Where no tmpfs can be mounted (no user namespaces), disk_full prints why
# and exits 77, which the test counts as skipped.
set -uo pipefail
mode=$1
capture=$2
bin=$(cd "$(dirname "$capture")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; echo "--- capture stderr:" >&2; cat "$work/err" >&2 2>/dev/null; exit 1; }

# Every PNG left in $1 decodes whole; prints how many there are.
whole_frames() {
  /usr/bin/python3 - "$1" <<'PY' || fail "a partial frame was left in $1"
import pathlib, sys
from PIL import Image
frames = sorted(pathlib.Path(sys.argv[1]).glob("*.png"))
for f in frames:
    with Image.open(f) as im:
        im.load()
print(len(frames))
PY
}

case "$mode" in
  file_size_limit)
    # An 800x600 frame stored uncompressed is 1.4 MB; the limit is 1 MiB.
    (ulimit -f 1024 && exec "$capture" --data-dir "$bin" --size 800x600 --png-compression none \
      --from 10 --to 10.2 --frames "$work/frames") 2>"$work/err"
    rc=$?
    [ "$rc" -eq 1 ] || fail "exit status $rc under ulimit -f, not 1"
    grep -q "File too large (the file would pass the size limit for files, ulimit -f" "$work/err" ||
      fail "the file-size limit is not named"
    n=$(whole_frames "$work/frames")
    [ "$n" -eq 0 ] || fail "$n frames larger than the limit were left"
    echo "file_size_limit: exit 1, $(grep -m1 -o 'File too large.*' "$work/err" | cut -c1-70)..."
    ;;
  disk_full)
    if ! why=$(unshare -rm true 2>&1); then
      echo "SKIP: cannot mount a small tmpfs here (unshare -rm: $why)"
      exit 77
    fi
    # 96x72 frames stored uncompressed are about 21 KB each: 90 of them do
    # not fit in 1 MiB. The tmpfs lives as long as its namespace: what is
    # left in it is copied out before the namespace ends.
    mkdir "$work/small"
    unshare -rm sh -c 'mount -t tmpfs -o size=1m tmpfs "$1/small" || exit 99
      "$2" --data-dir "$3" --size 96x72 --png-compression none --fps 30 --from 10 --to 13 \
        --frames "$1/small/frames" 2>"$1/err"
      echo $? >"$1/rc"
      cp -r "$1/small/frames" "$1/left"' sh "$work" "$capture" "$bin"
    [ $? -ne 99 ] || { echo "SKIP: cannot mount a small tmpfs here"; exit 77; }
    rc=$(cat "$work/rc")
    [ "$rc" -eq 1 ] || fail "exit status $rc on a full disk, not 1"
    grep -q "No space left on device (the disk is full" "$work/err" || fail "the full disk is not named"
    n=$(whole_frames "$work/left")
    [ "$n" -gt 0 ] || fail "no frame was written before the disk was full"
    echo "disk_full: exit 1, $n whole frames left, $(grep -m1 -o 'No space left on device.*' "$work/err" | cut -c1-60)..."
    ;;
  *) fail "unknown mode $mode" ;;
esac
exit 0
