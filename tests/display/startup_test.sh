#!/usr/bin/env bash
# The real game under X as launchers start it: with every standard stream closed it opens its
# window and ends on SIGTERM; a start turned away by a copy that does not answer, and one
# handed a reason by the menu's launcher, and a replay of a bad file say so in a message box,
# wrapped to the screen however long the reason; SIGTERM and SIGINT end a copy showing one. A
# test hook never overwrites a player's file.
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
# With start_as=sigint, the game is started with SIGINT as a terminal gives it (a background job
# of a script starts with it ignored, and the game keeps it so).
start_as=""
start_game() {
  local wrap=()
  [ "$start_as" = sigint ] && wrap=(python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.execv(sys.argv[1], sys.argv[1:])')
  cd "$tmp/cwd" && exec env -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$tmp/home" \
    XDG_RUNTIME_DIR="$tmp/run" "${wrap[@]}" "$game" "$@"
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

# A test hook pointed at a player's file leaves it whole and says so; the game plays on.
cp "$tmp/cwd/Starcatch.ini" "$tmp/ini.before"
STARCATCH_FRAME_CRCS="$tmp/cwd/Starcatch.ini" start_game 2>"$tmp/hook.err" &
hooked=$!
pids+=("$hooked")
timeout 10 xdotool search --sync --onlyvisible --class Starcatch >/dev/null || fail "no window with the hook set"
grep -q "^starcatch: STARCATCH_FRAME_CRCS: .*Starcatch.ini is not written: " "$tmp/hook.err" ||
  fail "the hook did not say it refused the file: $(cat "$tmp/hook.err")"
kill -TERM "$hooked"
ended "$hooked"
cmp -s "$tmp/ini.before" "$tmp/cwd/Starcatch.ini" || fail "the hook changed the progress file"

# The menu's launcher hands over a reason: it is shown in the same box.
start_game --startup-error "no folder for the progress file" 2>"$tmp/menu.err" &
menu=$!
pids+=("$menu")
box=$(another_window "") || fail "no message box for the launcher's reason"
press_ok "$box"
ended "$menu"
[ "$rc" = 1 ] || fail "the game with a launcher's reason did not exit 1"
grep -qx 'starcatch: no folder for the progress file' "$tmp/menu.err" || fail "$(cat "$tmp/menu.err")"

# A box's width, from xwininfo.
box_width() { xwininfo -id "$1" | sed -n 's/^ *Width: *//p'; }
# A replay that cannot be read, and one that is no recording, say so in the box too. A reason
# of 4,070 characters makes a box that fits the screen, and its escape bytes are shown.
printf 'starcatch-replay 1.0.0\n1 Nokey down\nend 2\n' >"$tmp/bad.keys"
long="$(printf 'a\033[31mb %.0s' $(seq 407))"
bad_start() {
  start_game "$@" 2>"$tmp/bad.err" &
  bad=$!
  pids+=("$bad")
  box=$(another_window "") || fail "no message box for ${1:0:40}: $(head -c 300 "$tmp/bad.err")"
  [ "$(box_width "$box")" -lt 1920 ] || fail "a box wider than the screen: $(box_width "$box") px"
  press_ok "$box"
  ended "$bad"
  [ "$rc" = 1 ] || fail "$* did not exit 1 after its box"
  grep -q $'\033' "$tmp/bad.err" && fail "an escape byte reached the terminal"
  grep -q '^starcatch: \(cannot read\|.*bad.keys: line 2\|a\\x1B\[31mb\)' "$tmp/bad.err" ||
    fail "no reason on standard error: $(head -c 300 "$tmp/bad.err")"
}
bad_start --replay "$tmp/missing.keys"
bad_start --replay "$tmp/bad.keys"
bad_start --startup-error "$long"

# SIGTERM and SIGINT end a copy that shows a box, box and all, with exit 1.
for sig in TERM INT; do
  start_as=sigint start_game --startup-error "to be ended by SIG$sig" 2>/dev/null &
  boxed=$!
  pids+=("$boxed")
  box=$(another_window "") || fail "no message box to end by SIG$sig"
  kill -"$sig" "$boxed"
  ended "$boxed"
  [ "$rc" = 1 ] || fail "SIG$sig did not end a copy showing a box with exit 1 (exit $rc)"
  for _ in $(seq 100); do
    xwininfo -root -tree | grep -q "^ *$(printf '0x%x' "$box") " || break
    sleep 0.1
  done
  xwininfo -root -tree | grep -q "^ *$(printf '0x%x' "$box") " && fail "SIG$sig left the box on the screen"
done
echo "startup test passed"
