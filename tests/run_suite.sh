#!/usr/bin/env bash
# run_suite.sh <command> [arguments...]
# Runs a suite program, and runs it once more only when the leak checker's own tracer crashed at
# its exit (it can, in a process whose GL driver threads are still ending): any other failure counts
# at once. A second run is said on standard error and noted, one line each, in $CORVALIS_RERUN_LOG.
set -u

run() {
  # Standard error is passed on as it comes and kept for the look at it afterwards.
  { "$@" 2>&1 1>&3 | tee "$errors" >&2; } 3>&1
  return "${PIPESTATUS[0]}"
}

errors=$(mktemp "${TMPDIR:-/tmp}/suite-stderr.XXXXXX") || exit 1
trap 'rm -f "$errors"' EXIT

run "$@"
status=$?
if [ "$status" -ne 0 ] && grep -q -e 'Tracer caught signal' \
  -e 'LeakSanitizer has encountered a fatal error' "$errors"; then
  echo "run_suite: the leak checker's tracer crashed at the exit; running $(basename "${@: -1}") once more" >&2
  if [ -n "${CORVALIS_RERUN_LOG:-}" ]; then
    echo "$(date -u '+%F %T') $(basename "${@: -1}")" >>"$CORVALIS_RERUN_LOG"
  fi
  run "$@"
  status=$?
fi
exit "$status"
