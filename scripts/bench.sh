#!/usr/bin/env bash
# Builds the Release build when it is missing or stale, runs every benchmark and prints one table:
# benchmark, figure, goal, met or not. Usage: scripts/bench.sh [name-regex]
# Each benchmark runs headless from a working folder of its own (they find their files beside their
# program, not in the working folder); its output is kept in <build folder>/bench-logs/<name>.log.
# Exits non-zero when a benchmark crashes, runs past 15 minutes, leaves a sanitizer report or prints
# no judged figure though it has a goal; a missed goal is only reported.
# BENCH_PRESET=bench-asan runs them from the sanitizer build (build-bench-asan/) for faults: a
# sanitizer report ends a benchmark as a crash does, and its figures mean nothing.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
only=${1:-.}
preset=${BENCH_PRESET:-release}
build=$root/build
if [[ $preset == bench-asan ]]; then
  build=$root/build-bench-asan
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:${LSAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
fi

scripts/install-deps.sh $(grep -v '^#' scripts/packages.txt) || exit 1
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
cmake --preset "$preset" >/dev/null || exit 1
cmake --build --preset "$preset" || exit 1

load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
logs=$build/bench-logs
rm -rf "$logs"
mkdir -p "$logs"
names=()
while IFS= read -r program; do
  name=$(basename "$program")
  [[ $name =~ $only ]] || continue
  names+=("$name")
  folder=$(mktemp -d "${TMPDIR:-/tmp}/bench.XXXXXX")
  # Tables a bench wrote beside the programs (kept by one that crashed) would stand in for the
  # sample's own in the next.
  rm -rf "$build/bench/data"
  printf '%-28s' "$name" >&2
  start=$SECONDS
  (cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 900 "$program") >"$logs/$name.log" 2>&1
  echo $? >"$logs/$name.status"
  echo " $((SECONDS - start)) s, exit $(cat "$logs/$name.status")" >&2
  rm -rf "$folder"
done < <({
  find "$build/bench" -type f -perm -u+x -name '*_bench'
  # The start-up bench stands beside the packs: the program folder is the executable's.
  find "$build" -maxdepth 1 -type f -perm -u+x -name '*_bench'
} | sort)

echo "load at the start: $load_at_start; at the end: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"
python3 scripts/bench_table.py "$logs" "${names[@]}"
