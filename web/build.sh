#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Marovant for the browser into build-web/site/: index.html, the wasm, its
# JavaScript and its data (the fonts and the radio calls, made by the native game).
#
#   web/build.sh [--serve [PORT]] [--refresh-checks]
#
# SDL2, SDL2_image, SDL2_ttf, SDL2_mixer and freetype are built once from Debian's
# source packages (web/deps.sh fetches them into build-web/sources) with Emscripten's
# toolchain, into build-web/prefix, and reused while this script and the cached SDL2
# configure results are unchanged. Nothing is downloaded here.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
export NODE_PATH=/usr/share/nodejs
jobs=${MAROVANT_JOBS:-6}

serve=0 port=8000 refresh=0
while [ $# -gt 0 ]; do
  case "$1" in
    --serve)
      serve=1
      if [ $# -gt 1 ] && [[ $2 =~ ^[0-9]+$ ]]; then port=$2; shift; fi
      ;;
    --refresh-checks) refresh=1 ;;
    *)
      echo "web/build.sh: unknown option $1 (--serve [PORT], --refresh-checks)" >&2
      exit 2
      ;;
  esac
  shift
done

for tool in emcmake emcc cmake ninja pyftsubset fc-match zstd; do
  command -v "$tool" >/dev/null || {
    echo "web/build.sh: $tool is missing; run web/deps.sh first" >&2
    exit 1
  }
done

src=$out/sources
find_source() { # the unpacked folder of a Debian source package
  local d
  d=$(find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -1)
  [ -n "$d" ] || {
    echo "web/build.sh: no source of $1 in $src; run web/deps.sh first" >&2
    exit 1
  }
  echo "$d"
}

prefix=$out/prefix
stamp=$prefix/.built
want=$(cat web/build.sh web/sdl2_checks.cmake | sha256sum | cut -c1-16)
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS=-O2)
library() { # NAME SOURCE [cmake options...]
  local name=$1 source=$2
  shift 2
  echo "== $name"
  rm -rf "$out/lib-build/$name"
  emcmake cmake -S "$source" -B "$out/lib-build/$name" "${common[@]}" "$@" >"$out/lib-build/$name.log" 2>&1 ||
    { tail -30 "$out/lib-build/$name.log"; exit 1; }
  cmake --build "$out/lib-build/$name" -j"$jobs" >>"$out/lib-build/$name.log" 2>&1 ||
    { tail -30 "$out/lib-build/$name.log"; exit 1; }
  cmake --install "$out/lib-build/$name" >>"$out/lib-build/$name.log" 2>&1
}

if [ "$refresh" = 1 ] || [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
  rm -rf "$prefix" "$out/lib-build"
  mkdir -p "$prefix" "$out/lib-build"
  sdl_checks=(-C "$root/web/sdl2_checks.cmake")
  [ "$refresh" = 1 ] && sdl_checks=()
  library sdl2 "$(find_source libsdl2)" "${sdl_checks[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  if [ "$refresh" = 1 ]; then
    {
      echo "# What SDL2's configure finds with Emscripten 3.1.6 (Debian 12), kept so that its ~160"
      echo "# checks, each an emcc link, need not run again: cmake -C this file. Made from a"
      echo "# configure without it: web/build.sh --refresh-checks writes it anew."
      grep -E "^(HAVE_[A-Za-z0-9_]+|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=" "$out/lib-build/sdl2/CMakeCache.txt" |
        sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
    } >web/sdl2_checks.cmake
    want=$(cat web/build.sh web/sdl2_checks.cmake | sha256sum | cut -c1-16)
  fi
  library freetype "$(find_source freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  library sdl2_ttf "$(find_source libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
  image_off=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do image_off+=(-DSDL2IMAGE_$f=OFF); done
  library sdl2_image "$(find_source libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_SAMPLES=OFF "${image_off[@]}"
  mixer_off=()
  for f in CMD FLAC MOD MP3 MIDI OPUS; do mixer_off+=(-DSDL2MIXER_$f=OFF); done
  library sdl2_mixer "$(find_source libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON "${mixer_off[@]}"
  echo "$want" >"$stamp"
fi

# The radio calls, spoken by the native game (the browser has no speech library).
native=$root/build
echo "== the native game, for the radio calls"
[ -f "$native/build.ninja" ] || cmake --preset default >/dev/null
cmake --build --preset default --target marovant_sounds
rm -rf "$out/data/sounds"
"$native/marovant_sounds" --radio --packed "$out/data/sounds"

# The fonts, cut to the letters the game writes (its text is all ASCII; Latin-1 and the
# common punctuation are kept besides): a twentieth of the whole.
mkdir -p "$out/data/fonts"
for face in "DejaVu Sans:bold" "DejaVu Sans"; do
  font=$(fc-match -f "%{file}" "$face")
  pyftsubset "$font" --unicodes="U+0020-007E,U+00A0-00FF,U+2010-2027,U+FFFD" --layout-features=kern \
    --output-file="$out/data/fonts/$(basename "$font")" 2>/dev/null
done

echo "== the game"
emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DMAROVANT_WEB_DATA="$out/data" -DMAROVANT_WERROR="${MAROVANT_WERROR:-OFF}" >"$out/game.log" 2>&1 ||
  { tail -30 "$out/game.log"; exit 1; }
cmake --build "$out/game" -j"$jobs"
rm -rf "$out/site"
mkdir -p "$out/site"
cp "$out/game/index.html" "$out/game/index.js" "$out/game/index.wasm" "$out/game/index.data" "$out/site/"
# The licence and the notices of what the page is made with, beside it.
cat "$root/LICENSE" "$root/NOTICES" >"$out/site/LICENSE.txt"
cp "$root/LICENSES/GPL-3.0-or-later.txt" "$root/LICENSES/CC-BY-SA-4.0.txt" "$out/site/"
# Each file also compressed, as web/serve.py sends it: zstd where the browser takes it,
# gzip elsewhere.
for f in "$out"/site/*; do
  gzip -9 -k -n "$f"
  zstd -19 -q -k "$f"
done
echo "The page is in build-web/site: $(du -cb "$out"/site/*.zst | tail -1 | cut -f1) bytes compressed" \
  "with zstd, $(du -cb "$out"/site/*.gz | tail -1 | cut -f1) with gzip."

if [ "$serve" = 1 ]; then
  echo "Serving it on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 "$root/web/serve.py" --port "$port" "$out/site"
fi
