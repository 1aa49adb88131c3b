#!/usr/bin/env bash
# The kit's portable unit tests and the progress file's Windows cases under Wine, and the game
# telling a failed write once.
# Usage: kit_tests_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/wine.sh"
cd "$win"
wine ./kit_tests_windows.exe --gtest_brief=1

# A write that fails is said once per run, naming the file: here a folder has the file's name.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/Starcatch.ini"
printf '10 F2 down\n12 F2 up\n' >"$tmp/keys.txt"
(cd "$tmp" && wine "$win/starcatch-headless.exe" --frames 120 --keys keys.txt 2>stderr.txt) ||
  fail "the runner: $(cat "$tmp/stderr.txt")"
n=$(grep -c 'progress is not saved: .*Starcatch.ini: a directory, not a file' "$tmp/stderr.txt" || true)
[ "$n" = 1 ] || fail "a failed write was said $n times: $(cat "$tmp/stderr.txt")"
echo "a failed write is said once"
