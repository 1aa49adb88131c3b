#!/usr/bin/env bash
# The real game under X as launchers start it: with every standard stream closed it opens its
# window and ends on SIGTERM; a start turned away by a copy that does not answer, and one
# handed a reason by the menu's launcher, say so in a message box.
# Usage: startup_test.sh GAME. Exits 77 (skipped) where no X server can start.
set -euo pipefail
game=$(realpath "$1")
# x11-utils, which chromium brings in: xdotool cannot see the box (see another_window).
command -v xwininfo >/dev/null || { echo "SKIP: xwininfo is not installed"; exit 77; }
source "$(dirname "$0")/xsession.sh"

mkdir -m 0700 "$tmp/run" "$tmp/home" "$tmp/cwd"
# A read-only progress file: the game says so on standard error before its first frame, when
# its X connection is open.
printf '[Info]\nPlayMaxStage=-3\n' >"$tmp/cwd/Starcatch.ini"
chmod 0444 "$tmp/cwd/Starcatch.ini"
start_x
# Run in the background only: the background shell itself becomes the game, so $! is its pid.
start_game() {
  cd "$tmp/cwd" && exec env -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$tmp/home" \
    XDG_RUNTIME_DIR="$tmp/run" "$game" "$@"
}
# Waits up to 10 s for process $1 to end and sets rc to its exit code (in this shell: wait
# knows only its own children).
ended() {
  rc=124
  timeout 10 tail --pid="$1" -f /dev/null || return 0
  rc=0
  wait "$1" || rc=$?
}
# Waits for a window named Starcatch other than $1, and gives it. The box names itself only
# in _NET_WM_NAME, which xdotool's search does not read; xwininfo does.
another_window() {
  for _ in $(seq 100); do
    for w in $(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Starcatch":.*/\1/p'); do
      [ "$((w))" != "${1:-0}" ] && { echo "$((w))"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# Presses the box's button with the Return key.
press_ok() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" || true
  xdotool key Return
}

start_game <&- >&- 2>&- &
first=$!
pids+=("$first")
w=$(timeout 10 xdotool search --sync --onlyvisible --class Starcatch | tail -n 1) ||
  fail "no window with the standard streams closed"

# Stopped, the first copy cannot answer: the second says so in a box, then exits 1.
kill -STOP "$first"
trap 'kill -CONT "$first" 2>/dev/null || true; cleanup' EXIT # a stopped copy would not end
start_game 2>"$tmp/second.err" &
second=$!
pids+=("$second")
box=$(another_window "$w") || fail "no message box for a copy that does not answer: $(cat "$tmp/second.err")"
press_ok "$box"
ended "$second"
[ "$rc" = 1 ] || fail "the second copy did not exit 1 after its box"
grep -q 'already running (process [0-9]*) but does not answer' "$tmp/second.err" ||
  fail "no message on standard error: $(cat "$tmp/second.err")"
kill -CONT "$first"
kill -TERM "$first"
ended "$first"
[ "$rc" = 0 ] || fail "the game with closed standard streams did not end on SIGTERM"

# The menu's launcher hands over a reason: it is shown in the same box.
start_game --startup-error "no folder for the progress file" 2>"$tmp/menu.err" &
menu=$!
pids+=("$menu")
box=$(another_window "") || fail "no message box for the launcher's reason"
press_ok "$box"
ended "$menu"
[ "$rc" = 1 ] || fail "the game with a launcher's reason did not exit 1"
grep -qx 'starcatch: no folder for the progress file' "$tmp/menu.err" || fail "$(cat "$tmp/menu.err")"
echo "startup test passed"
