#!/usr/bin/env bash
# One branch of the quit check: walks the tutorial to the start of sub-step
# (MAIN, SUB), or with SUB "desk" through the row's free play that leaves the
# desk empty, leaves there as KIND says, relaunches on the same save folder
# and follows the guide until main step MAIN is done, then plays what
# counted_done.txt gives the branch by hand; for the last main step also the
# tutorial's end and what waits for it.
#   KIND: quit (focused), unfocused (focus off, then quit), kill (focus off,
#   then the process killed: no quit hooks, no store-all), late (focused,
#   and the relaunch's login answered a second late: late_login.json)
# usage: run_branch.sh STATION INSTALL WORK MAIN SUB KIND
set -u
here=$(cd "$(dirname "$0")" && pwd)
station=$1 install=$2 work=$3 main=$4 sub=$5 kind=$6
table=$here/steps.txt
fail() { echo "FAIL: ($main,$sub) $kind: $*"; exit 1; }
row=$(awk -v m="$main" '$1 !~ /^#/ && $1 == m' "$table")
[ -n "$row" ] || fail "main step $main is not in $table"
read -r _ _ start lead resume desk _ <<< "$row"
[ "$sub" != desk ] || [ "${desk:--}" != - ] || fail "main step $main has no quit with the desk empty in $table"
rm -rf "$work" && mkdir -p "$work"
save=$work/save
# lines FILE[+FILE...]: their script lines ("-": none)
lines() {
    [ "$1" = - ] && return
    local f
    for f in ${1//+/ }; do grep -v '^#' "$here/$f"; done
}

{
    if [ "$start" = new ]; then
        echo "wait 7"
        echo "click UIManager/NormalLayer/SplashLayer/LoginBt"
        awk -v m="$main" '$1 !~ /^#/ && $3 == "new" && $1 < m { print $1, $4 }' "$table" |
            while read -r k l; do lines "$l"; echo "follow guide done $k max 900"; done
    fi
    if [ "$sub" = desk ]; then
        lines "$desk"
    else
        lines "$lead"
        echo "follow guide at $main $sub max 900"
    fi
    case $kind in
        quit | late) echo "quit" ;;
        unfocused) printf 'focus off\nquit\n' ;;
        kill) printf 'focus off\nkill\n' ;;
        *) fail "unknown branch kind $kind" ;;
    esac
} > "$work/walk.station"

from=()
[ "$start" = new ] || from=(--save-from "$here/../fixtures/saves/$start")
# run SCRIPT [OPTION...]
run() {
    local script=$1
    shift
    "$station" --data "$install" --save "$save" "$@" --offline --start "2026-12-26 09:00:00" run --script "$script"
}
t0=$(date +%s.%N)
run "$work/walk.station" "${from[@]}" > "$work/walk.log" 2>&1
rc=$?
if [ "$kind" = kill ]; then want=137; else want=0; fi
[ "$rc" = "$want" ] || { grep -v '^  \[' "$work/walk.log" | tail -20; fail "the walk ended with status $rc, not $want"; }

# A player who has logged in goes straight on; a new one taps the login.
"$station" save export "$save" --out "$work/left.json" > /dev/null || fail "the save left cannot be exported"
{
    echo "wait 7"
    grep -q '"isLogin": true' "$work/left.json" || echo "click UIManager/NormalLayer/SplashLayer/LoginBt"
    lines "$resume"
    echo "follow guide done $main max 900"
    # What the player finishes by hand where the quit counted a guide done.
    awk -v m="$main" -v s="$sub" -v k="$kind" '$1 !~ /^#/ && $1 == m && $3 == k {
            split($2, r, "-"); if (s >= r[1] && s <= r[2]) for (i = 4; i <= NF; i++) print $i }' "$here/counted_done.txt" |
        while read -r f; do lines "$f"; done
    if [ "$main" = 12 ]; then
        # The end of the tutorial, stored, and what waits for it: the offline
        # income and, on the seventh login day, the limited-time gift.
        printf 'wait 40\nfocus off\nexpect pref GuideIsAllComplete "1"\nquit\nclock +86400\nrestart\nwait 9\n'
        printf 'expect visible UIManager/NormalLayer/ExhibitionOffLineDig\nexpect visible UIManager/NormalLayer/LimitTimeDig\n'
    fi
} > "$work/relaunch.station"
late=()
[ "$kind" = late ] && late=(--host-rules "$here/late_login.json")
run "$work/relaunch.station" "${late[@]}" > "$work/relaunch.log" 2>&1 ||
    { grep -v '^  \[' "$work/relaunch.log" | tail -20; fail "after the relaunch the tutorial did not reach its goal"; }
printf 'branch (%s,%s) %s passed in %.1f s\n' "$main" "$sub" "$kind" "$(echo "$(date +%s.%N) - $t0" | bc)"
