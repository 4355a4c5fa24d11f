#!/usr/bin/env bash
# Installs what is missing, builds and starts the application on the bundled demo experiment.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

build=${KORVAN_BUILD_DIR:-build}
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target lp950analysis

demo="$root/resources/demo/demo.lmr"
args=()
[[ -f "$demo" ]] && args+=("$demo")
exec "$build/src/lp950analysis" "${args[@]}" "$@"
