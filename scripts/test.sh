#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test through ctest.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

build=${KORVAN_BUILD_DIR:-build}
jobs=$(nproc)
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_TEST_SERVICES=ON ${KORVAN_CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
cd "$build"
# Under a decimal comma: a number written or read through the process locale fails a test.
LC_ALL=de_DE.UTF-8 ctest --output-on-failure -j "$jobs" --timeout 600

# --- The program a user starts ------------------------------------------------------------------
# run.sh reuses a folder that test builds configured with the test services: the program it builds
# there must refuse the test switches. The folder builds the regulated edition, which keeps that
# edition compiling.
cd "$root"
program_build="$build-program"
cmake -S . -B "$program_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_TEST_SERVICES=ON ${KORVAN_CMAKE_ARGS:-}
KORVAN_BUILD_DIR="$program_build" KORVAN_RUN_BUILD_ONLY=1 \
  KORVAN_CMAKE_ARGS="${KORVAN_CMAKE_ARGS:-} -DKORVAN_REGULATED_EDITION=ON" bash "$root/scripts/run.sh"
bash "$root/scripts/check-no-test-services.sh" "$program_build/src/LP950Analysis"
