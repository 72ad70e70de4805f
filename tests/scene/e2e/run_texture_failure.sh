#!/usr/bin/env bash
# Runs the real player under Xvfb with one of its ten textures broken and
# checks that the start-up stops there: the file and the reason on stderr and
# in a "START-UP ERROR" box, exit status 1, no show window left behind.
#   run_texture_failure.sh missing ZENTROVA   textures/louloudi.jpg is not there
#   run_texture_failure.sh corrupt ZENTROVA   textures/circle.jpg is not a JPEG
# It starts its own X server, Xvfb with one 800x600x24 screen (as xvfb-run -a
# -s "-screen 0 800x600x24" would, but with a display number the server picks
# itself, so that runs in parallel never collide). The player runs in its own
# process group, killed on every way out; every wait is bounded.
set -uo pipefail
mode=$1
player=$2
bin=$(cd "$(dirname "$player")" && pwd)

work=$(mktemp -d)
pgid=""
xvfb=""
cleanup() {
  [ -n "$pgid" ] && kill -KILL -- "-$pgid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- player stderr:" >&2
  cat "$work/err" >&2 2>/dev/null
  exit 1
}

window_titled() { xwininfo -root -tree | grep -F "\"$1\":" | head -1 | awk '{print $1}'; }
wait_window() {
  local id
  for _ in $(seq "$2"); do
    id=$(window_titled "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
wait_exit() {
  for _ in $(seq "$1"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      rc=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# The player's working directory: the built music and textures, one broken.
mkdir -p "$work/run/textures"
ln -s "$bin/music" "$work/run/music"
cp "$bin"/textures/*.jpg "$work/run/textures/" || fail "no built textures in $bin/textures"
case $mode in
  missing) broken=textures/louloudi.jpg; rm "$work/run/$broken"; reason="No such file or directory" ;;
  corrupt) broken=textures/circle.jpg; echo "not a picture" >"$work/run/$broken"; reason="Not a JPEG file" ;;
  *) fail "unknown mode $mode" ;;
esac

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=":$(head -1 "$work/display")"

export SDL_AUDIODRIVER=dummy
cd "$work/run"
setsid "$player" >"$work/out" 2>"$work/err" &
pid=$!
pgid=$pid

box=$(wait_window "Zentrova 2006 - Vyq / Halvo 2006" 300) || fail "no fullscreen question"
xdotool key --window "$box" Escape  # No: a window

box=$(wait_window "START-UP ERROR" 600) || fail "no message box \"START-UP ERROR\""
grep -q "$broken" "$work/err" || fail "stderr does not name $broken"
grep -q "$reason" "$work/err" || fail "stderr does not say \"$reason\""
[ -z "$(window_titled " = Zentrova 2006  . Vyq / Halvo 2006 = ")" ] || fail "the show window is still open"
xdotool key --window "$box" Return
rc=""
wait_exit 100 || fail "still running 10 s after the box was answered"
[ "$rc" -eq 1 ] || fail "exit status $rc, not 1"
echo "$mode: \"START-UP ERROR\" box, exit status $rc: $(grep -m1 "^zentrova:" "$work/err")"
exit 0
