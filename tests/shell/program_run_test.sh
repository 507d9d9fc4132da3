#!/usr/bin/env bash
# Starts the built program headless as a newcomer would, three times in one home of its own:
# ended by SIGTERM (clean exit, "SafetyQuit" back at 0; a second copy meanwhile ends at once; the
# sample's scripts set a cancel label, pass their save points without writing a slot and restart
# once on the way),
# killed by SIGKILL ("SafetyQuit" stays 1, the settings file intact), and started again (the crash
# notice's default button starts the game). "--help" prints the usage and starts nothing.
set -u
program=$1
home=$2
rm -rf "$home"
mkdir -p "$home/run" "$home/tmp"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache
export XDG_DOCUMENTS_DIR=$home/Documents XDG_RUNTIME_DIR=$home/run TMPDIR=$home/tmp
unset DISPLAY WAYLAND_DISPLAY
store=$XDG_CONFIG_HOME/BrenlowWorks/corvalis_plus.reg
log=$XDG_DOCUMENTS_DIR/BrenlowWorks/corvalis_plus/corvalis_plus.log

# A failed check stops the copy it started, which would otherwise run on after the test.
fail() {
  echo "FAIL: $*"
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
  exit 1
}

# Starts the program in the background; its standard error goes to $home/stderr.N.
start() {
  rm -f "$log"
  "$program" >"$home/stdout.$1" 2>"$home/stderr.$1" &
  pid=$!
}

# Waits until the log shows the last start-up section, i.e. the main loop is about to run.
wait_started() {
  for _ in $(seq 1 600); do
    grep -q "\[DirectInput\]" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended early: $(cat "$home"/stderr.*)"
    sleep 0.1
  done
  fail "no start-up in the log after 60 s"
}

# Waits until the log has a line with the text (or as many as the second argument says), for up to
# the third argument's seconds (10 unless given).
wait_logged() {
  local seconds=${3:-10} began=$SECONDS
  while [ $((SECONDS - began)) -lt "$seconds" ]; do
    [ "$(grep -cF "$1" "$log" 2>/dev/null)" -ge "${2:-1}" ] && return 0
    sleep 0.1
  done
  fail "no \"$1\" in the log after $seconds s: $(grep -aE '^(start|demo|battle|idle|error)' "$log")"
}

safety_quit() { grep -i '^"SafetyQuit"=' "$store"; }

# The usage, and no game.
"$program" --help >"$home/help" 2>&1 || fail "--help ended with $?"
grep -q "^Usage: " "$home/help" || fail "no usage: $(cat "$home/help")"

# 1. Started, logged, ended by SIGTERM. A second copy meanwhile says so on standard error and ends,
# leaving the running copy's log and settings as they were.
start 1
wait_started
grep -q "^Product: " "$log" || fail "no banner in the log"
# The demo's own cancel label and its return, then the battle's module runs the sample fight.
# Nobody clicks: the kobold comes up to the idle player and bites until he falls, the battle ends
# as a defeat and the script goes on to its save points, the load of slot 100 and the one restart
# into "start" at "restart", which opens the title with no second demo and no second fight. The
# software renderer compiles the field's shaders on the way: on a loaded machine that has taken a
# minute.
wait_logged "demo: cancel label demo_cancel, cancel input false"
wait_logged "start: back from demo"
wait_logged "battle: BtlResult -1, race 101 defeated 0" 1 180
wait_logged "start: entered at first_save" 1 30
wait_logged "start: restarting" 1 30
wait_logged "start: entered at restart" 1 30
sleep 0.5
[ "$(grep -c "start: restarting" "$log")" -eq 1 ] || fail "restarted more than once"
[ "$(grep -c "start: back from demo" "$log")" -eq 1 ] || fail "the demo ran again"
[ "$(grep -c "battle: BtlResult" "$log")" -eq 1 ] || fail "the fight ran again"
# The start's save points leave the player's slots alone: no save file but the global one.
saves=$(find "$XDG_DOCUMENTS_DIR" -iname 'save[0-9]*.dat' ! -iname 'save980.dat')
[ -z "$saves" ] || fail "the start wrote the slots $saves"
# The running copy goes on logging its pages: its log so far must stay the start of the log.
cp "$log" "$home/log.before"
store_before=$(md5sum <"$store")
"$program" >"$home/stdout.second" 2>"$home/stderr.second" || fail "the second copy ended with $?"
[ "$(wc -l <"$home/stderr.second")" -eq 1 ] || fail "the second copy said: $(cat "$home/stderr.second")"
[ "$(md5sum <"$store")" = "$store_before" ] || fail "the second copy changed the store"
cmp -s -n "$(stat -c %s "$home/log.before")" "$home/log.before" "$log" ||
  fail "the second copy changed the log"
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code after SIGTERM: $(cat "$home/stderr.1")"
[ "$(safety_quit)" = '"SafetyQuit"=dword:00000000' ] || fail "after SIGTERM: $(safety_quit)"

# 2. Killed: the crash marker stays and the store is still a whole file.
start 2
wait_started
kill -KILL "$pid"
wait "$pid" 2>/dev/null
[ "$(safety_quit)" = '"SafetyQuit"=dword:00000001' ] || fail "after SIGKILL: $(safety_quit)"
head -n 1 "$store" | grep -q '^REGEDIT4' || fail "the store lost its header"
grep -q '^\[HKEY_CURRENT_USER\\Software\\BrenlowWorks\\corvalis_plus\\main\]' "$store" || fail "the store lost its key"
# The store is written to "<store>.new" and renamed over the old file.
[ ! -e "$store.new" ] || fail "a half-written store was left behind"

# 3. The next start shows the crash notice, takes its default button and runs the game.

start 3
wait_started
grep -q "Dialog 144: ended with 1" "$home/stderr.3" || fail "no crash notice: $(cat "$home/stderr.3")"
[ "$(safety_quit)" = '"SafetyQuit"=dword:00000001' ] || fail "while running: $(safety_quit)"
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code after the recovered run: $(cat "$home/stderr.3")"
[ "$(safety_quit)" = '"SafetyQuit"=dword:00000000' ] || fail "after the recovered run: $(safety_quit)"
echo "program runs: ok"
