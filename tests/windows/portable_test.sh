#!/usr/bin/env bash
# The zip's game, unzipped and started in its own folder as Explorer starts it, under Wine,
# Xvfb and openbox: with portable.txt beside it, the display settings it saves (Alt+Plus) and
# the recording of the game it plays are kept beside the program, and nothing is made in
# %APPDATA%. Usage: portable_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
command -v unzip >/dev/null || { echo "SKIP: unzip is not installed"; exit 77; }
source "$here/../display/xsession.sh"
# A prefix of its own: Wine's desktop process belongs to the X server of the first window.
export WINEPREFIX="$build/wine-prefix-portable"
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; cleanup' EXIT

zip=$(echo "$win"/starcatch-*-windows-x64.zip)
[ -f "$zip" ] || fail "no zip in $win"
mkdir -p "$tmp/stick" "$tmp/hl" "$tmp/dump"
unzip -q "$zip" -d "$tmp/stick"
game_dir=$(echo "$tmp/stick"/starcatch-*-windows-x64)
[ -f "$game_dir/portable.txt" ] || fail "the zip has no portable.txt"
# The frozen field of the first failure, which does not depend on when F2 came.
printf '10 F2 down\n12 F2 up\n' >"$tmp/hl/keys.txt"
(cd "$tmp/hl" && "$build/starcatch-headless" --frames 600 --keys keys.txt --dump "$tmp/dump" \
  --dump-every 600) || fail "the runner"
convert "$tmp/dump/frame-00600.png" -depth 8 "rgb:$tmp/want.rgb"

start_x
own_prefix
rm -rf "$roaming/Starcatch"

(cd "$game_dir" && exec wine ./Starcatch.exe >"$tmp/game.log" 2>&1) &
game=$!
w=$(timeout 30 xdotool search --sync --onlyvisible --name '^Starcatch$' | tail -n 1) ||
  fail "no game window: $(cat "$tmp/game.log")"
# The game stands still in the background: F2 only once the window has the focus.
for _ in $(seq 100); do
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ] && break
  xdotool windowactivate "$w" 2>/dev/null || xdotool windowfocus "$w" 2>/dev/null || true
  sleep 0.1
done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ] || fail "the game's window never had the focus"
xdotool key F2
same=0
for _ in $(seq 120); do
  sleep 1
  import -window "$w" "$tmp/got.png" 2>/dev/null || continue
  convert "$tmp/got.png" -depth 8 "rgb:$tmp/got.rgb"
  if cmp -s "$tmp/got.rgb" "$tmp/want.rgb"; then same=1; break; fi
done
[ "$same" = 1 ] || fail "the window never showed the runner's frozen field"

# A display setting the game saves at once.
xdotool key alt+equal
for _ in $(seq 100); do
  [ -f "$game_dir/settings.ini" ] && break
  sleep 0.1
done
tr -d '\r' <"$game_dir/settings.ini" 2>/dev/null | grep -qx 'Scale=2' ||
  fail "no settings beside the program: $(ls -A "$game_dir")"

end_game "$game" || fail "the game ended with $?: $(cat "$tmp/game.log")"
rec=$(find "$game_dir/replays" -maxdepth 1 -name '20*.keys' 2>/dev/null)
[ -n "$rec" ] && [ "$(echo "$rec" | wc -l)" = 1 ] || fail "not one recording beside the program"
[ ! -e "$roaming/Starcatch" ] || fail "the portable game wrote into %APPDATA%: $(ls -A "$roaming/Starcatch")"
echo "the portable game keeps its settings and recordings beside itself"
