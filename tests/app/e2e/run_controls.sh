#!/usr/bin/env bash
# The viewer's keys in the real player under Xvfb, with SDL's disk audio
# driver (the music is played and its position counted, into a file):
#   run_controls.sh ZENTROVA CAPTURE
# Space pauses: two screenshots a second apart are equal and the music's
# position holds; Space resumes: the pictures move and the music goes on from
# the held picture's time; Right sets the show 5 s later: once the time
# display has faded, the window shows the frame zentrova-capture --at draws at
# that demo time (same renderer, within the renderer tolerance), and half a
# second after resuming the music is with the pictures; Home goes back to the
# first frame; Escape still ends the show with status 0.
set -uo pipefail
player=$1
capture=$2
bin=$(cd "$(dirname "$player")" && pwd)
. "$(dirname "$0")/../../support/e2e_lib.sh"

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
unset ZENTROVA_DATA_DIR ZENTROVA_REPORT_RUN
start_xvfb 24 800x600
title=" = Zentrova 2006  . Vyq / Halvo 2006 = "
cd "$bin"
start_player "$player" --windowed --renderer shader --report
win=$(wait_window "$title" 600) || fail "no show window"
wait_stderr "first frame shown" 600 "ended before its first frame" "no first frame within 60 s"
sleep 3

# The lines the player writes for each key (--report): "paused, demo time D, music M".
last_line() { grep -E "zentrova: $1, demo time" "$work/err" | tail -1; }
field() { sed -E "s/.*$2 ([-0-9.]+).*/\\1/" <<<"$1"; }
press() {
  local before
  before=$(grep -c "zentrova: $2, demo time" "$work/err")
  xdotool key --window "$win" "$1"
  for _ in $(seq 100); do
    [ "$(grep -c "zentrova: $2, demo time" "$work/err")" -gt "$before" ] && return 0
    sleep 0.1
  done
  fail "no '$2' line after $1"
}
shot() {
  xwd -id "$win" -silent >"$work/$1.xwd" || fail "no screenshot"
  ffmpeg -loglevel error -y -i "$work/$1.xwd" -pix_fmt rgb24 -f rawvideo "$work/$1.rgb" || fail "cannot convert $1"
}
same() { cmp -s "$work/$1.rgb" "$work/$2.rgb"; }
# A screenshot once the window stops changing: two in a row, a quarter of a
# second apart, equal (slow frames, under the sanitizers, take their time).
stable_shot() {
  shot "$1"
  for _ in $(seq 60); do
    sleep 0.25
    shot "$1-next"
    if same "$1" "$1-next"; then return 0; fi
    mv "$work/$1-next.rgb" "$work/$1.rgb"
  done
  fail "the window kept changing ($1)"
}

xdotool windowfocus "$win"
xdotool key --window "$win" t  # the time display pinned: it does not fade while this looks
press space paused
paused=$(last_line paused)
stable_shot held1
sleep 1
shot held2
same held1 held2 || fail "the picture moved while paused"

# Resumed, the music goes on from the held picture's demo time.
press space resumed
resumed=$(last_line resumed)
awk -v d="$(field "$paused" 'demo time')" -v m="$(field "$resumed" music)" 'BEGIN { exit !(m - d < 0.05 && d - m < 0.05) }' ||
  fail "the music did not go on from the held picture: '$paused' then '$resumed'"
sleep 1
shot moving
same held2 moving && fail "the pictures did not move after resuming"
xdotool key --window "$win" t  # unpinned: it fades 2 s after each key again

# Paused again, Right sets the show 5 s on; the music's position holds.
press space paused
paused=$(last_line paused)
press Right set
set_line=$(last_line set)
at=$(field "$set_line" 'demo time')
awk -v p="$(field "$paused" 'demo time')" -v t="$at" 'BEGIN { d = t - p - 5; exit !(d > -0.02 && d < 0.02) }' ||
  fail "Right did not set the show 5 s on: '$paused' then '$set_line'"
awk -v a="$(field "$paused" music)" -v b="$(field "$set_line" music)" 'BEGIN { exit !(a == b) }' ||
  fail "the music's position moved while paused: '$paused' then '$set_line'"
sleep 2.5  # the time display fades after 2 s
stable_shot seek
# The report rounds the demo time to a microsecond: a tenth of a millisecond
# less names the same frame (frames are 16.7 ms apart).
"$capture" --renderer shader --at "$(awk -v t="$at" 'BEGIN { print t - 0.0001 }')" --frames "$work/captured" \
  >/dev/null 2>&1 || fail "zentrova-capture --at $at failed"
/usr/bin/python3 - "$work/seek.rgb" "$work"/captured/frame-*.png <<'PY' || fail "the frame after Right is not the captured frame at $at"
import sys
from PIL import Image
shown = open(sys.argv[1], 'rb').read()
captured = Image.open(sys.argv[2]).convert('RGB').tobytes()
if len(shown) != len(captured):
    sys.exit(f"sizes differ: {len(shown)} and {len(captured)} bytes")
# The renderer tolerance of tests/support/frame_compare.h: 3 levels a
# channel, at most 0.05 % of the pixels over, a mean under 0.1 level.
pixels = len(shown) // 3
over = total = 0
for i in range(pixels):
    d = max(abs(shown[3 * i + c] - captured[3 * i + c]) for c in range(3))
    total += sum(abs(shown[3 * i + c] - captured[3 * i + c]) for c in range(3))
    over += d > 3
mean = total / (3 * pixels)
print(f"seek frame: {over} pixels over 3 levels, mean {mean:.4f}")
sys.exit(0 if over <= 0.0005 * pixels and mean <= 0.1 else 1)
PY

# Resumed there, the music goes on from that time and, half a second later,
# is with the pictures: the music heard when the last frame's clock stepped
# is within 50 ms of its demo time, or within two of the clock's steps when
# frames take longer than 25 ms (on a loaded machine): the music lock takes
# 5 % of the difference a frame, and the music is first heard an output
# latency after it starts, so at slow frames it needs more than half a
# second to close that up.
press space resumed
awk -v t="$at" -v m="$(field "$(last_line resumed)" music)" 'BEGIN { exit !(m - t < 0.05 && t - m < 0.05) }' ||
  fail "the music did not go on from $at: $(last_line resumed)"
sleep 0.5
press space paused
lock=$(last_line paused)
awk -v d="$(field "$lock" 'demo time')" -v m="$(field "$lock" 'that frame')" -v s="$(field "$lock" step)" \
  'BEGIN { b = 2 * s > 0.05 ? 2 * s : 0.05; exit !(d - m < b && m - d < b) }' ||
  fail "half a second after the seek the music is not with the pictures: $lock"
press space resumed

press Home set
awk -v t="$(field "$(last_line set)" 'demo time')" 'BEGIN { exit !(t > 0 && t < 0.02) }' ||
  fail "Home did not go back to the first frame: $(last_line set)"

hold_escape_and_wait "$win"
[ "$rc" -eq 0 ] || fail "exit status $rc"
echo "controls: paused, resumed, set to $at, back to the start, exit 0"
exit 0
