#!/usr/bin/env bash
# Starcatch.exe from folders named beyond ASCII (C:\ゲーム\Starcatch, C:\Café\Starcatch), as
# players unpack the zip, under Wine, Xvfb and openbox: the window starts and plays, the new
# Starcatch.ini is written there with CR LF, the game is recorded and Starcatch.exe --replay
# "C:\ゲーム\リプレイ.keys" shows the recorded frames; starcatch-headless.exe reads --keys and
# writes --trace and --dump of such names. Then what the player sees when things fail: a
# read-only Starcatch.ini and a replays folder that cannot be made each give one box (the
# game going on); --help and --version answer in the console they were started from; a
# missing font and picture stop the start with a box in Windows' words.
# Usage: players_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
source "$here/../display/xsession.sh"
export WINEPREFIX="$build/wine-prefix-players"
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; cleanup' EXIT

start_x
own_prefix
replays="$roaming/Starcatch/replays"

# The game's visible top-level windows: the 640 x 480 field, and any other is a message box.
boxes() {
  local w g
  for w in $(windows); do
    g=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue # gone meanwhile
    grep -qx 'WIDTH=640' <<<"$g" || echo "$w"
  done
}
seen() { # what the windows of the game are, for a failure's message
  local w
  for w in $(windows); do
    echo "$w $(xdotool getwindowgeometry "$w" 2>&1 | tr '\n' ' ')"
  done
}
frames() { [ -e "$1" ] && wc -l <"$1" || echo 0; }
# GAME_PID CRCS N: until the game has presented N frames (or ended).
wait_frames() {
  for _ in $(seq 600); do
    [ "$(frames "$2")" -ge "$3" ] && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# GAME_PID: a box of the game's, dismissed with Enter; fails where none comes.
dismiss_box() {
  local b=""
  for _ in $(seq 600); do
    b=$(boxes | head -n 1)
    [ -n "$b" ] && break
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$b" ] || return 1
  xdotool windowactivate --sync "$b" 2>/dev/null || xdotool windowfocus --sync "$b" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 100); do
    boxes | grep -qx "$b" || return 0
    sleep 0.1
  done
  return 1
}
crcs() { # TRACE: the CRC of every frame presented
  python3 -c 'import json,sys
for l in open(sys.argv[1]):
    c = json.loads(l)["crc"]
    if c: print(c)' "$1"
}
install_to() { # DIR: the unpacked zip's programs, pictures and font
  mkdir -p "$1"
  cp "$win/Starcatch.exe" "$win/starcatch-headless.exe" "$1/"
  cp -r "$win/data" "$win/font" "$1/"
}

for folder in ゲーム Café; do
  dir="$WINEPREFIX/drive_c/$folder/Starcatch"
  rm -rf "$WINEPREFIX/drive_c/$folder" "$replays"
  install_to "$dir"
  # Started as Explorer starts it: in its own folder, by its full name.
  (cd "$dir" && STARCATCH_FRAME_CRCS="$tmp/play.crc" exec wine "C:\\$folder\\Starcatch\\Starcatch.exe" \
    >"$tmp/game.log" 2>&1) &
  game=$!
  wait_frames "$game" "$tmp/play.crc" 30 || fail "$folder: the game shows no frames: $(cat "$tmp/game.log")"
  [ -z "$(boxes)" ] || fail "$folder: a message box at the start: $(cat "$tmp/game.log")"
  [ "$(cat "$dir/Starcatch.ini" 2>/dev/null)" = "$(printf '[Info]\r\nPlayMaxStage=0\r')" ] ||
    fail "$folder: Starcatch.ini is not the new file with CR LF: $(od -c "$dir/Starcatch.ini" 2>&1 | head -3)"
  w=$(windows | head -n 1)
  xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
  xdotool key F2
  n=$(frames "$tmp/play.crc")
  wait_frames "$game" "$tmp/play.crc" $((n + 90)) || fail "$folder: the game stopped after F2"
  end_game "$game" || fail "$folder: the game ended with $?: $(cat "$tmp/game.log")"
  rec=$(find "$replays" -maxdepth 1 -name '20*.keys')
  [ -n "$rec" ] && [ "$(echo "$rec" | wc -l)" = 1 ] || fail "$folder: not one recording: $(ls -A "$replays" 2>&1)"
  cp "$rec" "$WINEPREFIX/drive_c/$folder/リプレイ.keys"
  (cd "$tmp" && "$build/starcatch-headless" --keys "$rec" --trace want.jsonl) || fail "the runner refused $rec"
  crcs "$tmp/want.jsonl" >"$tmp/want.crc"

  (cd "$dir" && STARCATCH_FRAME_CRCS="$tmp/replay.crc" exec wine "C:\\$folder\\Starcatch\\Starcatch.exe" \
    --replay "C:\\$folder\\リプレイ.keys" >"$tmp/replay.log" 2>&1) &
  game=$!
  for _ in $(seq 1200); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && fail "$folder: the replay did not end"
  status=0
  wait "$game" || status=$?
  [ "$status" = 0 ] || fail "$folder: the replay ended with $status: $(cat "$tmp/replay.log")"
  tr -d '\r' <"$tmp/replay.crc" >"$tmp/replayed.crc"
  cmp -s "$tmp/want.crc" "$tmp/replayed.crc" || fail "$folder: the window's replay shows other frames"

  (cd "$dir" && wine starcatch-headless.exe --keys "C:\\$folder\\リプレイ.keys" \
    --trace "C:\\$folder\\トレース.jsonl" --dump "C:\\$folder\\画面" --dump-every 100 2>"$tmp/runner.log") ||
    fail "$folder: starcatch-headless.exe: $(cat "$tmp/runner.log")"
  cmp -s "$tmp/want.jsonl" "$WINEPREFIX/drive_c/$folder/トレース.jsonl" ||
    fail "$folder: starcatch-headless.exe traced the replay otherwise"
  [ -s "$WINEPREFIX/drive_c/$folder/画面/frame-00100.png" ] || fail "$folder: no dump"
  rm -f "$tmp/play.crc" "$tmp/replay.crc"
done

# A read-only Starcatch.ini and a file where the replays folder goes: one box each, then the
# game plays on, asking no more.
dir="$WINEPREFIX/drive_c/ゲーム/Starcatch"
printf '[Info]\r\nPlayMaxStage=-1\r\n' >"$dir/Starcatch.ini"
chmod a-w "$dir/Starcatch.ini"
rm -rf "$roaming/Starcatch"
mkdir -p "$roaming/Starcatch"
: >"$replays"
(cd "$dir" && STARCATCH_FRAME_CRCS="$tmp/play.crc" exec wine "C:\\ゲーム\\Starcatch\\Starcatch.exe" \
  >"$tmp/game.log" 2>&1) &
game=$!
dismiss_box "$game" || fail "no box for the recording that cannot be made: $(cat "$tmp/game.log")"
dismiss_box "$game" || fail "no box for the progress that cannot be saved: $(cat "$tmp/game.log")"
n=$(frames "$tmp/play.crc")
wait_frames "$game" "$tmp/play.crc" $((n + 60)) || fail "the game stopped after its boxes"
[ -z "$(boxes)" ] || fail "another box: $(seen); $(cat "$tmp/game.log")"
end_game "$game" || fail "the game ended with $?: $(cat "$tmp/game.log")"
grep -qF 'progress is not saved: C:\ゲーム\Starcatch\Starcatch.ini: ' "$tmp/game.log" ||
  fail "the message does not name the file as Windows does: $(cat "$tmp/game.log")"
[ "$(grep -c 'progress is not saved' "$tmp/game.log")" = 1 ] || fail "told more than once: $(cat "$tmp/game.log")"
grep -q 'games are not recorded' "$tmp/game.log" || fail "no word of the recording: $(cat "$tmp/game.log")"
chmod u+w "$dir/Starcatch.ini"
rm -rf "$roaming/Starcatch"

# --help and --version as a command prompt starts the program: in that console.
for option in --help --version; do
  out=$(wine "$win/console_launch.exe" "C:\\ゲーム\\Starcatch\\Starcatch.exe" "$option" </dev/null 2>&1) ||
    fail "Starcatch.exe $option from a console: $out"
  want=$(wine "$win/Starcatch.exe" "$option" </dev/null | tr -d '\r' | head -n 1)
  grep -qF "${want:0:30}" <<<"$out" || fail "Starcatch.exe $option printed nothing in its console: $out"
done

# Without its font and a picture the game does not start: a box says so in Windows' words and
# paths, and it ends with 1.
rm -r "$dir/font" "$dir/data/ball.bmp"
(cd "$dir" && exec wine "C:\\ゲーム\\Starcatch\\Starcatch.exe" >"$tmp/game.log" 2>&1) &
game=$!
dismiss_box "$game" || fail "no box for the missing font: $(cat "$tmp/game.log")"
status=0
wait "$game" || status=$?
[ "$status" = 1 ] || fail "without its font the game ended with $status"
grep -qF 'the font file C:\ゲーム\Starcatch\font\' "$tmp/game.log" ||
  fail "the font's message: $(cat "$tmp/game.log")"
grep -qxF '  C:\ゲーム\Starcatch\data\ball.bmp: not found' "$tmp/game.log" ||
  fail "the picture's message: $(cat "$tmp/game.log")"
grep -q apt "$tmp/game.log" && fail "a Debian command told to a Windows player: $(cat "$tmp/game.log")"
echo "Starcatch.exe played, saved, recorded and replayed from folders named beyond ASCII; its failures were shown"
