#!/usr/bin/env bash
# The real game under Xvfb with openbox on screens of several kinds: the first Alt+Plus straight
# after a start gives a centred 2x window; Alt+Minus and Alt+Plus by their meaning on German and
# French layouts; a usable area that shrinks under the game (a panel) steps the window down,
# centred on what is left, and back up when it grows, with the chosen scale kept in the file;
# on 1366 x 768 the full screen fits by aspect, and a saved Scale=4 stays saved there; the first
# window on a 4K screen is 3x.
# Usage: any_screen_test.sh GAME. Exits 77 (skipped) where no X server or setxkbmap is there.
set -euo pipefail
game=$(realpath "$1")
command -v setxkbmap >/dev/null || { echo "SKIP: setxkbmap is not installed"; exit 77; }
source "$(dirname "$0")/xsession.sh"

mkdir -m 0700 "$tmp/run" "$tmp/home" "$tmp/cwd"
settings="$tmp/home/.config/starcatch/settings.ini"
margin() {
  printf '<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc"><margins><top>%s</top><bottom>0</bottom><left>0</left><right>0</right></margins></openbox_config>\n' "$1" >"$tmp/openbox.xml"
}
# start [VAR=VALUE ...]: the game, with the user's own variables if given.
start() {
  (cd "$tmp/cwd" && exec env -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" \
    "$@" "$game" >"$tmp/game.log" 2>&1) &
  game_pid=$!
  pids+=($game_pid)
}
stop() {
  kill -TERM "$game_pid"
  wait "$game_pid" || fail "SIGTERM did not end the game cleanly: $(cat "$tmp/game.log")"
}
# Waits for the settings file to hold a line.
wait_setting() {
  for _ in $(seq 40); do
    grep -qx "$1" "$settings" 2>/dev/null && return 0
    sleep 0.25
  done
  fail "$2: $(cat "$settings" 2>/dev/null)"
}
layout() {
  for _ in $(seq 40); do
    setxkbmap "$1" 2>/dev/null || true
    setxkbmap -query | grep -q "^layout: *$1\$" && return 0
    sleep 0.25
  done
  fail "setxkbmap $1 did not take"
}

margin 0
start_x 1920x1080
start
wait_geometry "640,300 640x480 " "the first window on 1080p is not 1x, centred"
press alt+plus
wait_geometry "320,60 1280x960 " "the first Alt+Plus after the start"

wait_setting Scale=2 "the chosen scale was not kept"
stop

# By meaning: German minus and plus sit elsewhere, French minus is on the 6 key. Each start
# comes up at the kept 2x.
for lay in de fr us; do
  layout "$lay"
  start
  wait_geometry "320,60 1280x960 " "the kept scale at a start with a $lay layout"
  press alt+minus
  wait_geometry "640,300 640x480 " "Alt+Minus on a $lay layout"
  press alt+plus
  wait_geometry "320,60 1280x960 " "Alt+Plus on a $lay layout"
  [ "$lay" = us ] || stop
done
press KP_Subtract
press alt+KP_Subtract
wait_geometry "640,300 640x480 " "Alt and the keypad's minus"
press alt+KP_Add
wait_geometry "320,60 1280x960 " "Alt and the keypad's plus"
wait_setting Scale=2 "the chosen scale was not kept"

# A panel of 200 rows comes: 2x no longer fits, 1x is centred on what is left; it goes, 2x is back.
margin 200
openbox --reconfigure
wait_geometry "640,400 640x480 " "the window did not step down on a smaller usable area"
grep -qx Scale=2 "$settings" || fail "the smaller area rewrote the chosen scale"
margin 0
openbox --reconfigure
wait_geometry "320,60 1280x960 " "the window did not come back to the chosen scale"
stop

# The user's SDL variables: SDL's own renderer for the window's surface still shows the sharp
# 2x picture, centred; a scale quality the game does not use is named on standard error.
start SDL_FRAMEBUFFER_ACCELERATION=1 SDL_RENDER_SCALE_QUALITY=linear
wait_geometry "320,60 1280x960 " "the 2x window with SDL_FRAMEBUFFER_ACCELERATION=1"
game_window() { timeout 10 xdotool search --sync --onlyvisible --class Starcatch | tail -n 1; }
until_passes "the 2x picture through SDL's renderer" check_picture "$(game_window)" 1280 960 0 0 1280 960 2
grep -q 'SDL_RENDER_SCALE_QUALITY is not used' "$tmp/game.log" || fail "no line for SDL_RENDER_SCALE_QUALITY: $(cat "$tmp/game.log")"
stop

# A smaller screen: a saved 4x full screen fits by aspect (1024 x 768 in the middle); the
# window is 1x, centred; Scale=4 stays in the file.
stop_x
printf '[Display]\nScale=4\nFullscreen=1\n' >"$settings"
start_x 1366x768
start
until_passes "the aspect fit on 1366 x 768" check_picture root 1366 768 171 0 1195 768 1
press F11
wait_geometry "363,144 640x480 " "the window on 1366 x 768"
wait_setting Fullscreen=0 "the window was not kept"
grep -qx Scale=4 "$settings" || fail "the smaller screen rewrote the chosen scale"
stop

# A first start on a 4K screen, nothing saved: 3x (three quarters of the screen), centred.
stop_x
rm "$settings"
start_x 3840x2160
start
wait_geometry "960,360 1920x1440 " "the first window on 4K"
stop
echo "any-screen test passed"
