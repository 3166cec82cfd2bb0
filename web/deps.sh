#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the browser build needs beyond the desktop's packages (scripts/web and scripts/test run this):
# Debian's Emscripten and Chromium, fonttools (the page's fonts cut to the game's letters), the source packages of SDL2, SDL2_image, SDL2_ttf,
# SDL2_mixer and freetype (unpacked into build-web/sources, through a deb-src line with
# Debian's keyring), and the test's puppeteer-core from web/package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

want=(emscripten chromium fonttools fontconfig zstd)
# Debian's npm only where there is no npm: it conflicts with a Node.js of its own.
command -v npm >/dev/null || want+=(npm)
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${SUDO[@]}" apt-get update -qq
  updated=1
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype)
dir=build-web/sources
need=()
for s in "${sources[@]}"; do
  compgen -G "$dir/$s-[0-9]*/" >/dev/null || need+=("$s")
done
if [ ${#need[@]} -gt 0 ]; then
  list=/etc/apt/sources.list.d/marovant-deb-src.list
  line="deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main"
  if ! grep -rqs "^deb-src .*bookworm main" /etc/apt/sources.list /etc/apt/sources.list.d/ &&
    ! grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/; then
    echo "$line" | "${SUDO[@]}" tee "$list" >/dev/null
    updated=0
  fi
  [ "$updated" = 1 ] || "${SUDO[@]}" apt-get update -qq
  mkdir -p "$dir"
  echo "Fetching the sources of: ${need[*]}"
  # apt-get source unpacks into the current folder (as root it warns that it cannot hand
  # the download to its sandbox user, which is harmless: what it says goes to a log).
  log=$(mktemp)
  (cd "$dir" && apt-get source -qq "${need[@]}") >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; exit 1; }
  rm -f "$log"
  for s in "${need[@]}"; do
    compgen -G "$dir/$s-[0-9]*/" >/dev/null || { echo "web/deps.sh: the source of $s could not be had" >&2; exit 1; }
  done
fi

if [ ! -d web/node_modules/puppeteer-core ]; then
  (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
