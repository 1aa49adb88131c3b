#!/usr/bin/env bash
# The real game under Xvfb at 1920 x 1080 with a window manager: F11 fills the screen with the
# 2x picture, centred, black bars around it; F11 again gives the 640 x 480 window back; Alt+Plus
# gives a 1280 x 960 window, centred; the choice is kept in the settings file.
# Usage: fullscreen_test.sh GAME. Exits 77 (skipped) where no X server can be started.
set -euo pipefail
game=$(realpath "$1")
source "$(dirname "$0")/xsession.sh"
start_x

mkdir -m 0700 "$tmp/run" "$tmp/home" "$tmp/cwd"
start() {
  (cd "$tmp/cwd" && exec env -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" \
    "$game" >"$tmp/game.log" 2>&1) &
  game_pid=$!
  pids+=($game_pid)
}
start

wait_geometry "640,300 640x480 " "the window at start"
press F11
# Black bars all round the sharp 2x picture.
until_passes "the full-screen picture" check_picture root 1920 1080 320 60 1600 1020 2
press F11
wait_geometry "640,300 640x480 " "F11 again did not give the window back"
press alt+plus
wait_geometry "320,60 1280x960 " "Alt+Plus did not give a centred 1280 x 960 window"
for _ in $(seq 40); do
  grep -qx 'Scale=2' "$tmp/home/.config/starcatch/settings.ini" 2>/dev/null && break
  sleep 0.25
done
grep -qx 'Scale=2' "$tmp/home/.config/starcatch/settings.ini" || fail "the scale was not kept"
grep -qx 'Fullscreen=0' "$tmp/home/.config/starcatch/settings.ini" || fail "the full screen state was not kept"
[ ! -e "$tmp/cwd/Starcatch.ini" ] || grep -q PlayMaxStage "$tmp/cwd/Starcatch.ini" || fail "display settings in the progress file"
! grep -q Display "$tmp/cwd/Starcatch.ini" || fail "display settings in the progress file"
# The next start comes up at the kept size.
kill -TERM "$game_pid"
wait "$game_pid" || fail "SIGTERM did not end the game cleanly"
start
wait_geometry "320,60 1280x960 " "the kept scale was not used at the next start"
echo "full-screen test passed"
