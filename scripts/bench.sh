#!/usr/bin/env bash
# Builds and runs the benchmarks: the kit's blitters beside SDL2, SDL2_gfx and pixman on the
# same pixels, and whole frames of every scene (medians of three runs), then the whole game's
# processor time a frame in its real frame loop.
# Extra arguments go to Google Benchmark (for example --benchmark_filter=Blend).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)" --target starcatch-bench starcatch-game-bench
build/ci/starcatch-bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_display_aggregates_only=true "$@"
# The whole game, paced in real time: about 15 seconds.
build/ci/starcatch-game-bench 150
