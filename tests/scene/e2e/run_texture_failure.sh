#!/usr/bin/env bash
# Runs the real player under Xvfb with its files broken and checks that it
# stops before asking anything or opening its window: every broken file, its
# reason and the data folder on stderr and in a "START-UP ERROR" box, exit
# status 1.
#   run_texture_failure.sh missing ZENTROVA   textures/louloudi.jpg is not there
#   run_texture_failure.sh corrupt ZENTROVA   textures/circle.jpg is not a JPEG
#   run_texture_failure.sh several ZENTROVA   both, and no music file: all three named
#   run_texture_failure.sh empty_music ZENTROVA   an empty music file and circle.jpg: both named
#   run_texture_failure.sh box_orphan ZENTROVA    as missing, then SIGTERM to the player while
#                                                 the box waits: the box's process ends with it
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
  missing | box_orphan) missing; expect=("textures/louloudi.jpg: cannot open the file (No such file or directory)") ;;
  empty_music)
    : >"$work/run/music/Halvo___Merivane.ogg"
    corrupt
    expect=("2 files of the show in $work/run are missing or bad:"
      "music/Halvo___Merivane.ogg: the file is empty"
      "textures/circle.jpg: Not a JPEG file")
    ;;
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
if [ "$mode" = box_orphan ]; then
  # SDL shows the box from a child process of the player.
  children=$(pgrep -P "$pid") || fail "the box has no process of its own"
  kill -TERM "$pid"
  wait_exit 100 || fail "still running 10 s after SIGTERM"
  [ "$rc" -eq 143 ] || fail "exit status $rc after SIGTERM, not 143"
  for _ in $(seq 50); do
    alive=""
    for child in $children; do kill -0 "$child" 2>/dev/null && alive="$alive $child"; done
    [ -z "$alive" ] && break
    sleep 0.1
  done
  [ -z "$alive" ] || fail "the box's process$alive outlived the player"
  [ -z "$(window_titled "START-UP ERROR")" ] || fail "the box is still on screen"
  echo "box_orphan: SIGTERM while the box waits: exit 143, the box's process gone with it"
  exit 0
fi
xdotool key --window "$box" Return
wait_exit 100 || fail "still running 10 s after the box was answered"
[ "$rc" -eq 1 ] || fail "exit status $rc, not 1"
echo "$mode: \"START-UP ERROR\" box, exit status $rc: $(grep -m1 "^zentrova:" "$work/err")"
exit 0
