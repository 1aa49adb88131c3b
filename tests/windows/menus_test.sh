#!/usr/bin/env bash
# The pause menu of Starcatch.exe from a folder named beyond ASCII (C:\ゲーム\Starcatch), under
# Wine, Xvfb and openbox, driven by keys: the window scale changes the window at once and is
# saved in %APPDATA%\Starcatch\settings.ini; Right moved to D in the middle of a game, which
# then replays to the window's frames; Recordings: the newest plays in a window of its own
# (the program started again from that folder), Esc ends it and the menu is back.
# Usage: menus_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
headless="$build/starcatch-headless"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
source "$here/../display/xsession.sh"
source "$here/../display/menu.sh"
export WINEPREFIX="$build/wine-prefix-menus"
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; cleanup' EXIT
shots=${STARCATCH_MENU_SHOTS:-}
loose_focus=1 # Wine's focus is not always the window xdotool found

start_x
own_prefix
replays="$roaming/Starcatch/replays"
settings="$roaming/Starcatch/settings.ini"
rm -rf "$roaming/Starcatch"
dir="$WINEPREFIX/drive_c/ゲーム/Starcatch"
rm -rf "$WINEPREFIX/drive_c/ゲーム"
mkdir -p "$dir"
cp "$win/Starcatch.exe" "$dir/"
cp -r "$win/data" "$win/font" "$dir/"
exe='C:\ゲーム\Starcatch\Starcatch.exe'

start_game() { # LOG CRCS
  log=$1
  crcs=$2
  (cd "$dir" && STARCATCH_FRAME_CRCS="$crcs" STARCATCH_PAUSE_LOG=1 exec wine "$exe" >"$log" 2>&1) &
  gpid=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Starcatch$' | tail -n 1) ||
    fail "no game window: $(cat "$log")"
  wait_frames 10
}

# A game: the scale changed, then Right moved to D in the middle of it.
start_game "$tmp/play.log" "$tmp/play.crc"
key F2
wait_frames 200
pause_menu
menu Down '^Paused: Options$' "Down did not go to Options"
menu Return '^Options: ' "Enter did not open Options"
to_row '^Options: Window scale = '
scale=$(value)
if [ "$scale" -gt 1 ]; then other=$((scale - 1)) step=Left; else other=2 step=Right; fi
menu "$step" "^Options: Window scale = $other\$" "$step did not change the scale"
wait_size "$((640 * other))x$((480 * other))" "the window did not take scale $other at once"
wait_setting "^Scale *= *$other\$" "scale $other was not saved"
shot windows-options
bind_right_to_d
resume
xdotool keydown d
wait_frames 20
xdotool keyup d
quit_by_menu
one_recording
runner_crcs "$rec" >"$tmp/want.crc"
tr -d '\r' <"$tmp/play.crc" >"$tmp/played.crc"
[ "$(wc -l <"$tmp/want.crc")" -gt 200 ] || fail "a short recording: $(wc -l <"$tmp/want.crc") frames"
cmp -s "$tmp/want.crc" "$tmp/played.crc" ||
  fail "the game whose keys changed replays otherwise: $(diff "$tmp/want.crc" "$tmp/played.crc" | head -5)"

# Recordings: the newest plays from C:\ゲーム in a window of its own; Esc ends it.
start_game "$tmp/recordings.log" "$tmp/recordings.crc"
pause_menu
to_row '^Paused: Recordings$'
menu Return '^Recordings: ' "Enter did not open Recordings"
row | grep -qE '^Recordings: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2} = stage 1' ||
  fail "the newest recording is not the game just played: $(row)"
shot windows-recordings
key Return
replay_win=""
for _ in $(seq 1200); do
  replay_win=$(windows | grep -vx "$win" | tail -n 1) && [ -n "$replay_win" ] && break
  sleep 0.1
done
[ -n "$replay_win" ] || fail "no window of the recording: $(cat "$log")"
[ -n "$(replay_pids)" ] || fail "the recording's window is no program started with --replay"
# It plays: its picture moves. (Its frame log stays the menu's: Windows does not let a
# second program replace a file the first holds open.)
first=""
for _ in $(seq 1200); do
  import -window "$replay_win" "$tmp/replay.png" 2>/dev/null || { sleep 0.1; continue; }
  now=$(md5sum <"$tmp/replay.png")
  [ -z "$first" ] && first=$now
  [ "$now" != "$first" ] && break
  sleep 0.1
done
[ -n "$first" ] && [ "$now" != "$first" ] || fail "the recording's window shows nothing moving"
xdotool windowactivate --sync "$replay_win" 2>/dev/null || xdotool windowfocus --sync "$replay_win" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 1200); do
  windows | grep -qx "$replay_win" || break
  sleep 0.1
done
windows | grep -qx "$replay_win" && fail "Esc did not end the recording"
wait_replay_ended
[ "$(count 'going on')" = 0 ] || fail "the game went on after the recording: $(cat "$log")"
menu Escape '^Paused: Recordings$' "Esc after the recording did not go back to the top"
resume
quit_by_menu
[ "$(recordings)" = "$rec" ] || fail "the recording played was recorded again: $(recordings)"
echo "the pause menu of Starcatch.exe from C:\\ゲーム changed, saved and played"
