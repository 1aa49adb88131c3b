#!/usr/bin/env bash
# The pause menu in the real window under Xvfb and openbox, driven by xdotool's keys as a
# player drives it: P opens it over the game; Options change the window at once (scale, full
# screen) and save each change in settings.ini (fit, pause on focus loss, recordings kept);
# pause on focus loss turned off keeps the game running behind another window; Keys: a key
# taken, one already bound refused until Esc keeps the old, the defaults restored; a game whose
# keys changed in the middle replays to the window's frames; Recordings: the newest chosen
# plays in a window of its own, Esc ends it and the menu is back. The game says each menu row
# it shows (STARCATCH_PAUSE_LOG), so every step waits for the row it leads to.
# With STARCATCH_MENU_SHOTS=DIR the window's picture of each menu screen is saved there.
# Usage: menus_test.sh GAME HEADLESS. Exits 77 (skipped) where no X server can start.
set -euo pipefail
game=$(realpath "$1")
headless=$(realpath "$2")
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/menu.sh"
command -v xmessage >/dev/null || { echo "SKIP: xmessage is not installed"; exit 77; }
shots=${STARCATCH_MENU_SHOTS:-}

mkdir -m 0700 "$tmp/run" "$tmp/home" "$tmp/cwd" "$tmp/data"
replays="$tmp/data/starcatch/replays"
settings="$tmp/home/.config/starcatch/settings.ini"
start_x 1920x1080

start_game() { # LOG CRCS [ARGS...]
  log=$1
  crcs=$2
  shift 2
  (cd "$tmp/cwd" && exec env -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$tmp/home" \
    XDG_RUNTIME_DIR="$tmp/run" XDG_DATA_HOME="$tmp/data" STARCATCH_FRAME_CRCS="$crcs" \
    STARCATCH_PAUSE_LOG=1 "$game" "$@" >"$log" 2>&1) &
  gpid=$!
  pids+=($gpid)
  win=$(timeout 20 xdotool search --sync --onlyvisible --class Starcatch | tail -n 1) ||
    fail "no game window: $(cat "$log")"
  focus
}
# The CRC of every frame the runner presents when it replays FILE.
# --- Options: each shown and saved at once.
start_game "$tmp/options.log" "$tmp/options.crc"
wait_frames 20
pause_menu
shot top
menu Down '^Paused: Options$' "Down did not go to Options"
menu Return '^Options: ' "Enter did not open Options"
shot options
to_row '^Options: Window scale = '
scale=$(value)
# Two sizes: the one chosen now, and one step to the other side of it.
if [ "$scale" -gt 1 ]; then other=$((scale - 1)) step=Left; else other=2 step=Right; fi
menu "$step" "^Options: Window scale = $other\$" "$step did not change the scale"
wait_size "$((640 * other))x$((480 * other))" "the window did not take scale $other at once"
wait_setting "^Scale *= *$other\$" "scale $other was not saved"
to_row '^Options: Full screen = '
full=$(value)
change Return "Enter on Full screen did nothing"
wait_size 1920x1080 "full screen did not fill the screen at once"
wait_setting '^Fullscreen *= *1$' "full screen was not saved"
key Return
wait_value "$full" "Enter again did not leave full screen"
wait_size "$((640 * other))x$((480 * other))" "leaving full screen did not give the window back"
wait_setting '^Fullscreen *= *0$' "leaving full screen was not saved"
to_row '^Options: Full screen fit = '
change Right "Right did not change the fit"
wait_setting "^Fit *= *$(value | tr -d ' ')\$" "the fit was not saved"
to_row '^Options: Pause on focus loss = '
change Right "Right did not change pause on focus loss"
wait_setting '^PauseOnFocusLoss *= *0$' "pause on focus loss off was not saved"
to_row '^Options: Recordings kept = '
change Left "Left did not change the recordings kept"
kept=$(value)
[ "$kept" -lt 20 ] || fail "Left did not lower the recordings kept: $kept"
wait_setting "^Keep *= *$kept\$" "the recordings kept were not saved"

# Keys: Start taken on S; Right refused the key Left has, then Esc keeps its own; the
# defaults back.
to_row '^Options: Keys$'
menu Return '^Keys: ' "Enter did not open Keys"
shot keys
to_row '^Keys: Start = '
menu Return '^Keys: Start = press a key' "Enter on Start does not wait for a key"
shot keys-waiting
menu s '^Keys: Start = S' "S was not taken for Start"
wait_setting '^Start *= *S( |$)' "Start on S was not saved"
to_row '^Keys: Right = '
right_keys=$(value)
menu Return '^Keys: Right = press a key' "Enter on Right does not wait for a key"
before=$(picture)
key Left
for _ in $(seq 100); do [ "$(picture)" != "$before" ] && break; sleep 0.1; done
[ "$(picture)" != "$before" ] || fail "a key bound to Left was not refused with a word"
shot keys-refused
row | grep -q '^Keys: Right = press a key' || fail "the refused key was taken: $(row)"
grep -qi '^Right *=' "$settings" && fail "the refused key was saved: $(cat "$settings")"
key Escape
wait_value "$right_keys" "Esc did not keep Right's keys"
to_row '^Keys: Restore the default keys$'
key Return
wait_setting ! '^Start *=' "the default keys were not restored"
menu Escape '^Options: Keys$' "Esc did not go back to Options"
menu Escape '^Paused: Options$' "Esc did not go back to the top"
resume

# With pause on focus loss off, the game runs on behind another window.
xmessage -geometry 300x100+0+0 "another window" >/dev/null 2>&1 &
pids+=($!)
other_win=$(timeout 10 xdotool search --sync --onlyvisible --class Xmessage | tail -n 1) || fail "no other window"
xdotool windowactivate --sync "$other_win" 2>/dev/null || true
wait_frames 30
[ "$(count 'paused in the background')" = 0 ] || fail "it paused in the background: $(cat "$log")"
quit_by_menu
[ "$(recordings)" = "" ] || fail "a start that stayed on the title left a recording"

# --- A game whose Right moves to D in the middle replays to the window's frames.
start_game "$tmp/play.log" "$tmp/play.crc"
wait_frames 10
key F2
wait_frames 200 # the burst and the stage's banner
pause_menu
menu Down '^Paused: Options$' "Down did not go to Options"
menu Return '^Options: ' "Enter did not open Options"
bind_right_to_d
resume
xdotool keydown d
wait_frames 20
xdotool keyup d
xdotool keydown Down
wait_frames 20
xdotool keyup Down
quit_by_menu
one_recording
runner_crcs "$rec" "$tmp/cwd" >"$tmp/want.crc"
[ "$(wc -l <"$tmp/want.crc")" -gt 240 ] || fail "a short replay: $(wc -l <"$tmp/want.crc") frames"
cmp -s "$tmp/want.crc" "$tmp/play.crc" ||
  fail "the replay of the game whose keys changed differs: $(diff "$tmp/want.crc" "$tmp/play.crc" | head -5)"

# --- Recordings: the newest plays in its own window; Esc ends it, and the menu is back.
start_game "$tmp/recordings.log" "$tmp/recordings.crc"
wait_frames 10
pause_menu
to_row '^Paused: Recordings$'
menu Return '^Recordings: ' "Enter did not open Recordings"
shot recordings
row | grep -qE '^Recordings: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2} = stage 1' ||
  fail "the newest recording is not the game just played: $(row)"
key Return
replay_win=""
for _ in $(seq 200); do
  replay_win=$(xdotool search --onlyvisible --class Starcatch 2>/dev/null | grep -vx "$win" | tail -n 1) && [ -n "$replay_win" ] && break
  sleep 0.1
done
[ -n "$replay_win" ] || fail "no window of the recording: $(cat "$log")"
[ -n "$(replay_pids)" ] || fail "the recording's window is no program started with --replay"
# The replay writes the frame log now: its frames are the recording's.
wait_frames 30
n=$(frames)
cmp -s <(head -n "$n" "$tmp/want.crc") <(head -n "$n" "$crcs") || fail "the recording plays other frames"
for _ in $(seq 100); do
  xdotool windowactivate --sync "$replay_win" 2>/dev/null || true
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$replay_win" ] && break
  sleep 0.1
done
xdotool key Escape
for _ in $(seq 200); do
  xdotool search --onlyvisible --class Starcatch 2>/dev/null | grep -qx "$replay_win" || break
  sleep 0.1
done
xdotool search --onlyvisible --class Starcatch 2>/dev/null | grep -qx "$replay_win" &&
  fail "Esc did not end the recording"
[ "$(frames)" -lt "$(wc -l <"$tmp/want.crc")" ] || fail "the recording played to its end"
wait_replay_ended
[ "$(count 'going on')" = 0 ] || fail "the game went on after the recording: $(cat "$log")"
menu Escape '^Paused: Recordings$' "Esc after the recording did not go back to the top"
resume
quit_by_menu
[ "$(recordings)" = "$rec" ] || fail "the recording played was recorded again: $(recordings)"
echo "menus test passed"
