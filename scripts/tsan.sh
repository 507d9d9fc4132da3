#!/usr/bin/env bash
# Builds, in build-tsan/, only the suites labelled "threads" (the code that runs threads of its
# own) with the thread sanitizer, and runs them. Arguments go to ctest, e.g. scripts/tsan.sh -R room
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh $(grep -v '^#' scripts/packages.txt)
# The compiler cache is shared with ./test's build: paths are hashed relative to here.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
cmake --preset tsan >/dev/null
suites=$(ctest --preset tsan -N | sed -n 's/^ *Test *#[0-9]*: *//p')
[[ -n $suites ]] || { echo "tsan: no suite is labelled threads" >&2; exit 1; }
cmake --build --preset tsan --target $suites
ctest --preset tsan -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
