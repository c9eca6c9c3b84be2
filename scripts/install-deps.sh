#!/usr/bin/env bash
# install-deps.sh [--test]: installs from Debian 12 what the workbench needs to be built and run; with --test
# also what its tests need (GoogleTest, ERFA, the clang tool chain of the sanitizers and the fuzzing).
# libxkbcommon-dev: Qt's CMake files for Qt Gui look for it (XKB) at every configure and say "Could NOT
# find XKB" where it is missing; the workbench itself calls none of it.
set -euo pipefail
pkgs=(
  cmake g++ ninja-build zlib1g-dev
  qt6-base-dev qt6-multimedia-dev libgl-dev fonts-dejavu-core
  libxkbcommon-dev
  xvfb xauth
  casacore-data-jpl-de405 python3-casacore
)
# The headless office that evaluates the historical-table workbooks, with its Python bridge.
# Where the desktop office is installed it serves as it is (apt would remove it for the headless one).
if dpkg-query -W -f='${Status}' libreoffice-calc 2>/dev/null | grep -q "install ok installed"; then
  pkgs+=(python3-uno)
else
  pkgs+=(libreoffice-calc-nogui python3-uno)
fi
if [ "${1:-}" = "--test" ]; then
  pkgs+=(libgtest-dev liberfa-dev clang-14 libclang-rt-14-dev libfuzzer-14-dev)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
