#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build's test: builds the page (web/build.sh), serves it on 127.0.0.1 and
# plays it in the system's headless Chromium (web/test.mjs): a battle by touch to the
# native game's report, pictures at a phone's and a tablet's size (build-web/screenshots)
# and the first frame's time.
#
#   web/test.sh [--measure]     --measure: the frame time of the widest view of the largest map
set -euo pipefail
cd "$(dirname "$0")/.."
bash web/build.sh
# The native game the page's report is held against, up to date.
cmake --build --preset default --target marovant
site=build-web/site
mkdir -p "$site/test" build-web/screenshots
cp web/test/*.txt web/test/*.ini docs/scripts/small_few.ini "$site/test/"
if [ ! -d web/node_modules/puppeteer-core ]; then
  (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
log=$(mktemp)
python3 web/serve.py --port 0 "$site" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do
  [ -s "$log" ] && break
  sleep 0.1
done
url=$(head -1 "$log")
[[ $url == http://127.0.0.1:* ]] || { echo "web/test.sh: the page could not be served: $(cat "$log")" >&2; exit 1; }
node web/test.mjs "$@" "$url" "$PWD/build/marovant" "$PWD/build-web/screenshots"
