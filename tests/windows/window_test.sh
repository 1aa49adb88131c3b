#!/usr/bin/env bash
# Starcatch.exe's window under Wine, Xvfb and openbox: 640 x 480 at the centre of the screen,
# without a frame; after F2 it shows the runner's frame pixel for pixel (the frozen field of
# the first failure, which does not depend on when F2 came); a second copy finds the window by
# its class "Starcatch", restores it from minimised and exits 0; Esc twice ends the game with 0.
# The game is recorded in %APPDATA%\Starcatch\replays (a stale temporary file there cleaned,
# the player's own file kept): the runner's replay of it draws the window's frames, and
# Starcatch.exe --replay shows them again.
# Raising a window of another process cannot be observed under Wine with openbox, so the
# restore stands for it. Usage: window_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
source "$here/../display/xsession.sh"
export WINEPREFIX="$build/wine-prefix-window"
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; cleanup' EXIT

mkdir -p "$tmp/cwd" "$tmp/hl" "$tmp/dump"
printf '10 F2 down\n12 F2 up\n' >"$tmp/hl/keys.txt"
(cd "$tmp/hl" && "$build/starcatch-headless" --frames 600 --keys keys.txt --dump "$tmp/dump" \
  --dump-every 600) || fail "the runner"
convert "$tmp/dump/frame-00600.png" -depth 8 "rgb:$tmp/want.rgb"

start_x
own_prefix
replays="$roaming/Starcatch/replays"
rm -rf "$replays"
mkdir -p "$replays"
printf 'starcatch-replay 1.0.0\nend 1\n' >"$replays/mine.keys"
: >"$replays/.recording.keys.123456"
touch -d '-2 minutes' "$replays/.recording.keys.123456"
(cd "$tmp/cwd" && STARCATCH_FRAME_CRCS="$tmp/play.crc" exec wine "$win/Starcatch.exe" >"$tmp/game.log" 2>&1) &
game=$!
w=$(timeout 30 xdotool search --sync --onlyvisible --name '^Starcatch$' | tail -n 1) ||
  fail "no game window: $(cat "$tmp/game.log")"
geometry=$(xdotool getwindowgeometry --shell "$w")
grep -qx 'WIDTH=640' <<<"$geometry" && grep -qx 'HEIGHT=480' <<<"$geometry" ||
  fail "the window is not 640 x 480: $geometry"
# Centred on the 1920 x 1080 screen, and no frame above it or beside it.
grep -qx 'X=640' <<<"$geometry" && grep -qx 'Y=300' <<<"$geometry" ||
  fail "the window is not at the centre without a frame: $geometry"

# A second copy: it exits 0, and the first copy restores its window from minimised.
xdotool windowminimize --sync "$w"
started=$(date +%s%N)
(cd "$tmp/cwd" && wine "$win/Starcatch.exe") || fail "the second copy exited with $?"
echo "the second copy ended after $((($(date +%s%N) - started) / 1000000)) ms (Wine's start included)"
timeout 10 xdotool search --sync --onlyvisible --name '^Starcatch$' >/dev/null ||
  fail "the first copy's window was not restored"

xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
xdotool key F2
# The failure comes about nine seconds after F2; the field then stays as it is.
same=0
for _ in $(seq 40); do
  sleep 1
  import -window "$w" "$tmp/got.png" 2>/dev/null || continue
  convert "$tmp/got.png" -depth 8 "rgb:$tmp/got.rgb"
  if cmp -s "$tmp/got.rgb" "$tmp/want.rgb"; then same=1; break; fi
done
[ "$same" = 1 ] || fail "the window never showed the runner's frozen field"

# Esc to the title, Esc again to end: one press at a time, until the game has ended.
end_game "$game" || fail "the game ended with $?: $(cat "$tmp/game.log")"

# The game's recording: one, named as on Linux, replayed by the runner to the window's frames.
rec=$(find "$replays" -maxdepth 1 -name '20*.keys' | sort)
[ -n "$rec" ] && [ "$(echo "$rec" | wc -l)" = 1 ] || fail "not one recording: $(ls -A "$replays")"
[[ "$(basename "$rec")" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{4}_stage1(-failed|-cleared)?\.keys$ ]] ||
  fail "the recording's name: $(basename "$rec")"
[ -f "$replays/mine.keys" ] || fail "the player's own file was removed"
ls -A "$replays" | grep -q '^\.recording' && fail "a temporary file was left: $(ls -A "$replays")"
crcs() { # TRACE: the CRC of every frame presented
  python3 -c 'import json,sys
for l in open(sys.argv[1]):
    c = json.loads(l)["crc"]
    if c: print(c)' "$1"
}
(cd "$tmp/hl" && "$build/starcatch-headless" --keys "$rec" --trace trace.jsonl) || fail "the runner refused $rec"
crcs "$tmp/hl/trace.jsonl" >"$tmp/want.crc"
tr -d '\r' <"$tmp/play.crc" >"$tmp/played.crc"
[ "$(wc -l <"$tmp/want.crc")" -gt 150 ] || fail "a short recording: $(wc -l <"$tmp/want.crc") frames"
cmp -s "$tmp/want.crc" "$tmp/played.crc" ||
  fail "the recording's frames differ from the window's: $(diff "$tmp/want.crc" "$tmp/played.crc" | head -5)"
(cd "$tmp/hl" && wine "$win/starcatch-headless.exe" --keys "$rec" --trace wine-trace.jsonl) ||
  fail "starcatch-headless.exe refused $rec"
cmp -s "$tmp/hl/trace.jsonl" "$tmp/hl/wine-trace.jsonl" || fail "the recording replays to another trace under Wine"

# Starcatch.exe --replay: the same frames at the game's pace, ending by itself, nothing recorded.
(cd "$tmp/cwd" && STARCATCH_FRAME_CRCS="$tmp/replay.crc" exec wine "$win/Starcatch.exe" \
  --replay "$(winepath -w "$rec")" >"$tmp/replay.log" 2>&1) &
game=$!
for _ in $(seq 1200); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the replay did not end"
status=0
wait "$game" || status=$?
[ "$status" = 0 ] || fail "the replay ended with $status: $(cat "$tmp/replay.log")"
tr -d '\r' <"$tmp/replay.crc" >"$tmp/replayed.crc"
cmp -s "$tmp/want.crc" "$tmp/replayed.crc" ||
  fail "the window's replay differs: $(diff "$tmp/want.crc" "$tmp/replayed.crc" | head -5)"
[ "$(find "$replays" -maxdepth 1 -name '20*.keys')" = "$rec" ] || fail "the replay was recorded"
echo "window test under Wine passed"
