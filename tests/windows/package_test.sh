#!/usr/bin/env bash
# The Windows packages. The zip holds exactly the committed list, its texts with CRLF line
# ends and portable.txt. The installer, silent (/S), installs for the user alone: into
# %LOCALAPPDATA%\Programs\Starcatch, its installed-apps entry in HKCU with every value Windows
# shows, its Start-menu shortcut straight in the user's Programs; the installed runner plays in
# the shortcut's folder (%APPDATA%\Starcatch), and the entry's QuietUninstallString removes
# all of it but the player's progress. With /AllUsers (Wine's user is an administrator) it
# installs into Program Files with the entry in HKLM. The setup program has its version.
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
version=$(basename "$zip" | sed 's/^starcatch-\(.*\)-windows-x64\.zip$/\1/')

top=$(basename "$zip" .zip)
diff -u "$here/zip-contents.txt" <(unzip -Z1 "$zip" | grep -v '/$' | sed "s|^$top/||" | LC_ALL=C sort) ||
  fail "the zip's contents differ from tests/windows/zip-contents.txt"
for text in $(unzip -Z1 "$zip" | grep '\.txt$'); do
  unzip -p "$zip" "$text" | python3 -c 'import sys
d = sys.stdin.buffer.read()
sys.exit(not d.endswith(b"\r\n") or d.count(b"\n") != d.count(b"\r\n"))' ||
    fail "$text has other line ends than CRLF"
done
unzip -p "$zip" "$top/README.txt" | grep -q "^Starcatch $version for Windows" || fail "README.txt is not the players' one"

# The setup program's version resource (UTF-16 strings) and manifest, and one publisher in it
# and the game's.
python3 - "$setup" "$version" "$win/Starcatch.exe" <<'PY' || fail "the setup program's version or manifest"
import sys
setup, version, game = sys.argv[1:]
data = open(setup, 'rb').read()
for text in ('VS_VERSION_INFO', 'FileDescription', 'Starcatch setup', 'The Starcatch developers', version):
    if text.encode('utf-16-le') not in data:
        sys.exit(f'no {text}')
if 'The Starcatch developers'.encode('utf-16-le') not in open(game, 'rb').read():
    sys.exit('another publisher in Starcatch.exe')
# No administrator rights asked: its manifest runs it as the user who starts it.
if b'requestedExecutionLevel level="asInvoker"' not in data:
    sys.exit('the setup program asks for elevation')
PY

c=$WINEPREFIX/drive_c
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Starcatch'
win_env() { wine cmd /c echo "%$1%" | tr -d '\r'; }
appdata=$(win_env APPDATA)
progress=$(winepath -u "$appdata\\Starcatch")
shortcut() { find "$c/users" "$c/ProgramData" -name 'Starcatch.lnk' 2>/dev/null || true; }
value() { # ROOT NAME: the entry's value NAME as "TYPE VALUE"
  wine reg query "$1\\$key" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *\(REG_[A-Z_]*\) *\(.*\)$/\1 \2/p"
}
# A silent uninstall as Windows starts it: the entry's QuietUninstallString. The uninstaller
# runs on as a copy of itself in a temporary folder: wait for its work.
uninstall() { # ROOT FOLDER
  local quiet
  quiet=$(value "$1" QuietUninstallString | sed 's/^REG_SZ //')
  [[ "$quiet" =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "the QuietUninstallString in $1: $quiet"
  # shellcheck disable=SC2086 # the arguments, as Windows splits them
  wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]}
  for _ in $(seq 300); do
    [ ! -e "$2" ] && [ -z "$(shortcut)" ] && ! wine reg query "$1\\$key" >/dev/null 2>&1 && break
    sleep 0.2
  done
  [ ! -e "$2" ] || fail "the uninstaller left $(find "$2" | head -n 5)"
  [ -z "$(shortcut)" ] || fail "the uninstaller left the shortcut: $(shortcut)"
  if wine reg query "$1\\$key" >/dev/null 2>&1; then fail "the uninstaller left the entry in $1"; fi
}
rm -rf "$progress"

# For the user alone, the default.
wine "$setup" /S
dir=$(win_env LOCALAPPDATA)\\Programs\\Starcatch
installed=$(winepath -u "$dir")
[ -x "$installed/Starcatch.exe" ] || fail "nothing was installed in $installed"
[ -f "$installed/font/starcatch-gothic.ttf" ] && [ -f "$installed/data/title.bmp" ] ||
  fail "the face or the pictures were not installed"
[ ! -e "$installed/portable.txt" ] || fail "the installed game is portable"
[ ! -e "$c/Program Files/Starcatch" ] || fail "a per-user install wrote into Program Files"
if wine reg query "HKLM\\$key" >/dev/null 2>&1; then fail "a per-user install wrote into HKLM"; fi
[ "$(realpath "$(shortcut)")" = "$(realpath -m "$progress/../Microsoft/Windows/Start Menu/Programs/Starcatch.lnk")" ] ||
  fail "the shortcut is not straight in the user's Programs: $(shortcut)"
[ -z "$(find "$c/ProgramData/Microsoft/Windows/Start Menu" -iname '*starcatch*' 2>/dev/null)" ] ||
  fail "something of Starcatch is in the all-users Start menu"
want="DisplayName=REG_SZ Starcatch
DisplayVersion=REG_SZ $version
Publisher=REG_SZ The Starcatch developers
DisplayIcon=REG_SZ $dir\\Starcatch.exe
InstallLocation=REG_SZ $dir
UninstallString=REG_SZ \"$dir\\Uninstall.exe\"
QuietUninstallString=REG_SZ \"$dir\\Uninstall.exe\" /S
URLInfoAbout=REG_SZ $dir\\README.txt
HelpLink=REG_SZ $dir\\README.txt
NoModify=REG_DWORD 0x1
NoRepair=REG_DWORD 0x1"
while IFS='=' read -r name expected; do
  got=$(value HKCU "$name")
  [ "$got" = "$expected" ] || fail "the entry's $name is \"$got\", not \"$expected\""
done <<<"$want"
[[ "$(value HKCU EstimatedSize)" =~ ^REG_DWORD\ 0x[0-9a-f]+$ ]] || fail "the entry's EstimatedSize: $(value HKCU EstimatedSize)"
[ -d "$progress" ] || fail "the installer made no $progress for the progress"

# The shortcut's folder, as the game is started from it.
printf '10 F2 down\n12 F2 up\n' >"$progress/keys.txt"
(cd "$progress" && wine "$installed/starcatch-headless.exe" --frames 60 --keys keys.txt)
grep -q PlayMaxStage "$progress/Starcatch.ini" || fail "the installed runner kept no progress in $progress"
cp "$progress/Starcatch.ini" "$progress/kept.ini"
uninstall HKCU "$installed"
cmp -s "$progress/Starcatch.ini" "$progress/kept.ini" || fail "the uninstaller did not keep the progress"

# For everyone, an administrator's choice.
wine "$setup" /S /AllUsers
installed="$c/Program Files/Starcatch"
[ -x "$installed/Starcatch.exe" ] || fail "/AllUsers installed nothing in $installed"
[ "$(value HKLM InstallLocation)" = "REG_SZ C:\\Program Files\\Starcatch" ] ||
  fail "the all-users entry's InstallLocation: $(value HKLM InstallLocation)"
if wine reg query "HKCU\\$key" >/dev/null 2>&1; then fail "an all-users install wrote into HKCU"; fi
uninstall HKLM "$installed"
cmp -s "$progress/Starcatch.ini" "$progress/kept.ini" || fail "the uninstaller did not keep the progress"
echo "installed for the user and for everyone, played, uninstalled; the progress stays"
