# Shared by the installed-tree and package tests: checks an installed tree
# (prefix $1) holds what the install promises, and plays it from / under an
# X server of its own. Source it after `set -uo pipefail` and e2e_lib.sh.

# The files every installed tree holds ($1: the prefix, e.g. ROOT/usr; $2:
# the player's folder in it, bin or games).
check_tree() {
  local p=$1 f
  for f in "$2/zentrova" bin/zentrova-capture bin/model3ds-info; do
    [ -x "$p/$f" ] || fail "no program $f in $p"
  done
  for f in music/Halvo___Merivane.ogg textures/zentrova.jpg textures/zentrovaa.jpg textures/zentrovab.jpg \
    textures/zentrovac.jpg textures/zentrovad.jpg textures/louloudi.jpg textures/circle.jpg textures/a1.jpg \
    textures/a2.jpg textures/a3.jpg; do
    [ -s "$p/share/zentrova/$f" ] || fail "no $f in $p/share/zentrova"
  done
  [ ! -e "$p/share/zentrova/.zentrova-assetgen" ] || fail "the generator's record was installed"
  desktop-file-validate "$p/share/applications/zentrova.desktop" || fail "the desktop entry is not valid"
  for f in applications/zentrova.desktop icons/hicolor/256x256/apps/zentrova.png icons/hicolor/48x48/apps/zentrova.png \
    man/man1/zentrova.1.gz man/man1/zentrova-capture.1.gz man/man1/model3ds-info.1.gz \
    doc/zentrova/README.md doc/zentrova/NEWS.md doc/zentrova/LICENSE doc/zentrova/copyright doc/zentrova/changelog.gz \
    doc/zentrova/docs/playing.md doc/zentrova/docs/preview.webp; do
    [ -s "$p/share/$f" ] || fail "no share/$f in $p"
  done
  file -b "$p/share/icons/hicolor/256x256/apps/zentrova.png" | grep -q "PNG image data, 256 x 256" ||
    fail "the icon is not a 256x256 PNG"
  zcat "$p/share/man/man1/model3ds-info.1.gz" | grep -q '^\.TH MODEL3DS-INFO' || fail "model3ds-info's man page"
  zcat "$p/share/man/man1/zentrova.1.gz" | grep -q 'run in a window without asking' || fail "the player's man page lacks its options"
  (cd / && "$p/bin/model3ds-info" --help) | grep -q "^Usage: model3ds-info" || fail "model3ds-info --help from /"
  # One version everywhere: the player's --version, its man page and the
  # changelog's newest entry (made from NEWS.md).
  local version
  version=$("$p/$2/zentrova" --version | sed -n 's/^zentrova //p')
  [ -n "$version" ] || fail "zentrova --version names no version"
  zcat "$p/share/man/man1/zentrova.1.gz" | grep -q "^\.TH ZENTROVA \"1\" .* \"zentrova $version\"" ||
    fail "the player's man page is not of version $version"
  zcat "$p/share/doc/zentrova/changelog.gz" | head -1 | grep -qF "zentrova ($version) " ||
    fail "the changelog's newest entry is not $version: $(zcat "$p/share/doc/zentrova/changelog.gz" | head -1)"
}

# Plays the installed player ($1) from / in a window without sound, ends it
# with Escape once it has drawn, and checks it exits with status 0. Should
# the player still ask "fullscreen?", the answer is No.
play_from_root() {
  local title=" = Zentrova 2006  . Vyq / Halvo 2006 = " win="" box=""
  start_xvfb 24
  export ZENTROVA_REPORT_RUN=1
  cd /
  setsid "$1" --windowed --no-sound >"$work/out" 2>"$work/err" &
  pid=$!
  pgid=$pid
  for _ in $(seq 600); do
    win=$(window_titled "$title")
    [ -n "$win" ] && break
    box=$(window_titled "Zentrova 2006 - Vyq / Halvo 2006")
    [ -n "$box" ] && xdotool key --window "$box" Escape
    kill -0 "$pid" 2>/dev/null || fail "ended before its window opened"
    sleep 0.1
  done
  [ -n "$win" ] || fail "no show window"
  wait_stderr "first frame shown" 1200 "ended before drawing a frame" "no frame shown within 120 s"
  sleep 0.5
  hold_escape_and_wait "$win"
  [ "$rc" -eq 0 ] || fail "exit status $rc"
  echo "played $1 from /: $(grep "frames drawn" "$work/err")"
}
