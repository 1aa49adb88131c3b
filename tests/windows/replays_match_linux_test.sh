#!/usr/bin/env bash
# Every flow test's key script (the recorded road in tests/golden included) replayed by
# starcatch-headless.exe under Wine: the trace, frame CRCs included, the exit code and the final
# Starcatch.ini must equal the Linux runner's byte for byte, but that a Starcatch.ini the game
# makes has Windows' CR LF (one it was given keeps its own).
# Usage: replay_test.sh BUILD_DIR (the desktop build, with its runner and flow tests)
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/wine.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/scripts"
STARCATCH_SAVE_SCRIPTS="$tmp/scripts" "$build/tests/flow_tests" >/dev/null
replay() {
  local base=$1 side runner
  local name
  name=$(basename "$base")
  for side in linux windows; do
    mkdir -p "$tmp/$side/$name"
    [ -e "$base.ini" ] && cp "$base.ini" "$tmp/$side/$name/Starcatch.ini"
  done
  local frames
  frames=$(cat "$base.frames")
  (cd "$tmp/linux/$name" && "$build/starcatch-headless" --frames "$frames" --keys "$base.keys" \
    --trace trace.jsonl 2>stderr.txt; echo $? >status)
  (cd "$tmp/windows/$name" && wine "$win/starcatch-headless.exe" --frames "$frames" \
    --keys "$base.keys" --trace trace.jsonl 2>stderr.txt; echo $? >status)
  if [ ! -e "$base.ini" ] && [ -e "$tmp/linux/$name/Starcatch.ini" ]; then
    perl -pe 's/\n/\r\n/' "$tmp/linux/$name/Starcatch.ini" >"$tmp/linux/$name/Starcatch-crlf.ini"
    mv "$tmp/linux/$name/Starcatch-crlf.ini" "$tmp/linux/$name/Starcatch.ini"
  fi
  for f in status trace.jsonl Starcatch.ini; do
    if ! cmp -s "$tmp/linux/$name/$f" "$tmp/windows/$name/$f"; then
      [ -e "$tmp/linux/$name/$f" ] || [ -e "$tmp/windows/$name/$f" ] || continue
      echo "FAIL: $name: $f differs from the Linux runner's ($(cat "$tmp/windows/$name/stderr.txt"))" >&2
      return 1
    fi
  done
}
export -f replay
export tmp build win
n=$(find "$tmp/scripts" -name '*.keys' | wc -l)
[ "$n" -gt 0 ] || fail "the flow tests saved no key scripts"
find "$tmp/scripts" -name '*.keys' | sed 's/\.keys$//' | sort |
  xargs -P "$(nproc)" -I{} bash -c 'replay "$@"' _ {} || fail "a replay differs"
echo "$n key scripts replayed under Wine with the Linux runner's traces and progress files"
