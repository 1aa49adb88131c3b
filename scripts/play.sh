#!/usr/bin/env bash
# Builds the game (installing what it needs) and plays it. Progress is kept in
# Starcatch.ini in the directory you run the game from (here: the repository).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
# A build folder made in another place (a clone moved or copied with its build/) names that
# place in its cache, and CMake refuses it: it is made afresh here.
cache=build/release/CMakeCache.txt
if [ -f "$cache" ]; then
  made_in=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  if [ "$(cd "$made_in" 2>/dev/null && pwd -P)" != "$(pwd -P)" ]; then
    echo "starcatch: build/release was made in ${made_in:-another place}; building it afresh here"
    rm -rf build/release
  fi
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target starcatch
exec build/release/starcatch
