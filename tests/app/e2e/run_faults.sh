#!/usr/bin/env bash
# Faults while the show plays, in the real player under Xvfb:
#   run_faults.sh tap_escape   ZENTROVA  Escape pressed and released while the player is stopped
#                                        (both reach it in one batch): the show fades out, status 0
#   run_faults.sh sigterm      ZENTROVA  SIGTERM mid-show: status 143, no fade, the run report's
#   run_faults.sh sigint       ZENTROVA  summary and a frame log holding the last frame drawn
#                                        (SIGINT: status 130); the log was written during the show
#   run_faults.sh display_gone ZENTROVA  the X server killed mid-show: status 1, a line naming the
#                                        display, the report's summary, the frame log complete
#   run_faults.sh sound_gone   ZENTROVA  a PulseAudio server of the test's own, killed mid-show:
#                                        one line says so, the show plays to its end, status 0
# See tests/support/e2e_lib.sh for the X server and the player's process
# group; every wait is bounded and everything started is stopped on exit.
set -uo pipefail
mode=$1
player=$2
bin=$(cd "$(dirname "$player")" && pwd)
. "$(dirname "$0")/../../support/e2e_lib.sh"

pulse=""
stop_pulse() { [ -n "$pulse" ] && kill -KILL "$pulse" 2>/dev/null && wait "$pulse" 2>/dev/null; pulse=""; }
trap 'stop_pulse; e2e_cleanup' EXIT

export SDL_AUDIODRIVER=dummy
unset ZENTROVA_DATA_DIR ZENTROVA_REPORT_RUN
title=" = Zentrova 2006  . Vyq / Halvo 2006 = "
log="$work/frames.log"
start_xvfb 24 800x600
cd "$bin"

# A PulseAudio server with a null sink on a runtime path of the test's own,
# reached through PULSE_SERVER; nothing of the machine's own sound is used.
if [ "$mode" = sound_gone ]; then
  command -v pulseaudio >/dev/null || fail "pulseaudio is not installed (scripts/bootstrap.sh installs it)"
  mkdir -p "$work/pulse" "$work/home"
  cat >"$work/pulse.pa" <<PA
load-module module-null-sink sink_name=silent
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native
PA
  HOME="$work/home" XDG_RUNTIME_DIR="$work/pulse" PULSE_RUNTIME_PATH="$work/pulse" \
    pulseaudio -n -F "$work/pulse.pa" --daemonize=no --exit-idle-time=-1 --disallow-exit \
    --use-pid-file=no --system=no 2>"$work/pulse.log" &
  pulse=$!
  for _ in $(seq 100); do [ -S "$work/pulse/native" ] && break; sleep 0.1; done
  [ -S "$work/pulse/native" ] || { cat "$work/pulse.log" >&2; fail "PulseAudio did not start"; }
  export SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$work/pulse/native"
  # Eight seconds before the end: the show plays on to its fade and end.
  start_player "$player" --windowed --report --start 66
else
  start_player "$player" --windowed --report --frame-log="$log"
fi
win=$(wait_window "$title" 600) || fail "no show window"
wait_stderr "first frame shown" 1200 "ended before its first frame" "no first frame within 120 s"

# The frame log after a stop: well formed (the slot count, then time, value
# and tag of each of the 3500 slots), the report's last demo time in its slot
# (to the 6 digits written) and no frame in any later slot.
check_frame_log() {
  awk -v demo="$demo" '
    NR == 1 { n = $1; next }
    { k = NR - 2; j = int(k / 3); if (k % 3 == 0) t[j] = $1 }
    END {
      if (n != 3500 || NR != 1 + 3 * n) { print "not 3500 slots: " n " slots, " NR " lines"; exit 1 }
      last = int(demo * 10)
      d = t[last] - demo; if (d < 0) d = -d
      if (d > 1e-5 * (demo > 1 ? demo : 1)) { print "slot " last " holds " t[last] ", not the last frame " demo; exit 1 }
      for (j = last + 1; j < n; ++j) {
        d = t[j] - j * 0.1; if (d < 0) d = -d
        if (d > 1e-6 * j) { print "slot " j " holds a frame at " t[j] " after the last one"; exit 1 }
      }
    }' "$log" || fail "the frame log does not hold the frames drawn"
}

case "$mode" in
  tap_escape)
    xdotool windowfocus --sync "$win"
    kill -STOP "$pid"
    xdotool key Escape  # press and release, both queued while the player cannot read them
    sleep 0.3
    kill -CONT "$pid"
    wait_exit 300 || fail "still running 30 s after an Escape tap"
    [ "$rc" -eq 0 ] || fail "exit status $rc after Escape"
    read_report
    check_fade
    # Not the show's own end at 74 s: the fade started at the tap.
    awk -v f="$fade" 'BEGIN { exit !(f < 60) }' || fail "the tap was missed: the fade started at $fade"
    echo "tap_escape: a press and release between two frames ended the show (fade $fade .. $demo), exit 0"
    ;;
  sigterm | sigint)
    # The log is in its file while the show goes, before any way out.
    for _ in $(seq 100); do
      [ "$(wc -l <"$log" 2>/dev/null || echo 0)" -eq 10501 ] && break
      sleep 0.1
    done
    [ "$(wc -l <"$log")" -eq 10501 ] || fail "the frame log was not written during the show"
    sleep 1
    signal=TERM want=143
    [ "$mode" = sigint ] && signal=INT want=130
    kill -"$signal" "$pid"
    wait_exit 100 || fail "still running 10 s after SIG$signal"
    [ "$rc" -eq "$want" ] || fail "exit status $rc after SIG$signal, not $want"
    grep -q "stopped by SIG$signal" "$work/err" || fail "no line saying SIG$signal stopped the show"
    read_report
    awk -v f="$fade" 'BEGIN { exit !(f < 0) }' || fail "SIG$signal ran a fade-out (start $fade)"
    check_frame_log
    echo "$mode: exit $rc after $frames frames (demo time $demo), no fade, the frame log holds the last frame"
    ;;
  display_gone)
    sleep 1
    display=$DISPLAY
    kill -KILL "$xvfb"
    wait "$xvfb" 2>/dev/null
    xvfb=""
    wait_exit 100 || fail "still running 10 s after the X server went away"
    [ "$rc" -eq 1 ] || fail "exit status $rc after the X server went away, not 1"
    grep -q "^zentrova: lost the display $display " "$work/err" || fail "no line naming the display $display"
    read_report
    check_frame_log
    echo "display_gone: exit 1, $(grep -m1 'lost the display' "$work/err" | cut -c1-60)..., the frame log holds the last frame"
    ;;
  sound_gone)
    sleep 1
    stop_pulse
    wait_exit 600 || fail "still running 60 s after the sound server went away"
    [ "$rc" -eq 0 ] || fail "exit status $rc after the sound server went away, not 0"
    [ "$(grep -c "sound device has gone away" "$work/err")" -eq 1 ] || fail "not one line about the sound device"
    read_report
    check_fade
    awk -v d="$demo" 'BEGIN { exit !(d > 74) }' || fail "the show did not play to its end (demo time $demo)"
    echo "sound_gone: one line, the show played on to $demo, exit 0"
    ;;
  *) fail "unknown mode $mode" ;;
esac
exit 0
