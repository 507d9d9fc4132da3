#!/usr/bin/env bash
# Builds the fuzz harnesses with clang 14 in build-fuzz/ and runs one of them for a bounded time.
# Usage: scripts/fuzz.sh <harness> [seconds] [libFuzzer options]
#   e.g. scripts/fuzz.sh fuzz_pack_toc 300
#        scripts/fuzz.sh fuzz_battle_guild_data 600 -timeout=20 -rss_limit_mb=3072
# A sanitizer report stops the run as a crash does.
# Inputs that crash are written to build-fuzz/crashes/<harness>/; keep them as regression tests.
set -euo pipefail
cd "$(dirname "$0")/.."
harness=$1
seconds=${2:-300}
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
# Leaks inside the system libraries (fontconfig, Mesa) are not the harness's findings.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:${LSAN_OPTIONS:-}"

scripts/install-deps.sh clang-14 libclang-rt-14-dev $(grep -v '^#' scripts/packages.txt)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "$harness"

corpus=build-fuzz/corpus/$harness
crashes=build-fuzz/crashes/$harness
mkdir -p "$corpus" "$crashes"
seeds=tests/fuzz/seeds/$harness
[[ -d $seeds ]] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
build-fuzz/tests/fuzz/"$harness" -max_total_time="$seconds" -artifact_prefix="$crashes/" "${@:3}" \
  "$corpus"
