#!/usr/bin/env bash
# Runs the real player under Xvfb with its files broken and checks that it
# stops before asking anything or opening its window: every broken file, its
# reason and the data folder on stderr and in a "START-UP ERROR" box, exit
# status 1.
#   run_texture_failure.sh missing ZENTROVA   textures/louloudi.jpg is not there
#   run_texture_failure.sh corrupt ZENTROVA   textures/circle.jpg is not a JPEG
#   run_texture_failure.sh several ZENTROVA   both, and no music file: all three named
# It starts its own X server (see tests/support/e2e_lib.sh). The player runs
# in its own process group, killed on every way out; every wait is bounded.
set -uo pipefail
mode=$1
player=$2
bin=$(cd "$(dirname "$player")" && pwd)
. "$(dirname "$0")/../../support/e2e_lib.sh"

# The player's working directory: the built music and textures, one broken.
mkdir -p "$work/run/textures" "$work/run/music"
cp "$bin"/music/*.ogg "$work/run/music/" || fail "no built music in $bin/music"
cp "$bin"/textures/*.jpg "$work/run/textures/" || fail "no built textures in $bin/textures"
missing() { rm "$work/run/textures/louloudi.jpg"; }
corrupt() { echo "not a picture" >"$work/run/textures/circle.jpg"; }
case $mode in
  missing) missing; expect=("textures/louloudi.jpg: cannot open the file (No such file or directory)") ;;
  corrupt) corrupt; expect=("textures/circle.jpg: Not a JPEG file") ;;
  several)
    missing
    corrupt
    rm "$work/run/music/Halvo___Merivane.ogg"
    expect=("3 files of the show in $work/run are missing or bad:"
      "music/Halvo___Merivane.ogg: cannot open the file (No such file or directory)"
      "textures/louloudi.jpg: cannot open the file (No such file or directory)"
      "textures/circle.jpg: Not a JPEG file")
    ;;
  *) fail "unknown mode $mode" ;;
esac

start_xvfb

export SDL_AUDIODRIVER=dummy
cd "$work/run"
start_player "$player"

box=$(wait_window "START-UP ERROR" 600) || fail "no message box \"START-UP ERROR\""
for line in "${expect[@]}"; do
  grep -qF "$line" "$work/err" || fail "stderr does not say \"$line\""
done
grep -qF "$work/run" "$work/err" || fail "stderr does not name the data folder"
[ -z "$(window_titled "Zentrova 2006 - Vyq / Halvo 2006")" ] || fail "the fullscreen question was asked"
[ -z "$(window_titled " = Zentrova 2006  . Vyq / Halvo 2006 = ")" ] || fail "the show window was opened"
xdotool key --window "$box" Return
wait_exit 100 || fail "still running 10 s after the box was answered"
[ "$rc" -eq 1 ] || fail "exit status $rc, not 1"
echo "$mode: \"START-UP ERROR\" box, exit status $rc: $(grep -m1 "^zentrova:" "$work/err")"
exit 0
