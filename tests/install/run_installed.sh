#!/usr/bin/env bash
# cmake --install into a scratch prefix: the tree holds the programs, data,
# desktop entry, icon, man pages and documents, and the show plays from /.
#   run_installed.sh BUILD_DIR
set -uo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/e2e_lib.sh"
. "$here/installed_lib.sh"
export SDL_AUDIODRIVER=dummy

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
check_tree "$work/prefix" bin
echo "installed tree complete: $(cd "$work/prefix" && find . -type f | wc -l) files"
play_from_root "$work/prefix/bin/zentrova"
