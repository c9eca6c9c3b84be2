#!/usr/bin/env bash
# Installs what is needed, builds the workbench and starts it (under xvfb-run when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
bash scripts/setup-jpl.sh build/app/JPL
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/orvane
else
  exec xvfb-run -a -s "-screen 0 1600x1000x24" build/app/orvane
fi
