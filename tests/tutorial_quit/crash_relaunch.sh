#!/usr/bin/env bash
# A crash (the process killed with no focus loss or quit), then a relaunch on
# the same save folder: the walk (WALK..., script files of this folder, run
# as one) must end killed, the relaunch script must pass.
# usage: crash_relaunch.sh STATION INSTALL WORK FIXTURE RELAUNCH WALK...
set -u
here=$(cd "$(dirname "$0")" && pwd)
station=$1 install=$2 work=$3 fixture=$4 relaunch=$5
shift 5
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work" && mkdir -p "$work"
for part in "$@" "$relaunch"; do [ -f "$here/$part" ] || fail "no script $here/$part"; done
for part in "$@"; do grep -v '^#' "$here/$part"; done > "$work/walk.station"
run() {
    local script=$1
    shift
    "$station" --data "$install" --save "$work/save" "$@" --offline --start "2026-12-26 09:00:00" run --script "$script"
}
run "$work/walk.station" --save-from "$here/../fixtures/saves/$fixture" > "$work/walk.log" 2>&1
rc=$?
[ "$rc" = 137 ] || { grep -v '^  \[' "$work/walk.log" | tail -20; fail "the walk ended with status $rc, not killed"; }
run "$here/$relaunch" > "$work/relaunch.log" 2>&1 ||
    { grep -v '^  \[' "$work/relaunch.log" | tail -20; fail "after the relaunch: $relaunch failed"; }
echo "passed"
