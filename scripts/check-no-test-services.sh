#!/usr/bin/env bash
# Checks that the program given refuses the switches of the test services, with its message and
# before any window opens. Usage: check-no-test-services.sh <program>
set -uo pipefail
program=${1:?usage: check-no-test-services.sh <program>}

status=0
check() {
  local switch=$1 message=$2 output code
  # The refusal comes before the window; the time limit only stops a program that shows one.
  output=$(QT_QPA_PLATFORM=offscreen timeout 60 "$program" "$switch" 2>&1 >/dev/null)
  code=$?
  if [[ $code -eq 0 || $code -eq 124 ]] || [[ "$output" != *"$message"* ]]; then
    echo "FAILED: $program $switch was not refused (exit $code): $output" >&2
    status=1
  else
    echo "ok: $switch refused: $output"
  fi
}
check --fake-regulatory "The in-memory test service (--fake-regulatory) is not available in this build."
check --squish-regulatory "The test-automation service (--squish-regulatory) is not available in this build."
exit $status
