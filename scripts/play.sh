#!/usr/bin/env bash
# Builds the game (installing what it needs) and plays it. Progress is kept in
# Starcatch.ini in the directory you run the game from (here: the repository).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target starcatch
exec build/release/starcatch
