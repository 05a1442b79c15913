#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Safe to rerun: it asks apt only for what is missing and says nothing when all is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  libbullet-dev libopenal-dev libsndfile1-dev
  libfreetype-dev libpng-dev nlohmann-json3-dev
  libcurl4-openssl-dev libzip-dev
  librsvg2-bin fonts-quicksand fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth espeak-ng sox python3 imagemagick
  clang-16 libclang-rt-16-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0

echo "setup: ${#missing[@]} of the project's packages are missing: ${missing[*]}"
sudo=""
(( EUID != 0 )) && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "setup: refreshing apt's package lists..."
$sudo apt-get update -qq
# apt is quiet here; a line every 25 packages shows it is still at work (on a fresh system
# about 300 packages with their dependencies, a few minutes).
echo "setup: downloading and installing them with what they need..."
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}" |
  awk '/^Get:/ {got++; if (got % 25 == 0) {printf "setup: %d downloaded...\n", got; fflush()}}
       /^Setting up / {n++; if (n % 25 == 0) {printf "setup: %d set up...\n", n; fflush()}}
       END {printf "setup: done, %d packages set up\n", n}'
