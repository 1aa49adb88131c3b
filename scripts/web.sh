#!/usr/bin/env bash
# Builds the web version into build/web/site: serve that folder with any static server, for
# example: python3 -m http.server -d build/web/site 8000, then open http://127.0.0.1:8000/.
# Usage: scripts/web.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web
dir="${1:-build/web}"
# Debian's emscripten finds its own JavaScript modules only through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSTARCATCH_WERROR=ON >/dev/null
cmake --build "$dir" -j "$(nproc)"
echo "$dir/site"
