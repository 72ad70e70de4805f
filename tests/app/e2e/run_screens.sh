#!/usr/bin/env bash
# Runs the real player on a 1920x1080 screen under Xvfb and checks how the
# picture sits on today's screens.
#   run_screens.sh desktop ZENTROVA     --fullscreen=desktop: no question, the
#                                       screen's mode unchanged (xrandr), the
#                                       window covers it, the picture is
#                                       1440x1080 in the middle between black
#                                       columns; Escape -> status 0
#   run_screens.sh resize ZENTROVA      --windowed, then the window resized to
#                                       1000x500: from the next frame a
#                                       667x500 picture in the middle with bars
#   run_screens.sh alt_return ZENTROVA  --windowed, Alt+Return to desktop
#                                       fullscreen and back, the clock going on
#                                       without a jump
#   run_screens.sh msaa_vsync ZENTROVA  --msaa 8: stderr names the samples the
#                                       driver gave when fewer; vsync in the
#                                       report, and off with --no-vsync
# It starts its own X server (see tests/support/e2e_lib.sh). The player runs
# in its own process group, killed on every way out; every wait is bounded.
set -uo pipefail
mode=$1
player=$2
bin=$(cd "$(dirname "$player")" && pwd)
player="$bin/$(basename "$player")"
. "$(dirname "$0")/../../support/e2e_lib.sh"

export SDL_AUDIODRIVER=dummy  # no sound device here
unset ZENTROVA_DATA_DIR ZENTROVA_REPORT_RUN
start_xvfb 24 1920x1080
title=" = Zentrova 2006  . Vyq / Halvo 2006 = "
cd "$bin"

# The screen's mode as xrandr reports it: "current W x H" and the mode line
# marked current.
screen_mode() { xrandr --current | sed -nE 's/.*(current [0-9]+ x [0-9]+).*/\1/p; /\*/p' | tr -s ' ' | tr '\n' ';'; }

geometry_of() { xwininfo -id "$1" | awk '/-geometry/ {print $2}'; }

# Checks a picture taken with xwd ($1) of width $2: the columns listed in $3
# are black from top to bottom, those in $4 are not.
check_columns() {
  ffmpeg -loglevel error -y -i "$1" -pix_fmt rgb24 -f rawvideo "$work/shot.rgb" || fail "cannot convert $1"
  python3 - "$work/shot.rgb" "$2" "$3" "$4" <<'PY' || fail "the picture's columns are not where they belong ($3 black; $4 drawn)"
import sys
data = open(sys.argv[1], 'rb').read()
width = int(sys.argv[2])
height = len(data) // (3 * width)
def black(x):
    return all(data[(y * width + x) * 3:(y * width + x) * 3 + 3] == b'\0\0\0' for y in range(height))
bad = [x for x in map(int, sys.argv[3].split()) if not black(x)]
bad += [x for x in map(int, sys.argv[4].split()) if black(x)]
if bad:
    print("columns in the wrong state:", bad, file=sys.stderr)
    sys.exit(1)
PY
}

# The screen report's lines after a frame (--report): mode, drawable, picture.
wait_screen() { wait_stderr "screen: $1" 1200 "ended before showing '$1'" "no frame showed '$1' within 120 s"; }

case $mode in
  desktop)
    before=$(screen_mode)
    [ -n "$before" ] || fail "xrandr reports no mode"
    start_player "$player" --fullscreen=desktop --no-sound --start 20 --report
    win=$(wait_window "$title" 600) || fail "no show window"
    [ -z "$(window_titled "Zentrova 2006 - Vyq / Halvo 2006")" ] || fail "the fullscreen question was asked"
    wait_screen "desktop fullscreen, drawable 1920x1080, picture 1440x1080 at 240,0"
    [ "$(screen_mode)" = "$before" ] || fail "the screen's mode changed: $before -> $(screen_mode)"
    [ "$(geometry_of "$win")" = "1920x1080+0+0" ] || fail "window geometry $(geometry_of "$win"), not 1920x1080+0+0"
    xwd -root -silent >"$work/shot.xwd"
    check_columns "$work/shot.xwd" 1920 "0 1 120 238 239 1680 1681 1800 1918 1919" "240 241 960 1678 1679"
    hold_escape_and_wait "$win"
    [ "$rc" -eq 0 ] || fail "exit status $rc"
    [ "$(screen_mode)" = "$before" ] || fail "the screen's mode changed after the run: $(screen_mode)"
    read_report
    check_fade
    echo "desktop: mode unchanged ($before), 1920x1080 window, picture 1440x1080 at 240,0, exit 0"
    ;;
  resize)
    start_player "$player" --windowed --no-sound --start 20 --report
    win=$(wait_window "$title" 600) || fail "no show window"
    wait_screen "window, drawable 800x600, picture 800x600 at 0,0"
    xdotool windowsize "$win" 1000 500
    wait_screen "window, drawable 1000x500, picture 667x500 at 166,0"
    [ "$(geometry_of "$win")" = "1000x500+0+0" ] || fail "window geometry $(geometry_of "$win"), not 1000x500+0+0"
    xwd -id "$win" -silent >"$work/shot.xwd"
    check_columns "$work/shot.xwd" 1000 "0 80 165 833 900 999" "166 167 500 831 832"
    hold_escape_and_wait "$win"
    [ "$rc" -eq 0 ] || fail "exit status $rc"
    echo "resize: 1000x500 window, picture 667x500 at 166,0 from the next frame, exit 0"
    ;;
  alt_return)
    start_player "$player" --windowed --no-sound --start 20 --report
    win=$(wait_window "$title" 600) || fail "no show window"
    wait_screen "window, drawable 800x600"
    xdotool windowfocus "$win"
    xdotool key --window "$win" alt+Return
    wait_screen "desktop fullscreen, drawable 1920x1080, picture 1440x1080 at 240,0"
    [ "$(geometry_of "$win")" = "1920x1080+0+0" ] || fail "window geometry $(geometry_of "$win") in desktop fullscreen"
    sleep 1
    xdotool key --window "$win" alt+Return
    wait_for_second_window() { [ "$(grep -c "screen: window, drawable 800x600" "$work/err")" -ge 2 ]; }
    for _ in $(seq 1200); do wait_for_second_window && break; kill -0 "$pid" 2>/dev/null || fail "ended"; sleep 0.1; done
    wait_for_second_window || fail "no window again after the second Alt+Return"
    [ "$(geometry_of "$win")" = "800x600+0+0" ] || fail "window geometry $(geometry_of "$win") after leaving desktop fullscreen"
    hold_escape_and_wait "$win"
    [ "$rc" -eq 0 ] || fail "exit status $rc"
    # The clock went on through both switches: demo times rise from report
    # to report and no frame's step reached a second (a restarted or
    # re-initialised show would start again near 0 or stall for seconds).
    sed -nE 's/.*screen: .* demo time ([-0-9.]+), step ([-0-9.]+)/\1 \2/p' "$work/err" >"$work/times"
    # Three or more: a window manager may pass through a size on the way.
    [ "$(wc -l <"$work/times")" -ge 3 ] || fail "expected three screen reports, got $(wc -l <"$work/times")"
    awk 'NR > 1 && ($1 <= last || $2 >= 1.0 || $2 < 0) { bad = 1 } { last = $1 } END { exit bad }' "$work/times" ||
      fail "the clock jumped at a switch: $(tr '\n' ';' <"$work/times")"
    read_report
    check_fade
    echo "alt_return: window -> desktop fullscreen -> window; demo times $(awk '{print $1}' "$work/times" | tr '\n' ' ')"
    ;;
  msaa_vsync)
    start_player "$player" --windowed --no-sound --msaa 8 --report
    win=$(wait_window "$title" 600) || fail "no show window"
    wait_stderr "multisampling" 1200 "ended before the report" "no vsync and multisampling report"
    line=$(grep "multisampling" "$work/err")
    echo "$line" | grep -qE "vsync (on|adaptive|off \(.+\))" || fail "no vsync choice in: $line"
    samples=$(echo "$line" | sed -nE 's/.*multisampling ([0-9]+) samples.*/\1/p')
    if [ -z "$samples" ]; then
      grep -qF -- "--msaa 8: the driver gave no multisampling" "$work/err" ||
        fail "the driver gave no multisampling and stderr does not say so"
    elif [ "$samples" -lt 8 ]; then
      grep -qF -- "--msaa 8: the driver gave $samples samples a pixel" "$work/err" ||
        fail "the driver gave $samples samples and stderr does not say so"
    else
      ! grep -qF -- "--msaa 8: the driver gave" "$work/err" || fail "a note on fewer samples although 8 were given"
    fi
    hold_escape_and_wait "$win"
    [ "$rc" -eq 0 ] || fail "exit status $rc"
    first="$line"
    start_player "$player" --windowed --no-sound --no-vsync --report
    win=$(wait_window "$title" 600) || fail "no show window with --no-vsync"
    wait_stderr "multisampling" 1200 "ended before the report" "no vsync report with --no-vsync"
    grep -q "vsync off (--no-vsync); multisampling off" "$work/err" || fail "--no-vsync not reported"
    hold_escape_and_wait "$win"
    [ "$rc" -eq 0 ] || fail "exit status $rc"
    echo "msaa_vsync: $first / $(grep multisampling "$work/err")"
    ;;
  *) fail "unknown mode $mode" ;;
esac
exit 0
