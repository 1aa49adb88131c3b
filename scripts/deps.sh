#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages a path needs, when they are missing. Each mode lists
# exactly what its path needs on a bare system: play (the game, the runner and the launcher,
# also the README's install), package (the Debian package on this system), sbuild (the
# Debian package in a clean chroot), web (the browser build) and test
# (everything the test command builds and runs), windows (the Windows build, cross-built with
# mingw-w64 from Debian's SDL source package).
# Usage: scripts/deps.sh [play|test|package|sbuild|web|windows]
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libstb-dev libfontconfig-dev zlib1g-dev nlohmann-json3-dev fonts-ipafont-gothic)
case "${1:-play}" in
play) ;;
test)
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev libsdl2-gfx-dev libpixman-1-dev
    dpkg-dev debhelper lintian sbuild autopkgtest uidmap desktop-file-utils appstream xvfb openbox xdotool x11-xkb-utils x11-utils imagemagick weston
    emscripten python3-fonttools brotli chromium firefox-esr webkit2gtk-driver file mmdebstrap git clang-format
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev xz-utils nsis wine64 unzip)
  # Node (for the browser test's Playwright, Puppeteer and Selenium) may come from elsewhere;
  # Debian's otherwise.
  command -v node >/dev/null 2>&1 || packages+=(nodejs npm)
  ;;
package)
  # The source package's Build-Depends, on this system.
  packages+=(dpkg-dev debhelper pkgconf)
  ;;
sbuild)
  # The source package built and tested in a clean chroot: the chroot's tools only.
  packages=(dpkg-dev sbuild mmdebstrap uidmap autopkgtest)
  ;;
windows)
  # mingw-w64's posix thread model (std::mutex), its zlib, dpkg-source to unpack SDL's source
  # package, NSIS for the installer; the headers and the font are the desktop's, cut by
  # fontTools as for the web page.
  packages=(cmake g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev xz-utils nsis
    libstb-dev nlohmann-json3-dev fonts-ipafont-gothic python3 python3-fonttools)
  ;;
web)
  # Emscripten builds the page, fontTools cuts the face and brotli packs the files; the
  # headers, the font and cmake are the desktop's.
  packages=(cmake emscripten python3-fonttools brotli libstb-dev nlohmann-json3-dev
    fonts-ipafont-gothic)
  ;;
*)
  echo "usage: scripts/deps.sh [play|test|package|sbuild|web|windows]" >&2
  exit 2
  ;;
esac

# sbuild's and autopkgtest's unshare mode map the chroot's users onto the user's subordinate
# ids, which root (as CI runs) has none of by default: a free range is given.
subordinate_ids() {
  local user
  user=$(id -un)
  if grep -q "^$user:" /etc/subuid 2>/dev/null && grep -q "^$user:" /etc/subgid 2>/dev/null; then
    return 0
  fi
  local first
  first=$(cat /etc/subuid /etc/subgid 2>/dev/null |
    awk -F: 'BEGIN { n = 100000 } $2 + $3 > n { n = $2 + $3 } END { print n }')
  echo "starcatch: giving $user the subordinate ids $first-$((first + 65535)) for sbuild's unshare mode"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" usermod --add-subuids "$first-$((first + 65535))" --add-subgids "$first-$((first + 65535))" "$user"
}
case "${1:-play}" in
test | sbuild) trap subordinate_ids EXIT ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "starcatch: please install these packages with your package manager: ${missing[*]}" >&2
  exit 1
fi
# What to hand an administrator when this user cannot install.
ask_admin() {
  echo "starcatch: $1; an administrator can install them with:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
}
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || ask_admin "these packages are missing and sudo is not available"
  sudo=(sudo)
fi
echo "starcatch: installing ${missing[*]}"
if [ ${#sudo[@]} -gt 0 ] && ! sudo -v; then
  ask_admin "sudo refused to install the missing packages"
fi
"${sudo[@]}" apt-get update -qq || ask_admin "the package lists could not be updated"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" ||
  ask_admin "the packages could not be installed"
