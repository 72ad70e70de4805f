#!/usr/bin/env bash
# One version everywhere: project(VERSION) (passed by CMake), the player's
# --version, NEWS.md's newest entry, and every package or zip name that the
# README and the guide spell out. (The installed man pages, the Debian
# packages and their changelog are checked by the install tests.)
#   check_versions.sh SOURCE_DIR ZENTROVA VERSION
set -uo pipefail
source=$1 player=$2 version=$3
status=0
fail() { echo "FAIL: $*"; status=1; }

shown=$("$player" --version)
[ "$shown" = "zentrova $version" ] || fail "zentrova --version says '$shown', project(VERSION) is $version"
news=$(sed -nE 's/^## ([^ ]+) \(.*/\1/p' "$source/NEWS.md" | head -1)
[ "$news" = "$version" ] || fail "NEWS.md's newest entry is '$news', project(VERSION) is $version"
# Package and zip names in the documents, e.g. zentrova_0.2_amd64.deb.
while IFS= read -r hit; do
  named=$(sed -E 's/.*(zentrova-|model3ds-dev_|zentrova_)([0-9][0-9.]*[0-9])[-_].*/\2/' <<<"${hit#*:*:}")
  [ "$named" = "$version" ] || fail "${hit%%:*}: names version $named, not $version: ${hit#*:*:}"
done < <(cd "$source" && grep -noE '(zentrova-[0-9][0-9.]*-win64\.zip|zentrova_[0-9][0-9.]*_amd64\.deb|model3ds-dev_[0-9][0-9.]*_amd64\.deb)' README.md docs/*.md)
[ "$status" -eq 0 ] && echo "version $version: --version, NEWS.md and the package names in the documents agree"
exit "$status"
