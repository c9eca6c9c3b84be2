#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors and runs every test (the program's libraries shared,
# so that the test programs do not each carry a copy of them);
# then builds again with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test once more;
# then fuzzes every reader of outside files for about a minute (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# The check build is the release build without its debugging information, which no test reads and which
# would make every file take the compiler a fifth longer.
bash scripts/build.sh build-check -DORVANE_WERROR=ON -DBUILD_SHARED_LIBS=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
bash scripts/setup-jpl.sh build-check/app/JPL
ctest --test-dir build-check --output-on-failure -j "$jobs"

# The benchmarks are built once, by the check build: the sanitizer build runs tests only.
bash scripts/build.sh build-asan -DORVANE_WERROR=ON -DBUILD_SHARED_LIBS=ON -DORVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DORVANE_BENCH=OFF
bash scripts/setup-jpl.sh build-asan/app/JPL
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

bash scripts/fuzz.sh 60
