#!/usr/bin/env bash
# run_suite.sh <command> [arguments...]
# Runs a suite program, and runs it once more only when the leak checker's own tracer crashed at
# its exit (it can, in a process whose GL driver threads are still ending): any other failure counts
# at once. When the tracer crashes again, a third run goes without the leak checker. Each further
# run is said on standard error and noted, one line each, in $CORVALIS_RERUN_LOG.
set -u

run() {
  # Standard error is passed on as it comes and kept for the look at it afterwards.
  { "$@" 2>&1 1>&3 | tee "$errors" >&2; } 3>&1
  return "${PIPESTATUS[0]}"
}

errors=$(mktemp "${TMPDIR:-/tmp}/suite-stderr.XXXXXX") || exit 1
trap 'rm -f "$errors"' EXIT

tracer_crashed() {
  grep -q -e 'Tracer caught signal' -e 'LeakSanitizer has encountered a fatal error' "$errors"
}

note() {
  echo "run_suite: $1" >&2
  if [ -n "${CORVALIS_RERUN_LOG:-}" ]; then
    echo "$(date -u '+%F %T') $suite $2" >>"$CORVALIS_RERUN_LOG"
  fi
}

suite=$(basename "${@: -1}")
run "$@"
status=$?
if [ "$status" -ne 0 ] && tracer_crashed; then
  note "the leak checker's tracer crashed at the exit; running $suite once more" "rerun"
  run "$@"
  status=$?
  # A tracer that crashes again checks no leaks either way: the last run goes without it, so that
  # the suite's own results still count.
  if [ "$status" -ne 0 ] && tracer_crashed; then
    note "the tracer crashed again; running $suite once more without the leak checker" "no-leak-check"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" run "$@"
    status=$?
  fi
fi
exit "$status"
