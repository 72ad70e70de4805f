#!/usr/bin/env bash
# Runs the real player under Xvfb with one of its ten textures broken and
# checks that the start-up stops there: the file and the reason on stderr and
# in a "START-UP ERROR" box, exit status 1, no show window left behind.
#   run_texture_failure.sh missing ZENTROVA   textures/louloudi.jpg is not there
#   run_texture_failure.sh corrupt ZENTROVA   textures/circle.jpg is not a JPEG
# It starts its own X server (see tests/support/e2e_lib.sh). The player runs
# in its own process group, killed on every way out; every wait is bounded.
set -uo pipefail
mode=$1
player=$2
bin=$(cd "$(dirname "$player")" && pwd)
. "$(dirname "$0")/../../support/e2e_lib.sh"

# The player's working directory: the built music and textures, one broken.
mkdir -p "$work/run/textures"
ln -s "$bin/music" "$work/run/music"
cp "$bin"/textures/*.jpg "$work/run/textures/" || fail "no built textures in $bin/textures"
case $mode in
  missing) broken=textures/louloudi.jpg; rm "$work/run/$broken"; reason="No such file or directory" ;;
  corrupt) broken=textures/circle.jpg; echo "not a picture" >"$work/run/$broken"; reason="Not a JPEG file" ;;
  *) fail "unknown mode $mode" ;;
esac

start_xvfb

export SDL_AUDIODRIVER=dummy
cd "$work/run"
start_player "$player"

box=$(wait_window "Zentrova 2006 - Vyq / Halvo 2006" 300) || fail "no fullscreen question"
xdotool key --window "$box" Escape  # No: a window

box=$(wait_window "START-UP ERROR" 600) || fail "no message box \"START-UP ERROR\""
grep -q "$broken" "$work/err" || fail "stderr does not name $broken"
grep -q "$reason" "$work/err" || fail "stderr does not say \"$reason\""
[ -z "$(window_titled " = Zentrova 2006  . Vyq / Halvo 2006 = ")" ] || fail "the show window is still open"
xdotool key --window "$box" Return
wait_exit 100 || fail "still running 10 s after the box was answered"
[ "$rc" -eq 1 ] || fail "exit status $rc, not 1"
echo "$mode: \"START-UP ERROR\" box, exit status $rc: $(grep -m1 "^zentrova:" "$work/err")"
exit 0
