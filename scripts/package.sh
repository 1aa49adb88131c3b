#!/usr/bin/env bash
# Builds the Debian package build/package/starcatch_VERSION_ARCH.deb from the install rules.
# Usage: scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
dir="${1:-build/package}"
cmake --preset package -B "$dir" >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/starcatch_*.deb
