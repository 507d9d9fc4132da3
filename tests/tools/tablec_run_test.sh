#!/usr/bin/env bash
# The table compiler run as the build runs it: a table it compiles and writes exits 0; a table it
# cannot write (its name taken by a folder) exits 1 and names the file.
set -u
tablec=$1
source=$2
work=$3
rm -rf "$work"
mkdir -p "$work/in" "$work/out"
cp "$source" "$work/in/"
name=$(basename "$source" .txt)

fail() { echo "FAIL: $*"; exit 1; }

"$tablec" "$work/in" "$work/out" 2>"$work/stderr" || fail "a good run exits $?: $(cat "$work/stderr")"
[ -s "$work/out/$name.dat" ] || fail "no $name.dat written"

rm "$work/out/$name.dat"
mkdir "$work/out/$name.dat"
"$tablec" "$work/in" "$work/out" 2>"$work/stderr"
status=$?
[ "$status" -eq 1 ] || fail "a table not written exits $status"
grep -q "$name.dat" "$work/stderr" || fail "the error does not name the table: $(cat "$work/stderr")"
echo "ok"
