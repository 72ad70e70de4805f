#!/usr/bin/env bash
# Installs the Debian 12 packages a task needs:
#   bootstrap.sh play   building and playing the show: compiler, CMake and the
#                       libraries the player and the asset generator link
#   bootstrap.sh test   (the default) everything: also the test, benchmark,
#                       fuzzing, peer-loader and packaging tools
# Idempotent: prints nothing and changes nothing when every package is present.
set -euo pipefail

task=${1:-test}
play=(
  # toolchain
  build-essential cmake pkg-config ninja-build
  # libraries the player and the asset generator link
  libsdl2-dev libvorbis-dev libjpeg62-turbo-dev libgl-dev libglu1-mesa-dev
  libgl1-mesa-dri libegl-dev libpng-dev
  # the 3DS loader's glTF writer: JSON (header-only)
  nlohmann-json3-dev
  # the player watches its X connection through the X library
  libx11-dev
  # asset generator: font rasteriser and a font
  libfreetype-dev fonts-dejavu-core
)
test=(
  # fuzzing
  clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xfonts-base xdotool x11-utils x11-apps x11-xserver-utils libx11-dev
  # a sound server of the tests' own, killed mid-show
  pulseaudio
  ffmpeg libjpeg-turbo-progs lib3ds-dev assimp-utils libassimp-dev python3
  # the front page's animated preview: WebP through Pillow (make-preview.sh, its test)
  python3-pil
  # install and package: man pages, .deb checks, desktop entry check
  help2man dpkg-dev lintian file desktop-file-utils
  # zentrova-framelog draws its chart with gnuplot
  gnuplot-nox
  # the Khronos glTF validator (npm) checks the 3DS converter's output
  nodejs
)
# npm comes with some builds of nodejs; Debian's own is a package of its own.
command -v npm >/dev/null 2>&1 || test+=(npm)
case "$task" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *) echo "usage: bootstrap.sh [play|test]" >&2; exit 2 ;;
esac

exec "$(dirname "$0")/install-packages.sh" bootstrap "${packages[@]}"
