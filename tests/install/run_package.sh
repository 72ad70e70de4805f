#!/usr/bin/env bash
# cpack -G DEB: the packages are made, lintian finds no errors in them, and
# the show, unpacked into a scratch root, plays from / under Xvfb.
#   run_package.sh BUILD_DIR
set -uo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/e2e_lib.sh"
. "$here/installed_lib.sh"
export SDL_AUDIODRIVER=dummy

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/packages") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
version=$(sed -nE 's/^set\(CPACK_PACKAGE_VERSION "([^"]*)"\)/\1/p' "$build/CPackConfig.cmake")
deb=$work/packages/zentrova_${version}_amd64.deb
[ -f "$deb" ] || { ls "$work/packages"; fail "no zentrova_${version}_amd64.deb"; }
dpkg-deb -f "$deb" Section | grep -qx games || fail "section is not games"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's Version is $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2 libvorbisfile3 libjpeg62-turbo libglu1-mesa; do
  case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib (shlibdeps)" ;; esac
done

for pkg in "$work"/packages/*.deb; do
  lintian --fail-on error --tag-display-limit 0 "$pkg" >"$work/lintian.log" 2>&1
  status=$?
  echo "lintian $(basename "$pkg"): status $status"
  sed 's/^/  /' "$work/lintian.log"
  [ "$status" -eq 0 ] || fail "lintian reports errors in $(basename "$pkg")"
done

dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
# Debian's layout: the player in /usr/games, the tools in /usr/bin.
check_tree "$work/root/usr" games
[ "$("$work/root/usr/games/zentrova" --version)" = "zentrova $version" ] || fail "zentrova --version is not $version"
play_from_root "$work/root/usr/games/zentrova"
