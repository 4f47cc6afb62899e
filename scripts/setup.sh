#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and running need. Idempotent: it only
# calls apt-get when something is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libconcurrentqueue-dev
  libimgui-dev libglfw3-dev libgl-dev libx11-dev libxrandr-dev
  librsvg2-dev libcairo2-dev libglib2.0-dev libfontconfig-dev libfreetype-dev fontconfig
  fonts-dejavu-core
  # A small CJK face: the tests draw names from a face fontconfig finds beside the main one.
  fonts-droid-fallback
  xvfb xdotool x11-utils x11-apps imagemagick
  dbus-daemon dbus-session-bus-common
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
