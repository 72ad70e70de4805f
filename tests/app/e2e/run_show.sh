#!/usr/bin/env bash
# Runs the real player as a viewer would and checks how it ends.
#   run_show.sh escape     ZENTROVA CLOSER   answers Yes (Return), holds Escape in the window
#   run_show.sh close      ZENTROVA CLOSER   answers No (Escape), closes the window
#   run_show.sh no_display ZENTROVA          no display at all
#   run_show.sh no_mode_windowed ZENTROVA    an 8-bit display: no 800x600x32 mode and no GL;
#                                            Yes to windowed mode, then the window fails
#   run_show.sh no_mode_close ZENTROVA       the same display, No to windowed mode
# The others start their own X server (see tests/support/e2e_lib.sh). The
# player runs in its own process group, killed on every way out; every wait
# is bounded.
set -uo pipefail
mode=$1
player=$2
closer=${3:-}
. "$(dirname "$0")/../../support/e2e_lib.sh"

export SDL_AUDIODRIVER=dummy  # no sound device here
export ZENTROVA_REPORT_RUN=1  # the player reports frames and demo times on exit

if [ "$mode" = no_display ]; then
  cd "$(dirname "$player")"  # the show's files are found; then the display is missing
  start=$(date +%s)
  env -u DISPLAY -u WAYLAND_DISPLAY timeout -s KILL 30 "$player" 2>"$work/err"
  rc=$?
  [ "$rc" -ne 0 ] || fail "exit status 0 without a display"
  [ "$rc" -ne 137 ] || fail "hung without a display"
  grep -q "cannot ask whether to run fullscreen" "$work/err" || fail "no message on stderr"
  [ $(( $(date +%s) - start )) -le 10 ] || fail "took too long"
  echo "no display: exit status $rc, message: $(head -1 "$work/err")"
  exit 0
fi

depth=24
case "$mode" in no_mode_*) depth=8 ;; esac
start_xvfb "$depth"

cd "$(dirname "$player")"
start_player "$player"

box=$(wait_window "Zentrova 2006 - Vyq / Halvo 2006" 300) || fail "no fullscreen question"

# A display without the mode: the windowed-mode question, then an error box;
# both failures end with status 1 and their message on stderr.
case "$mode" in no_mode_windowed | no_mode_close)
  xdotool key --window "$box" Return
  ask=$(wait_window "Vyq GL ;-)" 300) || fail "no windowed-mode question"
  if [ "$mode" = no_mode_windowed ]; then
    xdotool key --window "$ask" Return
    expected="Window Creation Error."
  else
    xdotool key --window "$ask" Escape
    expected="Program Will Now Close."
  fi
  error=$(wait_window "ERROR" 300) || fail "no error box"
  xdotool key --window "$error" Return
  wait_exit 300 || fail "still running 30 s after the error box"
  [ "$rc" -eq 1 ] || fail "exit status $rc after the error, not 1"
  grep -qF "ERROR: $expected" "$work/err" || fail "stderr does not say \"$expected\""
  echo "$mode: exit status 1; $(grep -F "ERROR: $expected" "$work/err")"
  exit 0
esac
if [ "$mode" = escape ]; then answer=Return; else answer=Escape; fi
xdotool key --window "$box" "$answer"

title=" = Zentrova 2006  . Vyq / Halvo 2006 = "
win=$(wait_window "$title" 600) || fail "no show window after answering $answer"
geometry=$(xwininfo -id "$win" | awk '/-geometry/ {print $2}')
[ "$geometry" = "800x600+0+0" ] || fail "window geometry $geometry, not 800x600+0+0"
# The start-up (textures, scene, music) runs inside the window creation, so
# the window shows before the first frame: wait for that frame.
wait_stderr "first frame shown" 1200 "ended before drawing a frame" "no frame shown within 120 s"
sleep 0.5  # and draw for a while

if [ "$mode" = escape ]; then
  hold_escape_and_wait "$win"
else
  closed=$(date +%s%N)
  "$closer" "$win" || fail "could not ask the window to close"
  wait_exit 100 || fail "still running 10 s after the close request"
  took=$(( ($(date +%s%N) - closed) / 1000000 ))
  [ "$took" -le 5000 ] || fail "took $took ms to end after the close request"
fi
[ "$rc" -eq 0 ] || fail "exit status $rc"

read_report
[ "$frames" -gt 0 ] || fail "no frame drawn"
if [ "$mode" = escape ]; then
  check_fade
  echo "escape: exit 0 after $frames frames; fade $fade .. $demo"
else
  awk -v f="$fade" 'BEGIN { exit !(f < 0) }' || fail "closing ran a fade-out (start $fade)"
  echo "close: exit 0 ${took} ms after the close request, $frames frames drawn"
fi
exit 0
