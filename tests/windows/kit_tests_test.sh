#!/usr/bin/env bash
# The kit's portable unit tests and the progress file's Windows cases under Wine, and the game
# telling a failed write once.
# Usage: kit_tests_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/wine.sh"
cd "$win"
wine ./kit_tests_windows.exe --gtest_brief=1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A copy of the program with portable.txt beside it, in a folder named beyond ASCII: its
# settings and replays are kept beside it.
portable="$tmp/Café ゲーム"
mkdir "$portable"
cp kit_tests_windows.exe "$portable/"
echo portable >"$portable/portable.txt"
(cd "$tmp" && wine "$portable/kit_tests_windows.exe" --gtest_filter='WindowsUserFolders.*' \
  >"$tmp/portable.log" 2>&1) || fail "the portable copy: $(cat "$tmp/portable.log")"
grep -q 'SKIPPED.*1 test' "$tmp/portable.log" && grep -q 'PASSED.*1 test' "$tmp/portable.log" &&
  [ -f "$portable/settings.ini" ] && [ -d "$portable/replays" ] ||
  fail "the portable copy kept nothing beside itself: $(cat "$tmp/portable.log")"
echo "a portable copy keeps its settings and replays beside itself"

# A write that fails is said once per run, naming the file: here a folder has the file's name.
mkdir "$tmp/Starcatch.ini"
printf '10 F2 down\n12 F2 up\n' >"$tmp/keys.txt"
(cd "$tmp" && wine "$win/starcatch-headless.exe" --frames 120 --keys keys.txt 2>stderr.txt) ||
  fail "the runner: $(cat "$tmp/stderr.txt")"
n=$(grep -c 'progress is not saved: .*Starcatch.ini: a directory, not a file' "$tmp/stderr.txt" || true)
[ "$n" = 1 ] || fail "a failed write was said $n times: $(cat "$tmp/stderr.txt")"
echo "a failed write is said once"
