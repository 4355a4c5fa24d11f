#!/usr/bin/env bash
# Installs what is missing, builds and starts the application on the bundled demo experiment.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

build=${KORVAN_BUILD_DIR:-build}
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
# The test services are switched off explicitly: scripts/test.sh turns them on in the same folder,
# and a program a user starts must never hold them. Only a few files depend on the choice, so
# switching back and forth costs little.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_BUILD_TESTS=ON -DKORVAN_TEST_SERVICES=OFF \
  -DKORVAN_REGULATED_EDITION=OFF ${KORVAN_CMAKE_ARGS:-}
cmake --build "$build" -j "$(nproc)" --target lp950analysis korvan_demo_archive
# KORVAN_RUN_BUILD_ONLY=1 stops here, with the program built (scripts/test.sh checks it).
if [[ "${KORVAN_RUN_BUILD_ONLY:-}" == 1 ]]; then exit 0; fi

# The demo run archives are written once; delete them to write them again. The regulated edition
# opens only the one with electronic records (an empty audit trail).
archive="$build/demo/demo.zavdata"
option=()
if grep -q '^KORVAN_REGULATED_EDITION:BOOL=ON$' "$build/CMakeCache.txt"; then
  archive="$build/demo/demo-regulated.zavdata"
  option=(--regulated)
fi
if [[ ! -f "$archive" ]]; then
  mkdir -p "$(dirname "$archive")"
  "$build/tests/korvan_demo_archive" "${option[@]}" "$archive.part"
  mv "$archive.part" "$archive"
fi

exec "$build/src/LP950Analysis" "$archive" "$@"
