#!/usr/bin/env bash
# Builds the Release build when it is missing or stale, runs every benchmark and prints one table:
# benchmark, figure, goal, met or not. Usage: scripts/bench.sh [name-regex]
# Each benchmark runs headless from a working folder of its own (they find their files beside their
# program, not in the working folder); its output is kept in build/bench-logs/<name>.log.
# Exits non-zero when a benchmark crashes or prints no judged figure; a missed goal is only reported.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
only=${1:-.}

scripts/install-deps.sh $(grep -v '^#' scripts/packages.txt) || exit 1
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
cmake --preset release >/dev/null || exit 1
cmake --build --preset release || exit 1

load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
logs=$root/build/bench-logs
rm -rf "$logs"
mkdir -p "$logs"
names=()
while IFS= read -r program; do
  name=$(basename "$program")
  [[ $name =~ $only ]] || continue
  names+=("$name")
  folder=$(mktemp -d "${TMPDIR:-/tmp}/bench.XXXXXX")
  printf '%-28s' "$name" >&2
  start=$SECONDS
  (cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 900 "$program") >"$logs/$name.log" 2>&1
  echo $? >"$logs/$name.status"
  echo " $((SECONDS - start)) s, exit $(cat "$logs/$name.status")" >&2
  rm -rf "$folder"
done < <(find "$root/build/bench" -type f -perm -u+x -name '*_bench' | sort)

echo "load at the start: $load_at_start; at the end: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"
python3 scripts/bench_table.py "$logs" "${names[@]}"
