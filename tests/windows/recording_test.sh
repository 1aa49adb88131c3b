#!/usr/bin/env bash
# A game recorded by starcatch-headless.exe under Wine: the same file as the Linux runner's
# recording of the same keys, and each side's recording replays on both to the recorded trace,
# frame CRCs included, from the progress it carries (the progress file beside it untouched).
# Usage: recording_test.sh BUILD_DIR (the desktop build, with its runner)
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/wine.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { # SIDE DIR ARGS...: the runner of SIDE in DIR
  local side=$1 dir=$2
  shift 2
  if [ "$side" = linux ]; then
    (cd "$dir" && "$build/starcatch-headless" "$@" 2>stderr.txt) || fail "linux runner: $(cat "$dir/stderr.txt")"
  else
    (cd "$dir" && wine "$win/starcatch-headless.exe" "$@" 2>stderr.txt) || fail "wine runner: $(cat "$dir/stderr.txt")"
  fi
}
# Stage 2 chosen from saved progress with CR LF, played a while, left with Esc twice.
printf '5 Left down\n6 Left up\n8 F2 down\n9 F2 up\n170 Down down\n200 Down up\n230 Esc down\n231 Esc up\n300 Esc down\n301 Esc up\n' >"$tmp/keys.txt"
for side in linux windows; do
  mkdir "$tmp/$side"
  cp "$tmp/keys.txt" "$tmp/$side/"
  printf '; mine\r\n[Info]\r\nPlayMaxStage=2\r\n' >"$tmp/$side/Starcatch.ini"
  run "$side" "$tmp/$side" --frames 400 --keys keys.txt --trace trace.jsonl --record rec.keys
  [ -s "$tmp/$side/rec.keys" ] || fail "$side: no recording"
  ls -a "$tmp/$side" | grep -q '^\.recording' && fail "$side: a temporary file was left"
done
cmp -s "$tmp/linux/trace.jsonl" "$tmp/windows/trace.jsonl" || fail "the recorded game's trace differs"
cmp -s "$tmp/linux/rec.keys" "$tmp/windows/rec.keys" ||
  fail "the recording differs from the Linux runner's: $(diff "$tmp/linux/rec.keys" "$tmp/windows/rec.keys" | head -5)"
# Each recording replayed on each side, beside progress it must neither read nor write.
for made in linux windows; do
  for side in linux windows; do
    dir=$tmp/replay-$made-$side
    mkdir "$dir"
    cp "$tmp/$made/rec.keys" "$dir/"
    printf '[Info]\nPlayMaxStage=0\n' >"$dir/Starcatch.ini"
    run "$side" "$dir" --frames 400 --keys rec.keys --trace trace.jsonl
    cmp -s "$tmp/linux/trace.jsonl" "$dir/trace.jsonl" ||
      fail "the recording made on $made replays on $side to another trace"
    [ "$(cat "$dir/Starcatch.ini")" = "$(printf '[Info]\nPlayMaxStage=0')" ] ||
      fail "a replay on $side touched the progress file"
  done
done
echo "a recording made under Wine equals Linux's and replays on both to the recorded trace"
