#!/usr/bin/env bash
# The real game under Xvfb with a window manager: it stands still (no frame runs, the picture
# stays, dimmed) while another window has the focus or it is minimised, and goes on from the
# same frame when it is back; P pauses and resumes by hand; PauseOnFocusLoss=0 keeps it
# running; the player's [Keys] are used, and a bad name is one line on standard error.
# The game says when it pauses and goes on (STARCATCH_PAUSE_LOG), so each step waits for that.
# Usage: pause_keys_test.sh GAME. Exits 77 (skipped) where no X server can be started.
set -euo pipefail
game=$(realpath "$1")
source "$(dirname "$0")/xsession.sh"
command -v xmessage >/dev/null || { echo "SKIP: xmessage is not installed"; exit 77; }
start_x

mkdir -m 0700 "$tmp/run" "$tmp/home" "$tmp/cwd"
mkdir -p "$tmp/home/.config/starcatch"
settings="$tmp/home/.config/starcatch/settings.ini"
start() {
  (cd "$tmp/cwd" && exec env -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" \
    STARCATCH_PAUSE_LOG=1 "$game" >"$tmp/game.log" 2>&1) &
  game_pid=$!
  pids+=($game_pid)
  win=$(timeout 10 xdotool search --sync --onlyvisible --class Starcatch | tail -n 1) ||
    fail "no game window: $(cat "$tmp/game.log")"
}
activate() { xdotool windowactivate --sync "$1" 2>/dev/null || true; }
press() {
  activate "$win"
  xdotool key "$1"
}
# Waits (up to 20 s) for a line of the game's standard error; prints its frame number.
wait_line() {
  local pattern="$1" why="$2"
  for _ in $(seq 80); do
    if line=$(grep -E "$pattern" "$tmp/game.log" | tail -n 1) && [ -n "$line" ]; then
      echo "${line##* }"
      return 0
    fi
    sleep 0.25
  done
  fail "$why: $(cat "$tmp/game.log")"
}
count() { grep -cE "$1" "$tmp/game.log" || true; }
# Waits (up to 20 s) for the N-th line of a kind.
wait_count() {
  for _ in $(seq 400); do
    [ "$(count "$1")" -ge "$2" ] && return 0
    sleep 0.05
  done
  fail "$3: $(cat "$tmp/game.log")"
}
# The window's picture: its brightest channel, and a digest to tell two pictures apart.
shot() {
  import -window "$win" "$tmp/shot.png" 2>/dev/null || return 1
  convert "$tmp/shot.png" -depth 8 "rgb:$tmp/shot.rgb"
  python3 -c "import sys,hashlib; d=open(sys.argv[1],'rb').read(); print(max(d), hashlib.md5(d).hexdigest())" "$tmp/shot.rgb"
}
# Processor time the game has used, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
# Waits until the window's picture changes from the one given (the game runs).
wait_moving() {
  local before="$1" why="$2" now=""
  for _ in $(seq 80); do
    now=$(shot) || { sleep 0.25; continue; }
    [ "${now#* }" != "${before#* }" ] && { echo "$now"; return 0; }
    sleep 0.25
  done
  fail "$why"
}

cat >"$settings" <<'INI'
[Keys]
Back = Q
Up = W Upp
INI
start
activate "$win"
# The bad name: one line, and the game runs with Up's defaults.
wait_line 'left out Up \(no key "Upp"\), which keep their default keys' "no line about the bad name" >/dev/null
[ "$(grep -c 'Keys' "$tmp/game.log")" = 1 ] || fail "more than one line about the keys: $(cat "$tmp/game.log")"
playing=$(shot) || fail "no picture of the window"
playing=$(wait_moving "$playing" "the title does not run")
[ "${playing%% *}" -gt 159 ] || fail "the title has nothing bright: $playing"

# Another window takes the focus: the game stands still, its picture dimmed.
xmessage -geometry 300x100+0+0 "another window" >/dev/null 2>&1 &
pids+=($!)
other=$(timeout 10 xdotool search --sync --onlyvisible --class Xmessage | tail -n 1) || fail "no other window"
activate "$other"
frame=$(wait_line 'paused in the background at frame' "focus lost, the game did not pause")
still=""
for _ in $(seq 40); do
  still=$(shot) && [ "${still%% *}" -le 159 ] && break
  sleep 0.25
done
[ "${still%% *}" -le 159 ] || fail "the paused picture is not dimmed: $still"
t0=$(ticks)
sleep 2
t1=$(ticks)
[ "$(shot)" = "$still" ] || fail "the picture changed while paused"
echo "processor time while paused: $((t1 - t0)) ticks in 2 s"
[ "$(count 'going on')" = 0 ] || fail "went on without the focus: $(cat "$tmp/game.log")"
# Back: it goes on from the frame it stood at.
activate "$win"
[ "$(wait_line 'going on at frame' "the focus came back, the game did not go on")" = "$frame" ] ||
  fail "did not go on from frame $frame: $(cat "$tmp/game.log")"
wait_moving "$still" "the game stands still after the focus came back" >/dev/null

# Minimised, the same.
xdotool windowminimize --sync "$win" 2>/dev/null || xdotool windowminimize "$win"
wait_count 'paused in the background' 2 "minimised, the game did not pause"
activate "$win"
wait_count 'going on' 2 "restored, the game did not go on"

# By hand: P, then P again. Going on runs no frames to make up the time paused: from going
# on to the next pause, no more frames than the time between allows at 30 a second.
press p
frame=$(wait_line 'paused by hand at frame' "P did not pause")
for _ in $(seq 40); do
  still=$(shot) && [ "${still%% *}" -le 159 ] && break
  sleep 0.25
done
t0=$(date +%s%N)
press p
wait_count 'going on' 3 "P again did not go on"
# Two pictures after the still one: frames ran with P up, so the next P is a new press.
wait_moving "$(wait_moving "$still" "P again did not go on")" "the game stands still after P" >/dev/null
press p
wait_count 'paused by hand' 2 "P did not pause again"
t1=$(date +%s%N)
[ "$(grep 'going on' "$tmp/game.log" | tail -n 1)" = "starcatch: going on at frame $frame" ] ||
  fail "P again did not go on from frame $frame: $(cat "$tmp/game.log")"
again=$(wait_line 'paused by hand at frame' "P did not pause again")
ran=$((again - frame))
allowed=$(((t1 - t0) * 30 / 1000000000 + 2))
[ "$ran" -le "$allowed" ] || fail "$ran frames ran in $(((t1 - t0) / 1000000)) ms after going on: a burst"
press p
wait_count 'going on' 4 "P did not go on"

# The chosen keys: Esc no longer leaves the title (the pause after it shows the game still
# runs), Q does.
press Escape
press p
wait_count 'paused by hand' 3 "Esc, no longer bound, ended the game, or P after it was not taken"
press p
wait_count 'going on' 5 "P did not go on"
press q
for _ in $(seq 80); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.25
done
kill -0 "$game_pid" 2>/dev/null && fail "Q, bound to Back, did not leave the title"
wait "$game_pid" || fail "the game did not end with 0: $(cat "$tmp/game.log")"

# Paused, it still answers a second copy (which then ends with 0 at once) and ends cleanly on
# SIGTERM.
start
activate "$win"
wait_moving "$(shot)" "the title does not run" >/dev/null
activate "$other"
wait_count 'paused in the background' 1 "focus lost, the game did not pause"
(cd "$tmp/cwd" && env -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" \
  timeout 20 "$game" >"$tmp/second.log" 2>&1) || fail "a second copy, the first paused: $(cat "$tmp/second.log")"
kill -TERM "$game_pid"
wait "$game_pid" || fail "SIGTERM did not end the paused game cleanly: $(cat "$tmp/game.log")"

# PauseOnFocusLoss=0: the game runs on behind another window.
printf '[Display]\nPauseOnFocusLoss=0\n' >"$settings"
start
activate "$win"
playing=$(shot) || fail "no picture of the window"
activate "$other"
wait_moving "$playing" "with PauseOnFocusLoss=0 the game stood still" >/dev/null
[ "$(count 'paused')" = 0 ] || fail "paused although told not to: $(cat "$tmp/game.log")"
kill -TERM "$game_pid"
wait "$game_pid" || fail "SIGTERM did not end the game cleanly"
echo "pause and keys test passed"
