#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking and running Velmora need.
# Idempotent: does nothing when everything is already there. Works as root, uses sudo otherwise.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools libsqlite3-dev sqlite3
  libbenchmark-dev libeigen3-dev poppler-utils
  fonts-liberation2 xvfb xauth fonts-dejavu-core openbox xdotool x11-utils x11-xkb-utils
  python3-xlrd libreoffice-calc-nogui
  dpkg-dev librsvg2-bin desktop-file-utils lintian
  clang libclang-rt-14-dev clang-format clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
