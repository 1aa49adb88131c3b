#!/usr/bin/env bash
# The browser test: builds the web version, saves every flow test's key script, and runs
# browser.test.mjs and page.test.mjs in Debian's Chromium, engines.test.mjs in Firefox ESR and
# WebKitGTK (each skipped where it is not installed, but under CI=true). Exits 77 (skipped)
# only where emscripten or Chromium is not installed.
# Usage: run.sh BUILD_DIR (the desktop build, with its runner and flow tests)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../.." && pwd)"
build="$(cd "$1" && pwd)"
command -v emcc >/dev/null || { echo "SKIP: emscripten is not installed (apt install emscripten)"; exit 77; }
command -v "${CHROMIUM:-chromium}" >/dev/null || { echo "SKIP: chromium is not installed (apt install chromium)"; exit 77; }
command -v node >/dev/null || { echo "SKIP: node is not installed"; exit 77; }
site=$("$src/scripts/web.sh" "$build/web" | tail -n 1)
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
STARCATCH_SAVE_SCRIPTS="$scripts" "$build/tests/flow_tests" >/dev/null
cd "$here"
STARCATCH_SITE="$(cd "$site" && pwd)" STARCATCH_HEADLESS="$build/starcatch-headless" \
  STARCATCH_SCRIPTS="$scripts" node --test browser.test.mjs page.test.mjs engines.test.mjs
