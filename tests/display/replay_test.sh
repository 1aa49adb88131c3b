#!/usr/bin/env bash
# A game played in the real window with real key events leaves a recording whose replay by
# starcatch-headless draws exactly the frames the window was given; starcatch --replay shows
# the same frames again; a game ended by SIGTERM leaves a whole recording too; a start that
# never leaves the title leaves none; a killed game's temporary file is cleaned at the next
# start, and a recording the player renamed is never touched. A game played with its own
# [Keys] and a progress file the game refuses (another user's link) is recorded with those
# keys and without that file, and both runners replay it to the window's frames. A replay
# writes nothing, and an Esc held since before its start does not end it at once. A game
# closed while paused replays to the frames the window showed.
# Usage: replay_test.sh GAME HEADLESS. Exits 77 (skipped) where no X server can start.
set -euo pipefail
game=$(realpath "$1")
headless=$(realpath "$2")
source "$(dirname "$0")/xsession.sh"

mkdir -m 0700 "$tmp/run" "$tmp/home" "$tmp/cwd" "$tmp/data"
replays="$tmp/data/starcatch/replays"
mkdir -p "$replays"
printf '[Info]\r\nPlayMaxStage=2\r\n' >"$tmp/cwd/Starcatch.ini"
printf 'starcatch-replay 1.0.0\nend 1\n' >"$replays/mine.keys"
: >"$replays/.recording.keys.AbC123" # left a moment ago by a game killed outright
start_x

# Waits (up to a generous limit) until the file has at least N lines.
wait_lines() {
  for _ in $(seq 600); do
    [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ] && return 0
    kill -0 "$gpid" 2>/dev/null || { code=0; wait "$gpid" || code=$?; fail "the game ended early ($code): $(cat "$log")"; }
    sleep 0.1
  done
  fail "$1 never reached $2 lines ($(wc -l <"$1" 2>/dev/null) lines)"
}
# Waits for the game to end by itself; its exit code in $code.
wait_exit() {
  echo "waiting for the game to end (line ${BASH_LINENO[0]})"
  for _ in $(seq 600); do
    kill -0 "$1" 2>/dev/null || { code=0; wait "$1" || code=$?; return 0; }
    sleep 0.1
  done
  fail "the game did not end"
}
# A key held for N frames. The game sees keys only once SDL knows the window has the focus,
# which may come a little after the window manager says so: a held key is seen then.
press() { # KEY N
  xdotool keydown "$1"
  wait_lines "$crcs" $(($(wc -l <"$crcs") + $2))
  xdotool keyup "$1"
}
# Esc until the game ends (Esc in a game goes back to the title, then Esc quits).
end_game() {
  for _ in $(seq 10); do
    xdotool keydown Escape
    local n
    n=$(wc -l <"$crcs")
    for _ in $(seq 300); do
      kill -0 "$gpid" 2>/dev/null || { xdotool keyup Escape; code=0; wait "$gpid" || code=$?; return 0; }
      [ "$(wc -l <"$crcs")" -ge $((n + 30)) ] && break
      sleep 0.1
    done
    xdotool keyup Escape
    # Up for a frame or two before it goes down again: a replay ends as Esc is let go.
    n=$(wc -l <"$crcs")
    for _ in $(seq 300); do
      kill -0 "$gpid" 2>/dev/null || { code=0; wait "$gpid" || code=$?; return 0; }
      [ "$(wc -l <"$crcs")" -ge $((n + 2)) ] && break
      sleep 0.1
    done
  done
  fail "Esc did not end the game"
}
start_game() { # LOG CRCS [ARGS...]
  log=$1
  crcs=$2
  shift 2
  (cd "$tmp/cwd" && exec env -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$tmp/home" \
    XDG_RUNTIME_DIR="$tmp/run" XDG_DATA_HOME="$tmp/data" STARCATCH_FRAME_CRCS="$crcs" \
    "$game" "$@" >"$log" 2>&1) &
  gpid=$!
  pids+=($gpid)
  w=$(timeout 20 xdotool search --sync --onlyvisible --class Starcatch | tail -n 1) ||
    fail "no game window: $(cat "$log")"
  # Keys reach the game only once its window has the focus.
  for _ in $(seq 100); do
    xdotool windowactivate --sync "$w" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ] && return 0
    sleep 0.1
  done
  fail "the game's window never got the focus"
}
# The CRC of every frame the runner presents when it replays FILE.
runner_crcs() {
  (cd "$tmp/cwd" && "$headless" --keys "$1" --trace "$tmp/trace.jsonl") || fail "the runner refused $1"
  python3 -c 'import json,sys
for l in open(sys.argv[1]):
    c = json.loads(l)["crc"]
    if c: print(c)' "$tmp/trace.jsonl"
}
recordings() { find "$replays" -maxdepth 1 -name '20*.keys' | sort; }

# A start that never leaves the title: no recording, and the stale temporary file is gone.
start_game "$tmp/title.log" "$tmp/title.crc"
wait_lines "$tmp/title.crc" 20
end_game
[ "$code" = 0 ] || fail "the game ended with $code: $(cat "$tmp/title.log")"
[ -z "$(recordings)" ] || fail "a start that stayed on the title left $(recordings)"
[ ! -e "$replays/.recording.keys.AbC123" ] || fail "the killed game's temporary file was kept"
ls -A "$replays" | grep -q '^\.recording' && fail "a temporary file was left: $(ls -A "$replays")"

# A game: stage 3 chosen on the title, steered, back to the title, then quit.
start_game "$tmp/play.log" "$tmp/play.crc"
wait_lines "$tmp/play.crc" 10
press Left 30
press F2 10
# The burst and the stage's banner take about 150 frames; then the stage is played.
n=$(wc -l <"$tmp/play.crc")
wait_lines "$tmp/play.crc" $((n + 200))
xdotool keydown Down
xdotool keydown Right
n=$(wc -l <"$tmp/play.crc")
wait_lines "$tmp/play.crc" $((n + 20))
xdotool keyup Right
xdotool keyup Down
# Esc back to the title, and Esc again to quit: whichever ends it, the recording must hold it.
end_game
[ "$code" = 0 ] || fail "the game ended with $code: $(cat "$tmp/play.log")"
rec=$(recordings)
[ "$(echo "$rec" | wc -l)" = 1 ] && [ -n "$rec" ] || fail "not one recording: $rec"
[[ "$(basename "$rec")" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{4}_stage2(-failed|-cleared)?\.keys$ ]] ||
  fail "the recording's name: $(basename "$rec")"
grep -q '^ini ' "$rec" && grep -q '^[0-9]* F2 down$' "$rec" && tail -n 1 "$rec" | grep -q '^end [0-9]*$' ||
  fail "the recording lacks its header, keys or end: $(head -c 600 "$rec")"
runner_crcs "$rec" >"$tmp/want.crc"
[ "$(wc -l <"$tmp/want.crc")" -gt 150 ] || fail "a short replay: $(wc -l <"$tmp/want.crc") frames"
cmp -s "$tmp/want.crc" "$tmp/play.crc" ||
  fail "the replay's frames differ from the window's: $(diff "$tmp/want.crc" "$tmp/play.crc" | head -5)"
cmp -s "$tmp/cwd/Starcatch.ini" <(printf '[Info]\r\nPlayMaxStage=2\r\n') || fail "the progress file changed"

# The same recording in the window: the same frames; keys other than Esc do nothing, and the
# progress file is not written (it is taken away to show that it is not read either).
mv "$tmp/cwd/Starcatch.ini" "$tmp/kept.ini"
start_game "$tmp/replay.log" "$tmp/replay.crc" --replay "$rec"
press F2 10
press Space 10
wait_exit "$gpid"
[ "$code" = 0 ] || fail "the replay ended with $code: $(cat "$tmp/replay.log")"
cmp -s "$tmp/want.crc" "$tmp/replay.crc" ||
  fail "the window's replay differs: $(diff "$tmp/want.crc" "$tmp/replay.crc" | head -5)"
[ ! -e "$tmp/cwd/Starcatch.ini" ] || fail "the replay wrote the progress file"
[ "$(recordings)" = "$rec" ] || fail "the replay was recorded: $(recordings)"
# Esc ends a replay early.
start_game "$tmp/stop.log" "$tmp/stop.crc" --replay "$rec"
wait_lines "$tmp/stop.crc" 5
end_game
[ "$(wc -l <"$tmp/stop.crc")" -lt "$(wc -l <"$tmp/want.crc")" ] || fail "Esc did not end the replay"
# An Esc held since before the start does not end a replay at once (X repeats it into the new
# window as a new press), letting go of it does; display changes during it are shown but not
# saved: a replay writes nothing.
settings="$tmp/home/.config/starcatch/settings.ini"
before=$(cat "$settings" 2>/dev/null || echo none)
xdotool keydown Escape
start_game "$tmp/held.log" "$tmp/held.crc" --replay "$rec"
wait_lines "$tmp/held.crc" 45
press alt+plus 5
press F11 5
press F11 5
xdotool keyup Escape
wait_exit "$gpid"
[ "$(wc -l <"$tmp/held.crc")" -lt "$(wc -l <"$tmp/want.crc")" ] || fail "Esc did not end the replay"
[ "$(cat "$settings" 2>/dev/null || echo none)" = "$before" ] || fail "the replay wrote $settings"
mv "$tmp/kept.ini" "$tmp/cwd/Starcatch.ini"

# A game ended by SIGTERM in the middle of a stage: its recording is whole.
rm "$rec"
start_game "$tmp/term.log" "$tmp/term.crc"
press F2 30
n=$(wc -l <"$tmp/term.crc")
wait_lines "$tmp/term.crc" $((n + 200))
kill -TERM "$gpid"
wait_exit "$gpid"
[ "$code" = 0 ] || fail "the game ended by SIGTERM with $code: $(cat "$tmp/term.log")"
rec=$(recordings)
[ -n "$rec" ] || fail "SIGTERM left no recording: $(ls -A "$replays")"
runner_crcs "$rec" >"$tmp/want.crc"
cmp -s "$tmp/want.crc" "$tmp/term.crc" ||
  fail "the replay differs from the window's frames: $(diff "$tmp/want.crc" "$tmp/term.crc" | head -5)"
[ -f "$replays/mine.keys" ] || fail "the player's own recording was removed"

# The player's own keys (Start on S, Right on D), and a progress file that is another user's
# link, which the game does not follow: the recording holds those keys and no progress.
rm "$rec"
mkdir -p "$tmp/home/.config/starcatch"
printf '[Keys]\nStart = S\nRight = D\n' >"$tmp/home/.config/starcatch/settings.ini"
printf '[Info]\nPlayMaxStage=5\n' >"$tmp/theirs.ini"
mv "$tmp/cwd/Starcatch.ini" "$tmp/kept.ini"
ln -s "$tmp/theirs.ini" "$tmp/cwd/Starcatch.ini"
if [ "$(id -u)" = 0 ]; then
  chown -h 65534:65534 "$tmp/cwd/Starcatch.ini"
else
  echo "not root: the link is this user's own, so only the keys are checked"
  rm "$tmp/cwd/Starcatch.ini"
fi
start_game "$tmp/keys.log" "$tmp/keys.crc"
wait_lines "$tmp/keys.crc" 10
press s 10
n=$(wc -l <"$tmp/keys.crc")
wait_lines "$tmp/keys.crc" $((n + 200))
press d 20
end_game
[ "$code" = 0 ] || fail "the game with its own keys ended with $code: $(cat "$tmp/keys.log")"
rec=$(recordings)
[ -n "$rec" ] || fail "no recording of the game with its own keys: $(cat "$tmp/keys.log")"
grep -qx 'keys Start = S' "$rec" && grep -qx 'keys Right = D' "$rec" ||
  fail "the recording lacks the keys it was played with: $(head -c 600 "$rec")"
! grep -q '^ini ' "$rec" || fail "the recording holds a progress file the game did not read"
runner_crcs "$rec" >"$tmp/want.crc"
[ "$(wc -l <"$tmp/want.crc")" -gt 200 ] || fail "a short replay: $(wc -l <"$tmp/want.crc") frames"
cmp -s "$tmp/want.crc" "$tmp/keys.crc" ||
  fail "the runner's replay differs: $(diff "$tmp/want.crc" "$tmp/keys.crc" | head -5)"
start_game "$tmp/keys-replay.log" "$tmp/keys-replay.crc" --replay "$rec"
wait_exit "$gpid"
[ "$code" = 0 ] || fail "the replay ended with $code: $(cat "$tmp/keys-replay.log")"
cmp -s "$tmp/want.crc" "$tmp/keys-replay.crc" ||
  fail "the window's replay differs: $(diff "$tmp/want.crc" "$tmp/keys-replay.crc" | head -5)"
[ "$(cat "$tmp/theirs.ini")" = "$(printf '[Info]\nPlayMaxStage=5')" ] || fail "their file changed"

# Keys changed while the game ran (the runner's "keys" lines do what the options screen does):
# the window's replay changes them at the same frames, to the same frames.
printf '11 F2 down\n12 F2 up\n180 keys Right = D\n190 D down\n220 D up\n240 keys\n250 D down\n270 D up\n' \
  >"$tmp/changed.txt"
(cd "$tmp/cwd" && "$headless" --frames 300 --keys "$tmp/changed.txt" --record "$tmp/changed.keys") ||
  fail "the runner did not record the game with its keys changed"
grep -qx '180 keys Right = D' "$tmp/changed.keys" && grep -qx '240 keys' "$tmp/changed.keys" ||
  fail "the recording lacks its changes of keys: $(head -c 600 "$tmp/changed.keys")"
runner_crcs "$tmp/changed.keys" >"$tmp/want.crc"
start_game "$tmp/changed.log" "$tmp/changed.crc" --replay "$tmp/changed.keys"
wait_exit "$gpid"
[ "$code" = 0 ] || fail "the replay ended with $code: $(cat "$tmp/changed.log")"
cmp -s "$tmp/want.crc" "$tmp/changed.crc" ||
  fail "the window's replay of changed keys differs: $(diff "$tmp/want.crc" "$tmp/changed.crc" | head -5)"

# A game closed while paused by hand: the frame that paused is left out of its recording, so
# it replays to the frames the window showed, and no more.
rm -f "$rec" "$tmp/cwd/Starcatch.ini" "$tmp/home/.config/starcatch/settings.ini"
export STARCATCH_PAUSE_LOG=1 # the game says when it has paused
start_game "$tmp/closed.log" "$tmp/closed.crc"
unset STARCATCH_PAUSE_LOG
wait_lines "$tmp/closed.crc" 10
press F2 10
n=$(wc -l <"$tmp/closed.crc")
wait_lines "$tmp/closed.crc" $((n + 60))
xdotool key p
for _ in $(seq 200); do
  grep -q 'paused by hand' "$tmp/closed.log" && break
  sleep 0.1
done
grep -q 'paused by hand' "$tmp/closed.log" || fail "P did not pause: $(cat "$tmp/closed.log")"
xdotool key alt+F4
wait_exit "$gpid"
[ "$code" = 0 ] || fail "the game closed while paused ended with $code: $(cat "$tmp/closed.log")"
rec=$(recordings)
[ -n "$rec" ] || fail "no recording of the game closed while paused: $(cat "$tmp/closed.log")"
runner_crcs "$rec" >"$tmp/want.crc"
cmp -s "$tmp/want.crc" "$tmp/closed.crc" ||
  fail "the game closed while paused replays otherwise: $(diff "$tmp/want.crc" "$tmp/closed.crc" | head -5)"
echo "replay test passed"
