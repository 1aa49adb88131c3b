#!/usr/bin/env bash
# Builds and runs the benchmarks: the kit's blitters beside SDL2, SDL2_gfx and pixman on the
# same pixels, and whole frames of every scene. Prints medians of three runs.
# Extra arguments go to Google Benchmark (for example --benchmark_filter=Blend).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)" --target starcatch-bench
exec build/ci/starcatch-bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_display_aggregates_only=true "$@"
