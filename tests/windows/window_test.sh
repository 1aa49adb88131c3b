#!/usr/bin/env bash
# Starcatch.exe's window under Wine, Xvfb and openbox: 640 x 480 at the centre of the screen,
# without a frame; after F2 it shows the runner's frame pixel for pixel (the frozen field of
# the first failure, which does not depend on when F2 came); a second copy finds the window by
# its class "Starcatch", restores it from minimised and exits 0; Esc twice ends the game with 0.
# Raising a window of another process cannot be observed under Wine with openbox, so the
# restore stands for it. Usage: window_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
source "$here/../display/xsession.sh"
# A prefix of its own: Wine's desktop process belongs to the X server of the first window.
export WINEPREFIX="$build/wine-prefix-window"
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; cleanup' EXIT

mkdir -p "$tmp/cwd" "$tmp/hl" "$tmp/dump"
printf '10 F2 down\n12 F2 up\n' >"$tmp/hl/keys.txt"
(cd "$tmp/hl" && "$build/starcatch-headless" --frames 600 --keys keys.txt --dump "$tmp/dump" \
  --dump-every 600) || fail "the runner"
convert "$tmp/dump/frame-00600.png" -depth 8 "rgb:$tmp/want.rgb"

start_x
# Wine's lasting processes get none of the test's output (held open, it would keep the test
# from ending); the trap ends them.
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
fi
wineserver -p </dev/null >/dev/null 2>&1
wineboot </dev/null >/dev/null 2>&1
(cd "$tmp/cwd" && exec wine "$win/Starcatch.exe" >"$tmp/game.log" 2>&1) &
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
for _ in $(seq 10); do
  kill -0 "$game" 2>/dev/null || break
  xdotool key Escape
  for _ in $(seq 20); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
done
status=0
wait "$game" || status=$?
[ "$status" = 0 ] || fail "the game ended with $status: $(cat "$tmp/game.log")"
echo "window test under Wine passed"
