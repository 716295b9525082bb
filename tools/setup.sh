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
  # The x86 saver's tests: 32-bit Wine and Mesa, run under user-mode
  # emulation because the kernel may not start 32-bit programs itself.
  wine32:i386 libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 libglu1-mesa:i386
)

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
apt_install() {
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
    "$@" >/dev/null
}

need_update=""
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo_cmd dpkg --add-architecture i386
  need_update=1
fi

# qemu-user before 8.1 searches the guest's address space page by page, and
# Wine's 32-bit start-up then takes most of a minute; later ones take a
# fraction of a second. Debian 12 has a later one in its backports.
# The backports come from the same Debian archive the machine already uses.
debian_archive() {
  {
    grep -hsE '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{ print $2 }'
    grep -hsE '^deb ' /etc/apt/sources.list | awk '{ print $2 }'
  } | grep -m1 -E '/debian/?$' || true
}
qemu_from=()
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ "$codename" = bookworm ]; then
  if grep -rqs bookworm-backports /etc/apt/sources.list /etc/apt/sources.list.d/; then
    qemu_from=(-t bookworm-backports)
  elif archive=$(debian_archive) && [ -n "$archive" ]; then
    printf '%s\n' "Types: deb" "URIs: $archive" \
      "Suites: bookworm-backports" "Components: main" \
      "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      $sudo_cmd tee /etc/apt/sources.list.d/bookworm-backports.sources >/dev/null
    qemu_from=(-t bookworm-backports)
    need_update=1
  fi
fi
qemu_version=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
need_qemu=""
if [ -z "$qemu_version" ] || dpkg --compare-versions "$qemu_version" lt 1:8.1; then
  need_qemu=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ] || [ -n "$need_qemu" ] || [ -n "$need_update" ]; then
  $sudo_cmd apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_install "${missing[@]}"
fi
if [ -n "$need_qemu" ]; then
  echo "Installing: qemu-user ${qemu_from[*]}"
  apt_install "${qemu_from[@]}" qemu-user
fi
echo "Set-up complete."
