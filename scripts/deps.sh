#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Marovant needs to build, test and play, when missing.
# Uses apt-get directly as root, through sudo otherwise.
set -euo pipefail

packages=(
  pkg-config ninja-build
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig1-dev fonts-dejavu-core
  libespeak-ng-dev espeak-ng-data
  libgtest-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl1 libegl-mesa0 sox
  clang libclang-rt-14-dev clang-format
  librsvg2-bin desktop-file-utils appstream man-db dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
  else
    SUDO=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
