#!/usr/bin/env bash
# Measures what scripts/test.sh costs a new machine: a fresh clone of a commit in a temporary
# folder, the compiler cache off, pinned to the given cores and timed with /usr/bin/time -v.
# Prints wall and CPU time, the build and test phases, and how many tests ran.
#
#   scripts/measure-build.sh [cores] [commit]     cores default 0,1; commit default HEAD
#
# Run it with the packages installed (scripts/install-deps.sh) on a quiet machine; the load is
# printed before and after, since other work on the same cores lengthens the wall time.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cores=${1:-0,1}
commit=$(git -C "$root" rev-parse "${2:-HEAD}")
work=$(mktemp -d "${TMPDIR:-/tmp}/korvan-measure.XXXXXX")

git clone -q "$root" "$work/src"
git -C "$work/src" checkout -q "$commit"
echo "measure-build: commit $commit on cores $cores in $work"
echo "measure-build: load before: $(uptime)"

# Every output line is stamped with the second it appeared, so that the phases can be told apart.
status=0
(cd "$work/src" && CCACHE_DISABLE=1 taskset -c "$cores" /usr/bin/time -v -o "$work/time.txt" bash scripts/test.sh 2>&1) |
  while IFS= read -r line; do printf '%(%s)T %s\n' -1 "$line"; done > "$work/test.log" || status=$?
echo "measure-build: load after:  $(uptime)"

field() { sed -n "s/^[[:space:]]*$1: //p" "$work/time.txt"; }
first=$(head -n 1 "$work/test.log" | cut -d' ' -f1)
last=$(tail -n 1 "$work/test.log" | cut -d' ' -f1)
tests_start=$(grep -m 1 ' Test project ' "$work/test.log" | cut -d' ' -f1 || true)
echo "wall:        $(field 'Elapsed (wall clock) time (h:mm:ss or m:ss)')"
echo "CPU:         user $(field 'User time (seconds)') s, system $(field 'System time (seconds)') s"
if [[ -n "$tests_start" ]]; then
  echo "phases:      configure and build $((tests_start - first)) s, tests $((last - tests_start)) s"
fi
grep -E 'tests passed|Total Test time' "$work/test.log" | cut -d' ' -f2- || true
cases=$(grep -c '^\[       OK \]' "$work/src/build/Testing/Temporary/LastTest.log" 2>/dev/null || true)
echo "test cases passed (GoogleTest): ${cases:-0}"
echo "log: $work/test.log; remove the folder when done: rm -rf $work"
exit "$status"
