#!/usr/bin/env bash
# start: makes the Wine prefix once (kept in the build tree) and starts a persistent wineserver
# for the Windows tests; stop: ends it and waits until no Wine process of the prefix is left.
# Usage: wine_server.sh start|stop BUILD_DIR
set -euo pipefail
build=$2
. "$(dirname "$0")/wine.sh"
case $1 in
start)
  # Every Wine process that stays up (the server, Wine's services, its desktop) is started
  # here with nothing of the tests' output: one holding it open would keep a test from ending.
  if [ ! -e "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
  fi
  wineserver -p </dev/null >/dev/null 2>&1
  wineboot </dev/null >/dev/null 2>&1
  wine explorer /desktop=shell,640x480 cmd /c exit </dev/null >/dev/null 2>&1 || true
  ;;
stop)
  wineserver -k 2>/dev/null || true
  wineserver -w
  ;;
esac
