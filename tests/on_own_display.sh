#!/usr/bin/env bash
# on_own_display.sh <width>x<height>x<depth> <command> [arguments...]
# Runs the command on a virtual X server of its own and returns the command's exit status. The server
# picks a free display number itself and tells it once it listens (-displayfd), so any number of
# these start side by side without racing for a number; a random cookie keeps other programs off it.
set -u
screen=$1
shift

folder=$(mktemp -d "${TMPDIR:-/tmp}/display.XXXXXX") || exit 1
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$folder"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# One cookie for whatever display number the server takes: an entry of the wildcard family.
cookie=$(mcookie)
protocol=$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')
printf 'ffff 0000  0000  0012 %s 0010 %s\n' "$protocol" "$cookie" |
  xauth -q -f "$folder/auth" nmerge - 2>/dev/null || exit 1

coproc XVFB { exec Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp -auth "$folder/auth" \
  2>"$folder/server.log"; }
server=$XVFB_PID
if ! read -r -t 60 -u "${XVFB[0]}" number || [ -z "$number" ]; then
  echo "on_own_display: the X server did not start:" >&2
  cat "$folder/server.log" >&2
  exit 1
fi

DISPLAY=:$number XAUTHORITY=$folder/auth "$@"
status=$?
exit $status
