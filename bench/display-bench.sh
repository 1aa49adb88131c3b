#!/usr/bin/env bash
# The running game's processor time on the title at 1x in a window, 2x full screen (1920 x 1080)
# and 4x full screen (3840 x 2160), each under its own Xvfb with openbox (the display tests'
# session), side by side in one table; the X server's share beside it. No GPU is used: Xvfb has
# none. Usage: bench/display-bench.sh GAME [SECONDS] (default 20 s a case, after 3 s to settle).
set -euo pipefail
game=$(realpath "$1")
seconds=${2:-20}
source "$(dirname "$0")/../tests/display/xsession.sh"
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }

run_case() {
  local name="$1" size="$2" scale="$3" full="$4" dir="$tmp/$1"
  mkdir -p -m 0700 "$dir/run" "$dir/home/.config/starcatch" "$dir/cwd"
  printf '[Display]\nScale=%s\nFullscreen=%s\n' "$scale" "$full" >"$dir/home/.config/starcatch/settings.ini"
  start_x "$size"
  local xvfb=${pids[0]}
  (cd "$dir/cwd" && exec env -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$dir/home" \
    XDG_RUNTIME_DIR="$dir/run" "$game" >"$dir/game.log" 2>&1) &
  local game_pid=$!
  pids+=($game_pid)
  sleep 3
  kill -0 "$game_pid" 2>/dev/null || fail "the game did not start: $(cat "$dir/game.log")"
  local g0 x0 g1 x1
  g0=$(cpu "$game_pid"); x0=$(cpu "$xvfb")
  sleep "$seconds"
  g1=$(cpu "$game_pid"); x1=$(cpu "$xvfb")
  stop_x
  awk -v n="$name" -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v t="$ticks" -v s="$seconds" \
    'BEGIN { printf "| %s | %.2f %% | %.2f %% |\n", n, 100 * g / t / s, 100 * x / t / s }'
}

echo "| Title | Game | X server |"
echo "|---|---|---|"
run_case "1x window (1920 x 1080 screen)" 1920x1080 1 0
run_case "2x full screen (1920 x 1080)" 1920x1080 2 1
run_case "4x full screen (3840 x 2160)" 3840x2160 4 1
