#!/usr/bin/env bash
# Installs what is needed, builds the workbench (the program only) and starts it (under xvfb-run when there
# is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only the program and its folder tree: the tests are built by scripts/test.sh.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target orvane orvane_data -j "$(nproc)"
bash scripts/setup-jpl.sh build/app/JPL
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/orvane
else
  exec xvfb-run -a -s "-screen 0 1600x1000x24" build/app/orvane
fi
