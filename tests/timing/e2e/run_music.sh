#!/usr/bin/env bash
# Runs the real player under Xvfb with SDL's virtual audio drivers and checks
# its music.
#   run_music.sh full          ZENTROVA COMPARE  the whole show on the disk driver: the
#                                                output is the music until the fade, then
#                                                falls to silence; exit 0
#   run_music.sh no_device     ZENTROVA          no audio driver can open: the sound
#                                                layer's message box with the reason and
#                                                the way out, exit 1
#   run_music.sh missing_music ZENTROVA          no music file: named on stderr and in a box
#                                                before anything is asked, exit 1
#   run_music.sh corrupt_music ZENTROVA          a music file that is not OGG Vorbis: the same
# It starts its own X server (see tests/support/e2e_lib.sh). The player runs
# in its own process group, killed on every way out; every wait is bounded.
set -uo pipefail
mode=$1
player=$2
compare=${3:-}
bin=$(cd "$(dirname "$player")" && pwd)
. "$(dirname "$0")/../../support/e2e_lib.sh"

# The player's working directory: the built textures, and music per mode.
mkdir -p "$work/run"
ln -s "$bin/textures" "$work/run/textures"
case $mode in
  full|no_device) ln -s "$bin/music" "$work/run/music" ;;
  missing_music) mkdir "$work/run/music" ;;
  corrupt_music) mkdir "$work/run/music" && head -c 5000 /dev/urandom >"$work/run/music/Halvo___Merivane.ogg" ;;
  *) fail "unknown mode $mode" ;;
esac
[ -f "$bin/music/Halvo___Merivane.ogg" ] || fail "no built music in $bin/music"

export ZENTROVA_REPORT_RUN=1
if [ "$mode" = no_device ]; then
  export SDL_AUDIODRIVER=no-such-driver
else
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
fi

start_xvfb
cd "$work/run"
start_player "$player"

case $mode in missing_music | corrupt_music) ;; *)  # a missing or bad file is found before the question
  box=$(wait_window "Zentrova 2006 - Vyq / Halvo 2006" 300) || fail "no fullscreen question"
  xdotool key --window "$box" Escape  # No: a window
esac

case $mode in
  full)
    wait_window " = Zentrova 2006  . Vyq / Halvo 2006 = " 600 >/dev/null || fail "no show window"
    # 74 s of show and a 2.85 s fade, after a start-up of a few seconds.
    wait_exit 1500 || fail "still running after 150 s"
    [ "$rc" -eq 0 ] || fail "exit status $rc"
    grep "frames drawn" "$work/err" || fail "no run report"
    grep "music lock" "$work/err" || fail "no music lock report"
    # Demo time tracks the music. The lock takes 5 % of the offset per frame,
    # so at a few frames per second (software GL on a busy machine) and with
    # a virtual device whose pace slips under load it settles several frames
    # ahead; the bound is loose, for a broken lock (seconds off, or drifting).
    read -r mean lo hi step < <(sed -nE 's/.*mean ([-+0-9.]+) ms, min ([-+0-9.]+) ms, max ([-+0-9.]+) ms; mean frame step ([0-9.]+) ms.*/\1 \2 \3 \4/p' "$work/err")
    awk -v m="$mean" -v l="$lo" -v h="$hi" -v d="$step" \
      'BEGIN { b = 20 * d; if (b < 2000) b = 2000; exit !(m > -b && m < b && l > -2 * b && h < 2 * b) }' ||
      fail "the demo time does not follow the music (mean $mean ms, $lo .. $hi ms, frame step $step ms)"
    "$compare" "$bin/music/Halvo___Merivane.ogg" "$work/audio.raw" || fail "the played audio is not the music"
    ;;
  no_device|missing_music|corrupt_music)
    # The show window is up only while the start-up runs (a fraction of a
    # second), so the test waits for the box that follows it.
    if [ "$mode" = no_device ]; then caption="SOUND ERROR"; else caption="START-UP ERROR"; fi
    box=$(wait_window "$caption" 600) || fail "no message box \"$caption\""
    xdotool key --window "$box" Return
    wait_exit 100 || fail "still running 10 s after the message"
    [ "$rc" -eq 1 ] || fail "exit status $rc, not 1"
    case $mode in
      no_device)
        grep -q "cannot start the sound: .*no-such-driver" "$work/err" || fail "no reason on stderr"
        grep -q -- "--no-sound, or set SDL_AUDIODRIVER=dummy" "$work/err" || fail "no way out on stderr"
        ;;
      missing_music)
        grep -q "music/Halvo___Merivane.ogg: cannot open the file (No such file or directory)" "$work/err" ||
          fail "no reason on stderr"
        ;;
      corrupt_music) grep -q "music/Halvo___Merivane.ogg: not an OGG Vorbis file" "$work/err" || fail "no reason on stderr" ;;
    esac
    echo "$mode: message box \"$caption\", exit status $rc: $(grep -m1 "^zentrova:" "$work/err")"
    ;;
esac
exit 0
