#!/usr/bin/env bash
# Installs on a fresh Debian machine everything the build and the tests need.
# Packages already present are skipped; safe to run again.
set -euo pipefail

packages=(
  cmake make g++ pkg-config python3
  mingw-w64 g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine64 xvfb xdotool imagemagick x11-utils
  libstb-dev googletest libgtest-dev
  libosmesa6-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri libglx-mesa0
  fonts-liberation2 fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
echo "Set-up complete."
