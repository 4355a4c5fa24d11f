#!/usr/bin/env bash
# Installs what is missing, builds and starts the application on the bundled demo experiment.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

build=${KORVAN_BUILD_DIR:-build}
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_BUILD_TESTS=ON
cmake --build "$build" -j "$(nproc)" --target lp950analysis korvan_demo_archive

# The demo run archives are written once; delete them to write them again. The regulated edition
# (started with a test service) opens only the one with electronic records.
archive="$build/demo/demo.zavdata"
option=()
for arg in "$@"; do
  if [[ "$arg" == --fake-regulatory || "$arg" == --squish-regulatory ]]; then
    archive="$build/demo/demo-regulated.zavdata"
    option=(--regulated)
  fi
done
if [[ ! -f "$archive" ]]; then
  mkdir -p "$(dirname "$archive")"
  "$build/tests/korvan_demo_archive" "${option[@]}" "$archive.part"
  mv "$archive.part" "$archive"
fi

demo="$root/resources/demo/demo.lmr"
args=()
if [[ -f "$demo" ]]; then args+=("$demo"); else args+=("$archive"); fi
exec "$build/src/LP950Analysis" "${args[@]}" "$@"
