# Sourced by the Windows tests: the Windows build's directory and the Wine prefix in the
# desktop build's tree, shared by every test through one persistent wineserver (the
# wine_server fixture starts and stops it). Exits 77 (skipped) where Wine or the Windows build
# is missing. Needs $build, the desktop build's directory.
win="$build/windows"
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
command -v wine >/dev/null || { echo "SKIP: wine is not installed (apt install wine64)"; exit 77; }
[ -x "$win/starcatch-headless.exe" ] || { echo "SKIP: no Windows build in $win (scripts/windows.sh)"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
# The prefix a test with its own X server set in WINEPREFIX (Wine's desktop process belongs to
# the X server of the first window), made once, with a persistent wineserver, which the
# caller's trap ends; $roaming is its user's AppData\Roaming. Wine's lasting processes get none
# of the test's output (held open, it would keep the test from ending).
own_prefix() {
  if [ ! -e "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
  fi
  wineserver -p </dev/null >/dev/null 2>&1
  wineboot </dev/null >/dev/null 2>&1
  roaming=$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -path '*/AppData/Roaming' | head -n 1)
  [ -n "$roaming" ] || fail "the Wine prefix has no AppData/Roaming"
}
# The game's visible windows.
windows() { xdotool search --onlyvisible --name '^Starcatch$' 2>/dev/null || true; }
# GAME_PID: Esc to the title, Esc again to end, one press at a time; the game's exit code.
end_game() {
  local w
  for _ in $(seq 20); do
    kill -0 "$1" 2>/dev/null || break
    w=$(windows | head -n 1)
    [ -n "$w" ] && { xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w" 2>/dev/null || true; }
    xdotool key Escape
    for _ in $(seq 20); do
      kill -0 "$1" 2>/dev/null || break
      sleep 0.1
    done
  done
  kill -0 "$1" 2>/dev/null && fail "the game did not end"
  local status=0
  wait "$1" || status=$?
  return "$status"
}
