#!/usr/bin/env bash
# Installs the Debian 12 packages that building, playing and testing need.
# Idempotent: prints nothing and changes nothing when every package is present.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake pkg-config ninja-build clang libclang-rt-14-dev
  # libraries the program links
  libsdl2-dev libvorbis-dev libjpeg62-turbo-dev libgl-dev libglu1-mesa-dev
  libgl1-mesa-dri libegl-dev libpng-dev
  # asset generator: font rasteriser and a font
  libfreetype-dev fonts-dejavu-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xfonts-base xdotool x11-utils x11-apps libx11-dev
  ffmpeg libjpeg-turbo-progs lib3ds-dev assimp-utils libassimp-dev python3
  # zentrova-framelog draws its chart with gnuplot
  gnuplot-nox
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
