#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures and builds the workbench in DIR, its tests included.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "$@"
cmake --build "$dir" -j "$(nproc)"
