#!/usr/bin/env bash
# Builds the Debian package build/package/starcatch_VERSION_ARCH.deb from the install rules.
# CPPFLAGS, CXXFLAGS and LDFLAGS from the environment (for example Debian's build flags,
# `eval "$(dpkg-buildflags --export=sh)"`) come after the project's own and win. The package
# is the same, byte for byte, wherever it is built: SOURCE_DATE_EPOCH defaults to the last
# commit's time (the changelog's date outside a git checkout).
# Usage: scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
dir="${1:-build/package}"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if command -v git >/dev/null 2>&1 && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*  //p' packaging/changelog | head -n 1)" +%s)
  fi
fi
export SOURCE_DATE_EPOCH
# A fresh configure, so that flags from the environment are never those of an earlier run.
cmake --preset package -B "$dir" --fresh >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/starcatch_*.deb
