#!/usr/bin/env bash
# Installs every Debian package Hookling needs to build, test and play. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev timgm6mb-soundfont libsdl2-ttf-dev fonts-dejavu-core libsdl2-image-dev
  libbox2d-dev nlohmann-json3-dev libsodium-dev libimgui-dev libcurl4-openssl-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  sox
  help2man desktop-file-utils appstream dpkg-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
