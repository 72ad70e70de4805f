#!/usr/bin/env bash
# Installs those of the given Debian packages that are not installed yet,
# with sudo when not root. Prints nothing and changes nothing when every one
# is present.
#
#   scripts/install-packages.sh WHO PACKAGE...   (WHO names the caller in the message)
set -euo pipefail
who=${1:?usage: install-packages.sh WHO PACKAGE...}
shift
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "$who: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
