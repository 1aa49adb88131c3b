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
# Runs of different benchmarks interleaved at random, so that the machine's drift over minutes
# falls on kit and peer alike rather than on whichever ran last.
build/ci/starcatch-bench --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_display_aggregates_only=true "$@"
# The whole game, paced in real time through title, play and the ending: about two minutes.
build/ci/starcatch-game-bench 150
