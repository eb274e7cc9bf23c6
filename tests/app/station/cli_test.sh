#!/usr/bin/env bash
# station save export / import, --save-from, and the runner's refusals.
set -u
station=$1 install=$2 fixtures=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs a command; checks its status and that its output holds a text.
expect() {  # status text command...
    local want=$1 text=$2; shift 2
    local out rc
    out=$("$@" 2>&1); rc=$?
    [ "$rc" = "$want" ] || fail "$* exited $rc, not $want: $out"
    [[ "$out" == *"$text"* ]] || fail "$* did not say \"$text\": $out"
}

# A prepared save round-trips byte for byte through import and export.
mid=$fixtures/midgame.json
"$station" save import "$mid" "$work/a" || fail "import of $mid"
"$station" save export "$work/a" --out "$work/a.json" || fail "export to a file"
cmp -s "$mid" "$work/a.json" || fail "export of an imported save differs from the file"
"$station" save import "$work/a.json" "$work/b" || fail "second import"
"$station" save export "$work/b" | cmp -s - "$mid" || fail "second export (stdout) differs"

# Refused files name the key and the field, and write nothing.
python3 - "$mid" "$work" <<'PY'
import json, sys
mid, work = sys.argv[1], sys.argv[2]
def variant(name, change):
    d = json.load(open(mid))
    change(d)
    json.dump(d, open(f"{work}/{name}.json", "w"))
variant("unknown-key", lambda d: d["records"].__setitem__("NoSuchData", {}))
variant("wrong-type", lambda d: d["records"]["UserData"].__setitem__("coin", "lots"))
variant("out-of-range", lambda d: d["records"]["UserData"].__setitem__("coin", 5000000000))
variant("unknown-field", lambda d: d["records"]["AppData"].__setitem__("coins", 1))
variant("bad-pref", lambda d: d["preferences"].__setitem__("volume", [1]))
PY
while read -r name text; do
    expect 1 "$text" "$station" save import "$work/$name.json" "$work/r-$name"
    [ -e "$work/r-$name" ] && fail "$name: the refused import wrote $work/r-$name"
done <<'CASES'
unknown-key key "NoSuchData": the game stores no record under this key
wrong-type key "UserData": field "coin": expected an integer
out-of-range key "UserData": field "coin": 5000000000 is out of range
unknown-field key "AppData": field "coins": the record has no such field
bad-pref preference "volume": expected an integer, a number or a text
CASES
mkdir -p "$work/full" && touch "$work/full/x"
expect 1 "is not empty" "$station" save import "$mid" "$work/full"
expect 1 "holds no save store" "$station" save export "$work/none"

# --save-from runs on a copy: the prepared file is left as it was.
before=$(md5sum < "$mid")
printf 'frames 2\nexpect saved UserData "\\"coin\\":25000"\nquit\n' > "$work/from.station"
expect 0 "script passed" "$station" --data "$install" --save "$work/from" --save-from "$mid" --offline \
    --start "2026-12-26 09:00:00" run --script "$work/from.station"
[ "$(md5sum < "$mid")" = "$before" ] || fail "--save-from changed $mid"

# The runner refuses what it cannot do, before launching where it can.
run() { "$station" --data "$install" --save "$work/run" --offline --start "${START:-2026-12-26 09:00:00}" run --script "$@"; }
expect 2 "cannot read the script" run "$work/no-such.station"
[ -e "$work/run/save.db" ] && fail "a missing script launched the game and stored"
# Every line is checked before the launch: a bad one anywhere is refused
# with its file and line, and nothing runs or is stored.
while IFS='|' read -r line text; do
    rm -rf "$work/run"
    printf 'frames 2\nexpect text "加载中"\n%s\nquit\n' "$line" > "$work/bound.station"
    expect 2 "$work/bound.station:3: $text" run "$work/bound.station"
    [ -e "$work/run" ] && fail "\"$line\" on line 3 launched the game and stored"
done <<'CASES'
frames 99999999999|frames takes a count from 0 to 216000
frames 216001|frames takes a count from 0 to 216000
wait 1e9|wait takes seconds from 0 to 3600
clikc UIManager/NormalLayer/SplashLayer/LoginBt|unknown command "clikc"
expect txt "登录"|unknown expectation "txt"
click|usage: click PATH
drag 1 2 3|usage: drag X1 Y1 X2 Y2
focus maybe|usage: focus on|off
type Field "not closed|a quote is not closed
dump uix|usage: dump ui
CASES
rm -rf "$work/run"
# What depends on the run itself is found when it is reached.
while IFS='|' read -r line text; do
    printf '%s\n' "$line" > "$work/bound.station"
    expect 1 "$text" run "$work/bound.station"
done <<'CASES'
clock +1e300|the wall clock would pass the end of its span
clock +8000000000|the wall clock would pass the end of its span
CASES

# dump ui names the path of every button and shown object, as click takes it.
printf 'wait 7\ndump ui\nclick UIManager/NormalLayer/SplashLayer/LoginBt\n' > "$work/dump.station"
rm -rf "$work/run"
expect 0 '[1] button "登录" @ UIManager/NormalLayer/SplashLayer/LoginBt' run "$work/dump.station"
rm -rf "$work/run"
expect 0 'SplashLayer @ UIManager/NormalLayer/SplashLayer' run "$work/dump.station"

# The command line names what went wrong.
expect 2 'unknown subcommand "paly" of station; the subcommands are run, play, window, save' "$station" paly
expect 2 'unknown subcommand "exprt" of station save; the subcommands are export, import' "$station" save exprt x
expect 2 '--offline is an option of station, not of play: options go before the subcommand, as in "station --offline play ..."' \
    "$station" play --offline
expect 2 '--save is an option of station, not of run: options go before the subcommand, as in "station --save DIR run ..."' \
    "$station" run --script x.station --save DIR
START="9999-01-01 00:00:00" expect 1 "outside the clock's span" run "$work/from.station"
START="1969-12-31 00:00:00" expect 1 "outside the clock's span" run "$work/from.station"

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
