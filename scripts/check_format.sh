#!/usr/bin/env bash
# Fails when a source file of the tree is not laid out as .clang-format says; lists the places.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.cc' '*.hpp' | grep -v '^data/')
else
  mapfile -t files < <(find . -path ./data -prune -o -path './build*' -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print)
fi
clang-format --dry-run -Werror "${files[@]}"
