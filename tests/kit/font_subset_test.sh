#!/usr/bin/env bash
# The web page's face, cut to the characters of every text the game draws, draws each of those
# texts with exactly the full face's pixels. Usage: font_subset_test.sh DRAW_TEXTS TEXTS FULL SUBSET
set -euo pipefail
draw="$1" texts="$2" full="$3" subset="$4"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
STARCATCH_FONT_FILE="$full" "$draw" "$texts" "$out/full"
STARCATCH_FONT_FILE="$subset" "$draw" "$texts" "$out/subset"
if ! cmp -s "$out/full" "$out/subset"; then
  echo "FAIL: the subset draws other pixels than the full face" >&2
  cmp "$out/full" "$out/subset" >&2 || true
  exit 1
fi
echo "the subset ($(stat -c %s "$subset") bytes) draws every text as the full face ($(stat -c %s "$full") bytes)"
