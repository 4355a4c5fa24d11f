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

# Line tables only: backtraces keep file and line, the build is much cheaper. A developer's own
# -DKORVAN_DEBUG_INFO=full in KORVAN_CMAKE_ARGS comes later and wins.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_TEST_SERVICES=ON -DKORVAN_DEBUG_INFO=lines ${KORVAN_CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600
