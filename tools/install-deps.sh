#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
set -euo pipefail
# clang builds the sanitized tests; its sanitizers name functions and lines in their reports only through llvm's
# llvm-symbolizer (g++'s runtime carries its own), which --no-install-recommends leaves out.
packages=(
  cmake ninja-build g++ clang llvm pkg-config lld
  zlib1g-dev libminizip-dev libsdl2-dev libx11-dev libjpeg-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-dev
  xvfb xauth xdotool x11-utils libgl1-mesa-dri libglx-mesa0 libgl-dev
  libfreetype-dev fonts-dejavu-core
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Another package manager may hold apt's lock (an unattended upgrade, a second build): wait for it, up to 10 minutes.
wait_lock=(-o DPkg::Lock::Timeout=600)
echo "(if another package manager is running, this waits for it to finish)"
$sudo apt-get "${wait_lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
