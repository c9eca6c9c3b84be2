#!/usr/bin/env bash
# Installs what running needs, builds the workbench (the program and its shared files only) and starts it
# (under xvfb-run when there is no display). Its first start lays out the workspace ($ORVANE_HOME, else
# ~/Orvane), DE405 files included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only the program and its shared files: the tests are built by scripts/test.sh.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build --target orvane orvane_data -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/orvane
else
  exec xvfb-run -a -s "-screen 0 1600x1000x24" build/app/orvane
fi
