#!/usr/bin/env bash
# The real game's window, as the X server shows it, holds exactly the frame the game drew:
# after the title, the burst, the banner and the stage, each sent to the window only where it
# changed, the frozen field of the first failure is compared pixel for pixel with the same
# frame from starcatch-headless (where it does not depend on when F2 was pressed). With a SCALE,
# the window is that whole scale (drawn by the kit's scaler) and must show the same frame with
# each pixel an exact SCALE x SCALE block.
# Usage: window_picture_test.sh GAME HEADLESS [SCALE]. Exits 77 (skipped) where no X server can
# start.
set -euo pipefail
game=$(realpath "$1")
headless=$(realpath "$2")
scale=${3:-1}
source "$(dirname "$0")/xsession.sh"

mkdir -m 0700 "$tmp/run" "$tmp/home" "$tmp/cwd" "$tmp/hl" "$tmp/dump"
printf '10 F2 down\n12 F2 up\n' >"$tmp/hl/keys.txt"
(cd "$tmp/hl" && "$headless" --frames 600 --keys keys.txt --dump "$tmp/dump" --dump-every 600) ||
  fail "the runner"
convert "$tmp/dump/frame-00600.png" -filter point -resize "$((scale * 100))%" -depth 8 "rgb:$tmp/want.rgb"
mkdir -p -m 0700 "$tmp/home/.config/starcatch"
printf '[Display]\nScale=%s\n' "$scale" >"$tmp/home/.config/starcatch/settings.ini"

start_x
(cd "$tmp/cwd" && exec env -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" \
  "$game" >"$tmp/game.log" 2>&1) &
pids+=($!)
w=$(timeout 10 xdotool search --sync --onlyvisible --class Starcatch | tail -n 1) || fail "no game window: $(cat "$tmp/game.log")"
xdotool windowactivate --sync "$w" 2>/dev/null || true
sleep 1
xdotool key --window "$w" F2
# The failure comes about nine seconds after F2; the field then stays as it is.
for try in $(seq 40); do
  sleep 1
  import -window "$w" "$tmp/got.png" 2>/dev/null || continue
  convert "$tmp/got.png" -depth 8 "rgb:$tmp/got.rgb"
  cmp -s "$tmp/got.rgb" "$tmp/want.rgb" && { echo "window picture test passed"; exit 0; }
done
python3 - "$tmp/got.rgb" "$tmp/want.rgb" "$scale" <<'PY' >&2 || true
import sys
got, want = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
print("sizes", len(got), len(want))
bad = [i // 3 for i in range(0, min(len(got), len(want)), 3) if got[i:i + 3] != want[i:i + 3]]
w = 640 * int(sys.argv[3])
print(len(bad), "pixels differ; first at", [(i % w, i // w) for i in bad[:5]])
PY
fail "the window never showed the frozen field as the runner draws it"
