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
variant("fraction", lambda d: d["records"]["UserData"].__setitem__("coin", 1.5))
variant("machine-state", lambda d: d["records"]["BuildData"]["constructInfos"][1].__setitem__("machineState", 9))
variant("offer", lambda d: d["records"].__setitem__("SevenSign_Key", {"SignIndex": 2, "GetSignIndex": 1}))
variant("huge-float", lambda d: d["records"]["BuildData"]["constructInfos"][1].__setitem__("progressRate", -1e300))
variant("float-39", lambda d: d["records"]["UserData"].__setitem__("totalOnlineTime", 1e39))
variant("huge-pref", lambda d: d["preferences"].__setitem__("volume", 1e300))
variant("no-kind", lambda d: d["records"]["BuildData"]["constructInfos"].append({}))
variant("no-coin", lambda d: d["records"]["UserData"].pop("coin"))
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
fraction key "UserData": field "coin": 1.5 would be read as 1
machine-state key "BuildData": field "constructInfos[1].machineState": 9 is not a machine state (0 to 6); it is set to 2
huge-float key "BuildData": field "constructInfos[1].progressRate": -1e+300 is out of range for a 32-bit number
float-39 key "UserData": field "totalOnlineTime": 1e+39 is out of range for a 32-bit number
huge-pref preference "volume": 1e+300 is out of range for a 32-bit number
no-kind key "BuildData": field "constructInfos[27].type": missing; an entry must give it
CASES
# A field the file leaves out takes its default, named on a line of its own.
expect 0 'no-coin.json: key "UserData": field "coin": missing; it takes its default 0' \
    "$station" save import "$work/no-coin.json" "$work/r-no-coin"
# Every prepared save imports with no such line and nothing to mend.
for f in "$fixtures"/*.json; do
    out=$("$station" save import "$f" "$work/quiet-$(basename "$f" .json)" 2>&1) || fail "import of $f: $out"
    [ -z "$out" ] || fail "import of $f says: $out"
done
# The offers' records import as the store-all's do.
"$station" save import "$work/offer.json" "$work/r-offer" || fail "a save with the sign-in record does not import"

# A load mends what an import refuses, in the same words, and stores the mended record.
"$station" save import "$mid" "$work/mend" || fail "import of $mid for the mend"
python3 - "$work/mend/save.db" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rec = json.loads(db.execute("SELECT value FROM records WHERE key = 'BuildData'").fetchone()[0])
rec["constructInfos"][1]["machineState"] = 9
db.execute("UPDATE records SET value = ? WHERE key = 'BuildData'", (json.dumps(rec),))
db.commit()
PY
printf 'wait 9\nexpect log "key \\"BuildData\\": field \\"constructInfos[1].machineState\\": 9 is not a machine state (0 to 6); it is set to 2"\nexpect saved BuildData "\\"machineState\\":2"\nquit\n' > "$work/mend.station"
expect 0 "script passed" "$station" --data "$install" --save "$work/mend" --offline --start "2026-12-26 09:00:00" \
    run --script "$work/mend.station"

printf 'frames 2\nquit\n' > "$work/frames.station"
# Values a record's type allows but the game cannot use: import refuses each,
# naming record, field and value, and a load mends it with a line of the same words.
python3 - "$mid" "$work" <<'PY'
import json, sys
mid, work = sys.argv[1], sys.argv[2]
def tech99(r): r["BuildData"]["constructInfos"][1]["level"] = 99
def techlevel(r): r["UserData"]["technologyLevel"] = 99
def unbuilt(r):
    entry = dict(r["BuildData"]["constructInfos"][16], id=777, isComplete=False)
    r["BuildData"]["constructInfos"].append(entry)
def customer(r): r["OrderModel"]["offlineOrderList"] = [{"customerEnum": 40, "deskPosIdx": 2}]
def negative(r): r["WarehouseData"]["goodsinfo"] = [{"resEnum": 1100, "quality": 1, "num": -5}]
def making(r):
    r["UserData"]["productionLocation"] = 1
    r["WarehouseData"]["makingGoodsList"] = [{"resEnum": 1100, "totalTime": 60.0, "makeTime": 1.0}] * 3
def crystal(r): r["AppData"]["floatingInfos"] = [{"type": 1, "pos": [5000.0, 8.0, 40.0], "name": "Floating"}]
def district(r):
    r["UnlockDistrictData"]["UnlockDistrictInfos"] = [d for d in r["UnlockDistrictData"]["UnlockDistrictInfos"] if d["id"] != 5]
def props(r): r["AppData"]["propDict"] = {"1": -3}
def booths(r): r["ExhibitionData"] = {"isInit": True, "boothList": [{"id": 0, "quality": 0, "isUnlock": True}], "exhibitionBoothList": None}
def rate(r): r["BuildData"]["constructInfos"][1]["progressRate"] = 7.5
def beyond(r): r["BuildData"]["constructInfos"][2]["collectBeyond"] = -500
def nobuild(r): r["BuildData"]["constructInfos"] = []
def unbuiltarch(r):
    entry = dict(r["ArchitectureData"]["architectureInfos"][1], id=777, isComplete=False)
    r["ArchitectureData"]["architectureInfos"].append(entry)
def stamina(r): r["UserData"]["stamina"] = 99999
def goods(r): r["WarehouseData"]["goodsinfo"] = [{"resEnum": 987654, "quality": 1, "num": 1}]
def guide(r): r["GuideStepData"].append({"mainId": 99, "stepIndex": -1, "isLastStep": False, "status": 7})
for change in (tech99, techlevel, unbuilt, customer, negative, making, crystal, district, props, booths,
               rate, beyond, nobuild, unbuiltarch, stamina, goods, guide):
    d = json.load(open(mid))
    change(d["records"])
    json.dump(d, open(f"{work}/mend-{change.__name__}.json", "w"))
PY
while IFS='|' read -r name text; do
    expect 1 "$text" "$station" save import "$work/mend-$name.json" "$work/r-mend-$name"
    # The same record stored as it is, as an older build or a hand edit leaves it.
    "$station" save import "$mid" "$work/load-$name" || fail "import of $mid for $name"
    python3 - "$work/mend-$name.json" "$work/load-$name/save.db" <<'PY'
import json, sqlite3, sys
records = json.load(open(sys.argv[1]))["records"]
db = sqlite3.connect(sys.argv[2])
for key, value in records.items():
    db.execute("UPDATE records SET value = ? WHERE key = ?", (json.dumps(value, separators=(",", ":")), key))
db.commit()
PY
    printf 'wait 9\nexpect hidden UIManager/NormalLayer/SplashLayer\nexpect log "%s"\nquit\n' "${text//\"/\\\"}" > "$work/load-$name.station"
    expect 0 "script passed" "$station" --data "$install" --save "$work/load-$name" --offline \
        --start "2026-12-26 09:00:00" run --script "$work/load-$name.station"
done <<'CASES'
tech99|key "BuildData": field "constructInfos[1].level": 99 is outside -1 to 9; it is set to 9
techlevel|key "UserData": field "technologyLevel": 99 is outside 0 to 10; it is set to 10
unbuilt|key "BuildData": field "constructInfos[27].id": 777 names no row of its building kind's table, and its build is not finished; the entry is dropped
customer|key "OrderModel": field "offlineOrderList[0].customerEnum": 40 is not a customer (0 to 17); it is set to 17
negative|key "WarehouseData": field "goodsinfo[0].num": -5 is a negative count; it is set to 0
making|key "WarehouseData": field "makingGoodsList": a list of 3 holds more goods in making than the 1 making seats; goods 2 to 3 are dropped
crystal|key "AppData": field "floatingInfos[0].pos": [5000.0,8.0,40.0] is far outside the station's walls; the crystal is put at [45.0,8.0,40.0]
district|key "UnlockDistrictData": field "UnlockDistrictInfos": a list without district 5 lacks a district of the table; district 5 is added, closed
props|key "AppData": field "propDict.1": -3 is a negative count; it is set to 0
booths|key "ExhibitionData": field "boothList": a list of 1 holds fewer than the hall's 3 booths; booths 2 to 3 start from their defaults
rate|key "BuildData": field "constructInfos[1].progressRate": 7.5 is above 1.0; it is set to 1.0
beyond|key "BuildData": field "constructInfos[2].collectBeyond": -500 is a negative count; it is set to 0
nobuild|key "BuildData": field "constructInfos": a list of 0 lacks building kind 0 id 0; it is added as a new game has it
unbuiltarch|key "ArchitectureData": field "architectureInfos[4].id": 777 names no row of its district's table, and its build is not finished; the entry is dropped
stamina|key "UserData": field "stamina": 99999 is outside 0 to 10019; it is set to 10019
goods|key "WarehouseData": field "goodsinfo[0].resEnum": 987654 names no goods or material row; the entry is dropped
guide|key "GuideStepData"[82]: field "mainId": 99 is not a tutorial step (0 to 12); the entry is dropped
CASES

# The tutorial marked done (GuideIsAllComplete 1) with a step list that is
# empty or not JSON: the load sets the platform visit complete and the main
# screen comes up; an import refuses the empty list.
python3 - "$mid" "$work/guide-empty.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
d["records"]["GuideStepData"] = []
json.dump(d, open(sys.argv[2], "w"))
PY
expect 1 "key \"GuideStepData\": the preference \"GuideIsAllComplete\" is 1 but the list does not hold the platform visit's last step complete" \
    "$station" save import "$work/guide-empty.json" "$work/r-guide-empty"
for list in '[]' 'not json'; do
    rm -rf "$work/guide"
    "$station" save import "$mid" "$work/guide" || fail "import of $mid for the guide list"
    python3 -c 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); db.execute("UPDATE records SET value = ? WHERE key = ?", (sys.argv[2], "GuideStepData")); db.commit()' \
        "$work/guide/save.db" "$list"
    printf 'wait 9\nexpect log "the platform visit'"'"'s steps are set complete"\nexpect visible UIManager/BackLayer/MainLayer\nquit\n' > "$work/guide.station"
    expect 0 "script passed" "$station" --data "$install" --save "$work/guide" --offline --start "2026-12-26 09:00:00" \
        run --script "$work/guide.station"
done

# The station ship stored above its last level: the load sets it to the
# last, and the ship stands there with its model (the script's checks).
hangar=$fixtures/hangar_start.json
python3 - "$hangar" "$work/ship57.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
ship = next(c for c in d["records"]["BuildData"]["constructInfos"] if c["type"] == 0 and c["id"] == 0)
ship["level"] = 57
json.dump(d, open(sys.argv[2], "w"))
PY
expect 1 'key "BuildData": field "constructInfos[0].level": 57 is outside -1 to 49; it is set to 49' \
    "$station" save import "$work/ship57.json" "$work/r-ship57"
"$station" save import "$hangar" "$work/ship57" || fail "import of $hangar for the ship"
python3 - "$work/ship57/save.db" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rec = json.loads(db.execute("SELECT value FROM records WHERE key = 'BuildData'").fetchone()[0])
next(c for c in rec["constructInfos"] if c["type"] == 0 and c["id"] == 0)["level"] = 57
db.execute("UPDATE records SET value = ? WHERE key = 'BuildData'", (json.dumps(rec),))
db.commit()
PY
expect 0 "script passed" "$station" --data "$install" --save "$work/ship57" --offline --start "2026-12-26 09:00:00" \
    run --script "$(dirname "$0")/ship_level_above_top.station"

# A store whose records table is gone is logged and kept aside, not taken for a new player.
"$station" save import "$mid" "$work/dropped" || fail "import of $mid for the dropped table"
python3 -c 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); db.execute("DROP TABLE records"); db.commit()' \
    "$work/dropped/save.db"
expect 0 'has no table "records"' "$station" --data "$install" --save "$work/dropped" --offline \
    --start "2026-12-26 09:00:00" run --script "$work/frames.station"
ls "$work/dropped" | grep -q '^save.db.corrupt-' || fail "the store without its table was not kept aside"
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

# Settings: a misspelt key, a boolean or number the game cannot read, and a
# host rule table that is not there are refused before the launch, by name.
while IFS='|' read -r option text; do
    expect 2 "$text" "$station" --data "$install" --save "$work/set" --offline $option run --script "$work/from.station"
    [ -e "$work/set/save.db" ] && fail "$option launched the game and stored"
done <<'CASES'
--set scren_width=800|setting "scren_width": the game has no such setting
--set screen_width=99999999999|setting "screen_width": "99999999999" is out of range (1 to 16384)
--set guide_answers_done=maybe|setting "guide_answers_done": "maybe" is not true or false
--set debug_tools=2|setting "debug_tools": "2" is not true or false
--host-rules /no/such/rules.json|--host-rules: cannot read the rule table /no/such/rules.json
CASES
# A settings file of the save folder is read by the same reader.
mkdir -p "$work/setfile" && printf '{"debug_tools": "maybe"}' > "$work/setfile/settings.json"
expect 1 'setting "debug_tools": "maybe" is not true or false' "$station" --data "$install" --save "$work/setfile" \
    --offline run --script "$work/from.station"
# offline=yes is offline: the clock never asks the network.
printf 'wait 8\nexpect log "offline: the network time is not requested"\nquit\n' > "$work/offline.station"
expect 0 "script passed" "$station" --data "$install" --save "$work/offline" --set offline=yes \
    --start "2026-12-26 09:00:00" run --script "$work/offline.station"

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
