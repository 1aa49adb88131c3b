#!/usr/bin/env bash
# The real game under Wayland, in weston nested in a private Xvfb (weston's headless backend
# offers no seat, which SDL 2.26 does not survive): it runs its title (the progress file
# appears) and SIGTERM ends it with 0, the window's decoration library using fontconfig to the
# end. Usage: wayland_exit_test.sh GAME. Exits 77 (skipped) where weston or X cannot run.
set -euo pipefail
game=$(realpath "$1")
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
source "$(dirname "$0")/xsession.sh"
start_x 1280x1024

mkdir -m 0700 "$tmp/run" "$tmp/home" "$tmp/cwd"
export XDG_RUNTIME_DIR="$tmp/run"
weston --backend=x11-backend.so --socket=wayland-test --idle-time=0 --width=1024 --height=768 >"$tmp/weston.log" 2>&1 &
weston_pid=$!
pids+=($weston_pid)
for _ in $(seq 100); do
  [ -S "$tmp/run/wayland-test" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
[ -S "$tmp/run/wayland-test" ] || { echo "SKIP: weston could not start: $(tail -n 3 "$tmp/weston.log")"; exit 77; }

(cd "$tmp/cwd" && exec env -u DISPLAY -u SDL_VIDEODRIVER -u XDG_CONFIG_HOME WAYLAND_DISPLAY=wayland-test \
  HOME="$tmp/home" "$game" >"$tmp/game.log" 2>&1) &
game_pid=$!
pids+=($game_pid)
# The title's first frame writes the progress file's first value.
for _ in $(seq 150); do
  [ -e "$tmp/cwd/Starcatch.ini" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
[ -e "$tmp/cwd/Starcatch.ini" ] || fail "the game did not run under Wayland: $(cat "$tmp/game.log")"
kill -TERM "$game_pid"
rc=0
wait "$game_pid" || rc=$?
[ "$rc" = 0 ] || fail "exit $rc under Wayland: $(cat "$tmp/game.log")"
echo "Wayland exit test passed"
