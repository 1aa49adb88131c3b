#!/usr/bin/env bash
# The Windows packages: the zip holds exactly the committed list; the installer installs
# silently (/S) into Program Files with its Start-menu shortcut and installed-apps entry, the
# installed runner plays in the shortcut's folder (%APPDATA%\Starcatch), and the uninstaller
# removes all of it silently but the player's progress.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
command -v unzip >/dev/null || { echo "SKIP: unzip is not installed"; exit 77; }
zip=$(echo "$win"/starcatch-*-windows-x64.zip)
setup=$(echo "$win"/starcatch-*-setup-x64.exe)
[ -f "$zip" ] && [ -f "$setup" ] || fail "the packages are missing in $win"
echo "zip $(stat -c %s "$zip") bytes, installer $(stat -c %s "$setup") bytes"

top=$(basename "$zip" .zip)
diff -u "$here/zip-contents.txt" <(unzip -Z1 "$zip" | grep -v '/$' | sed "s|^$top/||" | LC_ALL=C sort) ||
  fail "the zip's contents differ from tests/windows/zip-contents.txt"

c=$WINEPREFIX/drive_c
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Starcatch'
installed="$c/Program Files/Starcatch"
appdata=$(wine cmd /c echo %APPDATA% | tr -d '\r')
progress=$(winepath -u "$appdata\\Starcatch")
shortcut() { find "$c/users" "$c/ProgramData" -name 'Starcatch.lnk' 2>/dev/null; }
rm -rf "$progress"

wine "$setup" /S
[ -x "$installed/Starcatch.exe" ] || fail "nothing was installed in $installed"
[ -f "$installed/font/ipag.ttf" ] && [ -f "$installed/data/title.bmp" ] || fail "the face or the pictures were not installed"
[ -n "$(shortcut)" ] || fail "no Start-menu shortcut"
entry=$(wine reg query "$key" | tr -d '\r')
for want in DisplayName DisplayVersion DisplayIcon EstimatedSize UninstallString; do
  grep -q "$want" <<<"$entry" || fail "the installed-apps entry has no $want: $entry"
done
grep -q 'DisplayVersion.*1\.' <<<"$entry" || fail "the installed-apps entry names no version"
[ -d "$progress" ] || fail "the installer made no $progress for the progress"

# The shortcut's folder, as the game is started from it.
printf '10 F2 down\n12 F2 up\n' >"$progress/keys.txt"
(cd "$progress" && wine "$installed/starcatch-headless.exe" --frames 60 --keys keys.txt)
grep -q PlayMaxStage "$progress/Starcatch.ini" || fail "the installed runner kept no progress in $progress"
cp "$progress/Starcatch.ini" "$progress/kept.ini"

# The uninstaller runs on as a copy of itself in a temporary folder: wait for its work.
wine "$installed/Uninstall.exe" /S
for _ in $(seq 300); do
  [ ! -e "$installed" ] && [ -z "$(shortcut)" ] && ! wine reg query "$key" >/dev/null 2>&1 && break
  sleep 0.2
done
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | head -n 5)"
[ -z "$(shortcut)" ] || fail "the uninstaller left the shortcut: $(shortcut)"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstaller left the installed-apps entry"; fi
cmp -s "$progress/Starcatch.ini" "$progress/kept.ini" || fail "the uninstaller did not keep the progress"
echo "installed, played, uninstalled; the progress stays"
