#!/usr/bin/env bash
# Runs the Windows zip's real programs under wine on an X server of its own,
# as a viewer would after unpacking it:
#   1. zentrova.exe: the fullscreen question answered Yes, the show window,
#      frames drawn (the run report), Escape held: the fade, then status 0;
#      with the default renderer, then with --renderer=classic and
#      --renderer=shader, each reported as the renderer that drew;
#   2. zentrova.exe with a texture missing: the "START-UP ERROR" box before
#      any question, dismissed, and a non-zero status;
#   3. model3ds-info.exe on a file whose path is not ASCII (UTF-8 arguments
#      and file names).
#   run_wine_show.sh ZIP [CAPTURE.png SECONDS]
# With CAPTURE.png, run 1 (the default renderer) also saves the window's
# picture SECONDS after its first frame and holds Escape right after it (the
# fade start in the report is then the demo time of the picture).
# WINEPREFIX must name an initialised prefix (scripts/test-windows.sh makes
# one). Every wait is bounded; wine's processes are ended on every way out.
set -uo pipefail
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
capture=${2:-}
capture_after=${3:-0}
. "$(dirname "$0")/../support/e2e_lib.sh"
: "${WINEPREFIX:?WINEPREFIX must name an initialised wine prefix}"
export WINEDEBUG=-all
wine_cleanup() { wineserver -k 2>/dev/null; e2e_cleanup; }
trap wine_cleanup EXIT

# The default audio device (WASAPI) on a null ALSA device: the music plays
# through Windows' own audio path, heard by nobody.
export HOME=$work/home
mkdir -p "$HOME"
echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
export ZENTROVA_REPORT_RUN=1

# Unpacked into a folder whose name is not ASCII.
show=$work/Zentrová
mkdir -p "$show"
(cd "$show" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
dir=$(find "$show" -mindepth 1 -maxdepth 1 -type d | head -1)
[ -f "$dir/zentrova.exe" ] || fail "no zentrova.exe in $zip"
for f in model3ds-info.exe music textures README.md; do
  [ -e "$dir/$f" ] || fail "no $f in $zip"
done

start_xvfb
cd "$dir"

# ---- 1. The show, answered Yes, ended with Escape: once per renderer (the
# default is the shader renderer, so its run is the shader one).
start_player_wine() { setsid wine "$@" >"$work/out" 2>"$work/err" & pid=$!; pgid=$pid; }
for option in "" --renderer=classic; do
  expected=${option#--renderer=}
  expected=${expected:-shader}
  start_player_wine ./zentrova.exe $option
  box=$(wait_window "Zentrova 2006 - Vyq / Halvo 2006" 600) || fail "${option:-default}: no fullscreen question"
  xdotool key --window "$box" Return
  title=" = Zentrova 2006  . Vyq / Halvo 2006 = "
  win=$(wait_window "$title" 600) || fail "${option:-default}: no show window after answering Yes"
  wait_stderr "first frame shown" 1200 "ended before drawing a frame" "no frame shown within 120 s"
  xdotool windowfocus "$win"
  if [ -n "$capture" ] && [ -z "$option" ]; then
    sleep "$capture_after"
    xwd -silent -id "$win" >"$work/frame.xwd" || fail "xwd could not read the window"
  else
    sleep 1  # and draw for a while
  fi
  hold_escape_and_wait
  [ "$rc" -eq 0 ] || fail "${option:-default}: exit status $rc after Escape"
  read_report
  [ "$frames" -gt 0 ] || fail "${option:-default}: no frame drawn"
  check_fade
  # The renderer that drew, after any fall-back: the one asked for.
  drew=$(sed -n 's/^zentrova: renderer \([a-z]*\).*/\1/p' "$work/err" | tail -1)
  case "$drew" in classic | shader) ;; *) fail "${option:-default}: no renderer in the report" ;; esac
  [ "$drew" = "$expected" ] ||
    fail "${option:-default}: the report names renderer \"$drew\" (a fall-back?)"
  echo "show (${option:-default renderer}): renderer $drew, exit 0 after $frames frames; fade $fade .. $demo"
  if [ -n "$capture" ] && [ -z "$option" ]; then
    ffmpeg -loglevel error -y -i "$work/frame.xwd" -pix_fmt rgb24 "$capture" || fail "cannot convert the capture"
    echo "capture: $capture at demo time $fade"
  fi
done

# ---- 2. A texture missing: the START-UP ERROR box, then a failure status.
mv textures/louloudi.jpg "$work/"
start_player_wine ./zentrova.exe
# The show's files are checked before the question is asked.
box=$(wait_window "START-UP ERROR" 600) || fail "no message box \"START-UP ERROR\""
grep -q "louloudi.jpg" "$work/err" || fail "stderr does not name textures/louloudi.jpg"
xdotool key --window "$box" Return
wait_exit 300 || fail "still running 30 s after the box was answered"
[ "$rc" -ne 0 ] || fail "exit status 0 with a texture missing"
echo "missing texture: \"START-UP ERROR\" box, exit status $rc: $(grep -m1 "^zentrova:" "$work/err" | tr -d '\r')"
mv "$work/louloudi.jpg" textures/

# ---- 3. model3ds-info: UTF-8 arguments and file names. The smallest model:
# the main chunk (4D4D) holding a version chunk (0002, version 3) and an
# empty editor chunk (3D3D).
model="$work/Zentrová/modèle ü.3ds"
printf '\x4d\x4d\x16\x00\x00\x00\x02\x00\x0a\x00\x00\x00\x03\x00\x00\x00\x3d\x3d\x06\x00\x00\x00' >"$model"
info=$(timeout 120 wine ./model3ds-info.exe "$model" 2>"$work/err" | tr -d '\r') ||
  fail "model3ds-info failed on \"$model\": $(cat "$work/err")"
# The tool prints the name's bytes above ASCII as \xNN: UTF-8 bytes here.
echo "$info" | grep -qF 'Zentrov\xC3\xA1/mod\xC3\xA8le \xC3\xBC.3ds"' ||
  fail "model3ds-info does not name the file in UTF-8: $info"
echo "$info" | grep -qx "meshes 0" || fail "model3ds-info: no \"meshes 0\" in: $info"
echo "model3ds-info: read \"modèle ü.3ds\" ($(echo "$info" | head -1))"
exit 0
