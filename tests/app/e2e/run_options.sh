#!/usr/bin/env bash
# Runs the real player with command-line choices under Xvfb.
#   run_options.sh start ZENTROVA  started from / with --data-dir at the built files,
#                                  --windowed --window-size 640x480 --no-sound --start 70:
#                                  no question, a 640x480 window, the show's last seconds
#                                  from demo time 70, then exit 0 by itself
#   run_options.sh loop ZENTROVA   --windowed --loop --start 72 with SDL's dummy audio:
#                                  the music starts at 72 with the pictures, the show
#                                  ends, starts again from demo time 0 with the music,
#                                  and Escape held for a few frames ends it with status 0
# It starts its own X server (see tests/support/e2e_lib.sh). The player runs
# in its own process group, killed on every way out; every wait is bounded.
set -uo pipefail
mode=$1
player=$2
bin=$(cd "$(dirname "$player")" && pwd)
. "$(dirname "$0")/../../support/e2e_lib.sh"

export SDL_AUDIODRIVER=dummy  # no sound device here
unset ZENTROVA_DATA_DIR ZENTROVA_REPORT_RUN
[ -f "$bin/music/Halvo___Merivane.ogg" ] || fail "no built music in $bin/music"
start_xvfb
title=" = Zentrova 2006  . Vyq / Halvo 2006 = "

case $mode in
  start)
    cd /
    start_player "$player" --windowed --window-size 640x480 --no-sound --start 70 --data-dir "$bin" --report
    win=$(wait_window "$title" 600) || fail "no show window"
    [ -z "$(window_titled "Zentrova 2006 - Vyq / Halvo 2006")" ] || fail "the fullscreen question was asked"
    geometry=$(xwininfo -id "$win" | awk '/-geometry/ {print $2}')
    [ "$geometry" = "640x480+0+0" ] || fail "window geometry $geometry, not 640x480+0+0"
    # Stepping 70 s of show unseen, then 4 s and the fade in real time.
    wait_exit 2400 || fail "still running after 240 s"
    [ "$rc" -eq 0 ] || fail "exit status $rc"
    first=$(sed -nE 's/.*first frame shown, demo time ([-0-9.]+).*/\1/p' "$work/err")
    awk -v t="$first" 'BEGIN { exit !(t >= 69.9 && t < 71.0) }' || fail "first frame shown at demo time '$first', not 70"
    read_report
    awk -v f="$fade" 'BEGIN { exit !(f > 74.0 && f < 75.0) }' || fail "the fade began at $fade, not just after 74"
    check_fade
    echo "start: first frame at demo time $first, fade $fade .. $demo, exit 0"
    ;;
  loop)
    cd "$bin"
    start_player "$player" --windowed --loop --start 72 --report
    win=$(wait_window "$title" 600) || fail "no show window"
    wait_stderr "show restarted" 2400 "ended instead of starting again" "not restarted within 240 s"
    sleep 2  # the second run draws for a while
    hold_escape_and_wait "$win"
    [ "$rc" -eq 0 ] || fail "exit status $rc"
    read_report
    # The music started at demo time 72 and again at 0: the pictures never
    # left it by more than a loose bound (seconds off when it starts at the
    # wrong place).
    read -r lo hi < <(sed -nE 's/.*min ([-+0-9.]+) ms, max ([-+0-9.]+) ms;.*/\1 \2/p' "$work/err")
    [ -n "${lo:-}" ] || fail "no music lock report"
    awk -v l="$lo" -v h="$hi" -v d="$step" 'BEGIN { b = 40000 * d; if (b < 4000) b = 4000; exit !(l > -b && h < b) }' ||
      fail "the demo time left the music (offsets $lo .. $hi ms)"
    # The fade was Escape's, early in the second run.
    awk -v f="$fade" 'BEGIN { exit !(f > 0 && f < 30) }' || fail "the fade began at $fade, not early in the second run"
    check_fade
    echo "loop: restarted, Escape at demo time $fade of the second run, exit 0"
    ;;
  *) fail "unknown mode $mode" ;;
esac
exit 0
