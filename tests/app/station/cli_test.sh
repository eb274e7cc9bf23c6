#!/usr/bin/env bash
# station save export / import, --save-from, and the runner's refusals.
set -u
station=$1 install=$2 fixtures=$3 work=$4 tables=$5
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
variant("loud", lambda d: d["preferences"].__setitem__("volume", 7.5))
variant("flag-pref", lambda d: d["preferences"].__setitem__("GuideIsAllComplete", 7))
variant("text-flag", lambda d: d["preferences"].__setitem__("启动游戏", "sent"))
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
loud preference "volume": 7.5 is above 1.0; it is set to 1.0
flag-pref preference "GuideIsAllComplete": 7 is not a flag (0 to 1); it is set to 0
text-flag preference "启动游戏": "sent" is not an integer; it is set to 1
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
def arch99(r):
    for a in r["ArchitectureData"]["architectureInfos"]: a["level"] = 99
def ship(r): r["ShipData"]["shipInfoList"] = [{"id": 0, "level": 500, "star": 1, "isNew": False, "chipCount": 0, "skillLevelArr": []}]
def layer(r): r["TaskData"]["globalTaskDatas"] = [{"taskRate": 0.0, "id": 1, "layer": 50, "status": 1}]
def level(r):
    r["AppData"]["levelResultDict"] = [{"key": {"bigIdx": 99, "smallIdx": 1, "branchIdx": 0},
        "value": {"monsterCount": 1, "collectCount": 0, "scanTime": 0, "remainHp": 0.5, "exploreTime": 0}}]
def unlockres(r): r["UserData"]["unlockResList"] = [2, 7, 500]
def advres(r): r["UserData"]["advResRecodes"] = [{"resEnum": 1100, "count": 100}]
def pirate(r):
    r["RoleData"]["enemyInfoList"] = [{"idx": 0, "id": 0, "name": "星际海盗", "blood": 1.0, "totalBlood": 1.0, "atk": 1.0,
        "moveSpeed": 3.5, "atkDistance": 3, "atkInterval": 1.2, "spawnPos": [100.0, 10.0, 80.0], "worldPos": [1e30, 10.0, 80.0]}]
def turret(r):
    r["RoleData"]["turretInfoList"] = [{"type": 1, "buildId": 14, "level": 99, "attack": 15, "blood": 300.0,
        "totalBlood": 300.0, "attackSpeed": 1.5, "range": 12}]
def slot(r, change):
    offer = {"id": 7, "gridType": [3, 5], "rewardRes": [{"type": 8, "id": 0, "count": 5}],
             "expendRes": [{"type": 2, "id": 0, "count": 20}], "scienceLevel": [1, 10]}
    change(offer)
    r["UserData"]["gameShopInfo"] = [{"isBuy": False, "data": offer}]
def price(r): slot(r, lambda o: o["expendRes"][0].__setitem__("count", -50))
def item(r): slot(r, lambda o: o["rewardRes"][0].__setitem__("type", 987654))
def offer(r): slot(r, lambda o: o.__setitem__("id", 99999))
def sign(r): r["UIData"]["signIdx"] = 8
for change in (tech99, techlevel, unbuilt, customer, negative, making, crystal, district, props, booths,
               rate, beyond, nobuild, unbuiltarch, stamina, goods, guide, arch99, ship, layer, level,
               unlockres, advres, pirate, turret, price, item, offer, sign):
    d = json.load(open(mid))
    change(d["records"])
    json.dump(d, open(f"{work}/mend-{change.__name__}.json", "w"))
PY
# A third cell marks a record the launch does not load (it loads when its
# screen first opens): its import is tried here, its load by SaveDomains.
while IFS='|' read -r name text unloaded; do
    expect 1 "$text" "$station" save import "$work/mend-$name.json" "$work/r-mend-$name"
    [ -n "$unloaded" ] && continue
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
crystal|key "AppData": field "floatingInfos[0].pos": [5000.0,8.0,40.0] is outside [-175.0,-110.0,-115.0] to [155.0,110.0,195.0]; it is set to [-10.0,8.0,40.0]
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
arch99|key "ArchitectureData": field "architectureInfos[0].level": 99 is not a level of its kind's table (-1 to 10); it is set to 10
ship|key "ShipData": field "shipInfoList[0].level": 500 is not a level of its ship's rows (0 to 49); it is set to 49|not at launch
layer|key "TaskData": field "globalTaskDatas[0].layer": 50 is not the layer of its task's row (1 to 1); it is set to 1|not at launch
level|key "AppData": field "levelResultDict[0].key.bigIdx": 99 names no level row; the entry is dropped
unlockres|key "UserData": field "unlockResList[2]": 500 is not a wallet resource (0 to 9); the entry is dropped
advres|key "UserData": field "advResRecodes[0].resEnum": 1100 is not a wallet resource (0 to 9); the entry is dropped
pirate|key "RoleData": field "enemyInfoList[0].worldPos": [1.0000000150474662e+30,10.0,80.0] is outside [-400.0,-250.0,-300.0] to [360.0,340.0,350.0]; it is set to [100.0,10.0,80.0]
turret|key "RoleData": field "turretInfoList[0].level": 99 is not a level of its table (-1 to 2); it is set to 2
price|key "UserData": field "gameShopInfo[0].data.expendRes[0].count": -50 is a negative count; it is set to 0
item|key "UserData": field "gameShopInfo[0].data.rewardRes[0].type": 987654 names no inventory row; the entry is dropped
offer|key "UserData": field "gameShopInfo[0].data.id": 99999 names no shop row (or -1, an empty slot); it is set to -1
sign|key "UIData": field "signIdx": 8 is outside 0 to 7; it is set to 7|not at launch
CASES

# A pirate of a saved wave stored far outside the station (an older build or
# a hand edit): the load puts it at the first black hole, the turrets meet it
# and the wave ends (it would fly in for ever).
"$station" save import "$fixtures/pirate_wave_saved.json" "$work/lost-pirate" || fail "import of pirate_wave_saved.json"
python3 - "$work/lost-pirate/save.db" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
role = json.loads(db.execute("SELECT value FROM records WHERE key = 'RoleData'").fetchone()[0])
role["enemyInfoList"][0]["worldPos"] = [1e30, 9.0, 74.0]
db.execute("UPDATE records SET value = ? WHERE key = 'RoleData'", (json.dumps(role, separators=(",", ":")),))
db.commit()
PY
printf '%s\n' 'wait 10' 'expect log "key \"RoleData\": field \"enemyInfoList[0].worldPos\": [1.0000000150474662e+30,9.0,74.0] is outside"' \
    'click UIManager/NormalLayer/GiftDlg/CloseBt' 'wait 1' 'host EnemyManager SetSpawnPosList' 'host EnemyManager LoadEnemyData' \
    'wait 60' 'expect visible UIManager/NormalLayer/WarResultDlg' 'expect text "防御成功"' 'quit' > "$work/lost-pirate.station"
expect 0 "script passed" "$station" --data "$install" --save "$work/lost-pirate" --offline --start "2026-12-26 09:00:00" \
    run --script "$work/lost-pirate.station"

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

# A preference the game cannot use is mended at the launch, one line each
# naming the store, key, value and new value; the folder then carries over.
"$station" save import "$mid" "$work/prefs" || fail "import of $mid for the preferences"
python3 - "$work/prefs/prefs.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key, kind, value in [("volume", 1, float("inf")), ("isMusicOn", 0, -1), ("dateTick", 2, "soon")]:
    db.execute("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)", (key, kind, value))
db.commit()
PY
cat > "$work/prefs.station" <<'SCRIPT'
frames 2
expect log "prefs.db: key \"volume\": inf is not a finite number; it is set to 1.0"
expect log "prefs.db: key \"isMusicOn\": -1 is not a switch (0 to 1); it is set to 1"
expect log "prefs.db: key \"dateTick\": \"soon\" is not a tick count; it is set to \"0\""
expect pref isMusicOn "1"
quit
SCRIPT
expect 0 "script passed" "$station" --data "$install" --save "$work/prefs" --offline --start "2026-12-26 09:00:00" \
    run --script "$work/prefs.station"
"$station" save export "$work/prefs" --out "$work/prefs.json" || fail "export of the mended preferences"
"$station" save import "$work/prefs.json" "$work/prefs-in" || fail "the mended preferences do not import"

# An export reads the folder as it stands: a store the game would move aside
# is named, and nothing in the folder changes (the log's shared-memory index
# aside); the last commits of a killed game, still in the log, are exported.
cat > "$work/killed.py" <<'PY'
import json, os, sqlite3
db = sqlite3.connect("save.db", isolation_level=None)
db.execute("PRAGMA wal_autocheckpoint=0")
rec = json.loads(db.execute("SELECT value FROM records WHERE key = 'UserData'").fetchone()[0])
rec["coin"] = 777
db.execute("UPDATE records SET value = ? WHERE key = 'UserData'", (json.dumps(rec),))
os._exit(0)  # killed: the commit stays in save.db-wal
PY
while IFS='|' read -r kind make want text; do
    rm -rf "$work/ex-$kind" && "$station" save import "$mid" "$work/ex-$kind" || fail "import for the $kind export"
    (cd "$work/ex-$kind" && eval "$make")
    state() { (cd "$work/ex-$kind" && ls -A | grep -v -- '-shm$' | xargs md5sum --); }
    before=$(state)
    expect "$want" "$text" "$station" save export "$work/ex-$kind" --out "$work/ex-$kind.json"
    [ "$(state)" = "$before" ] || fail "the export of the $kind folder changed it"
    [ "$want" = 0 ] || [ ! -e "$work/ex-$kind.json" ] || fail "the refused $kind export wrote its file"
done <<'CASES'
sound|:|0|
killed|python3 "$work/killed.py"|0|
empty-save|: > save.db|1|save.db is not a readable store (it is empty (0 bytes)); nothing is exported
damaged-save|printf 'not a store' > save.db|1|save.db is not a readable store (file is not a database)
empty-prefs|: > prefs.db|0|prefs.db is not a readable store (it is empty (0 bytes)); no preference is exported
CASES
[ -s "$work/ex-killed/save.db-wal" ] || fail "the killed game's log was not kept for the export"
grep -q '"coin": 777' "$work/ex-killed.json" || fail "the export lost the killed game's last commit"

# Imports a prepared save into a folder, then runs a Python statement on the
# stored record `rec` of a key: a store as an older build or a hand edit leaves it.
planted() {  # fixture folder key statement
    "$station" save import "$1" "$2" || fail "import of $1 into $2"
    python3 - "$2/save.db" "$3" "$4" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rec = json.loads(db.execute("SELECT value FROM records WHERE key = ?", (sys.argv[2],)).fetchone()[0])
exec(sys.argv[3])
db.execute("UPDATE records SET value = ? WHERE key = ?", (json.dumps(rec), sys.argv[2]))
db.commit()
PY
}
# Owned ships stored with a level above their rows' last and an id of no
# ship row: the first store-all (here a focus loss) loads the record, sets
# the level to the last and drops the entry of no row, whole.
planted "$fixtures/ship_owned.json" "$work/ships" ShipData \
    'ship = rec["shipInfoList"][0]; rec["shipInfoList"].append(dict(ship, id=1)); ship["level"] = 99'
expect 0 "script passed" "$station" --data "$install" --save "$work/ships" --offline --start "2026-12-26 09:00:00" \
    run --script "$(dirname "$0")/ship_entries_mended.station"
# Shop slots stored with a negative price and a price of no item: the load
# mends both; the shop hides the slot left without a price and sells the
# other for nothing, never paying the player for a purchase.
planted "$fixtures/game_shop_drawn.json" "$work/shop" UserData \
    's = rec["gameShopInfo"]; s[3]["data"]["expendRes"][0]["count"] = -50; s[6]["data"]["expendRes"][0]["type"] = 987654'
expect 0 "script passed" "$station" --data "$install" --save "$work/shop" --offline --start "2026-12-26 09:00:00" \
    run --script "$(dirname "$0")/shop_offers_mended.station"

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

# A table row cut short loads with the fields of its missing columns at their
# defaults: encipher and the game's load name the table and the line, and
# validate refuses it.
cp -r "$install" "$work/short-data"
"$tables" decipher "$install/Resources/Config/LevelConfig.bytes" > "$work/LevelConfig.txt" || fail "decipher LevelConfig"
sed -i 's/^1_2|\*|3|\*|.*$/1_2|*|3/' "$work/LevelConfig.txt"
short='LevelConfigDatabase (Config/LevelConfig) line 4: key "1_2": [row-short] the row has 2 cells but the header has 4'
expect 0 "$short" "$tables" encipher "$work/LevelConfig.txt" "$work/short-data/Resources/Config/LevelConfig.bytes"
expect 1 'LevelConfig.bytes:4: [row-short] key "1_2": the row has 2 cells' "$tables" validate "$work/short-data/Resources/Config"
# A header cell without its type would stop the game on the splash: encipher refuses it and writes nothing.
sed '1s|^关卡/levelIdx|levelIdx|' "$work/LevelConfig.txt" > "$work/LevelConfig-nohead.txt"
expect 1 'LevelConfigDatabase (Config/LevelConfig) line 1: header cell 1 "levelIdx" needs a label and a field name' \
    "$tables" encipher "$work/LevelConfig-nohead.txt" "$work/refused/LevelConfig.bytes"
[ -e "$work/refused/LevelConfig.bytes" ] && fail "a refused table was enciphered"
# The start-up goes on to the login, where a table that cannot load stops it.
printf 'wait 9\nexpect text "登录"\nexpect log "%s"\nquit\n' "${short//\"/\\\"}" > "$work/short.station"
expect 0 "script passed" "$station" --data "$work/short-data" --save "$work/short-save" --offline \
    --start "2026-12-26 09:00:00" run --script "$work/short.station"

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
follow guide at 13 0|usage: follow guide [until "LOG TEXT"
follow guide done 4 max 0|usage: follow guide [until "LOG TEXT"
kill now|usage: kill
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

# A rule table or a settings file the game cannot read is refused before the
# launch too, naming the file.
printf '{"rules": 3}' > "$work/notrules.json"
mkdir -p "$work/badjson" && printf '{"debug_tools": tru' > "$work/badjson/settings.json"
expect 2 "--host-rules: not a rule table: $work/notrules.json" "$station" --data "$install" --save "$work/set" --offline \
    --host-rules "$work/notrules.json" run --script "$work/from.station"
expect 2 "Settings $work/badjson/settings.json: not valid JSON" "$station" --data "$install" --save "$work/badjson" \
    --offline run --script "$work/from.station"
[ -e "$work/set/save.db" ] || [ -e "$work/badjson/save.db" ] && fail "a file the game cannot read launched it and stored"

# Import makes the folder it names and nothing on the way: a/../b is b.
mkdir -p "$work/dots" && (cd "$work/dots" && "$station" save import "$mid" nota/../made) || fail "import into nota/../made"
[ -e "$work/dots/nota" ] && fail "import into nota/../made made nota"
[ -e "$work/dots/made/save.db" ] || fail "import into nota/../made did not make made"
# So does a game's --save, with or without a prepared save.
for from in "" "--save-from $mid"; do
    rm -rf "$work/dots"/* && out=$(cd "$work/dots" && "$station" --data "$install" --save nota/../game $from \
        --offline --start "2026-12-26 09:00:00" run --script "$work/frames.station" 2>&1) ||
        fail "a game on --save nota/../game $from: $out"
    [ -e "$work/dots/nota" ] && fail "a game on --save nota/../game ${from:+(from a save) }made nota"
    [ -e "$work/dots/game/save.db" ] || fail "a game on --save nota/../game ${from:+(from a save) }did not store in game"
done

# A record the game kept aside as unreadable exports as its text, with a
# warning; import names it, and once it is removed the rest imports.
"$station" save import "$mid" "$work/aside" || fail "import of $mid for the kept-aside record"
python3 -c 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); db.execute("UPDATE records SET value = ? WHERE key = ?", ("{not json", "UserData")); db.commit()' \
    "$work/aside/save.db"
expect 0 'the stored text is kept under "UserData.unreadable-' "$station" --data "$install" --save "$work/aside" \
    --offline --start "2026-12-26 09:00:00" run --script "$work/frames.station"
expect 0 'key "UserData.unreadable-' "$station" save export "$work/aside" --out "$work/aside.json"
expect 1 'a record the game kept aside as unreadable; remove it from the file' "$station" save import "$work/aside.json" "$work/aside-in"
python3 - "$work/aside.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
d["records"] = {k: v for k, v in d["records"].items() if ".unreadable-" not in k}
json.dump(d, open(sys.argv[1], "w"))
PY
"$station" save import "$work/aside.json" "$work/aside-in" || fail "the save without its kept-aside record does not import"

# A store that is not a regular file, or holds no byte, is moved aside by
# name and a fresh one started; a named pipe must not hang the launch.
while IFS='|' read -r kind make text; do
    rm -rf "$work/odd-$kind" && mkdir -p "$work/odd-$kind"
    (cd "$work/odd-$kind" && eval "$make")
    expect 0 "save.db\" is not a readable store ($text" timeout 60 "$station" --data "$install" --save "$work/odd-$kind" \
        --offline --start "2026-12-26 09:00:00" run --script "$work/frames.station"
    ls "$work/odd-$kind" | grep -q '^save.db.corrupt-' || fail "the $kind save.db was not kept aside"
done <<'CASES'
empty|: > save.db|it is empty
pipe|mkfifo save.db|it is not a regular file but a named pipe
folder|mkdir save.db|it is not a regular file but a folder
CASES

# A store the player may not write, or in a folder the player may not write:
# one error line each, a notice on the screen, and the game plays on from
# what the file holds without a failing store. (Root writes any file: it
# plays without the right to.)
unprivileged() {
    if [ "$(id -u)" != 0 ]; then "$@"
    elif command -v setpriv > /dev/null; then setpriv --bounding-set=-dac_override,-dac_read_search,-fowner "$@"
    else echo "no setpriv: the read-only store is not tried as root"; return 0; fi
}
printf 'wait 1\nexpect text "存档无法写入，本次游戏进度不会保存"\nexpect saved UserData "\\"coin\\":25000"\nwait 70\nquit\n' > "$work/ro.station"
while IFS='|' read -r kind locked why; do
    "$station" save import "$mid" "$work/ro-$kind" || fail "import of $mid for the read-only $kind"
    chmod "${locked%% *}" "$work/ro-$kind/${locked#* }"
    before=$(md5sum < "$work/ro-$kind/save.db")
    out=$(unprivileged "$station" --data "$install" --save "$work/ro-$kind" --offline --start "2026-12-26 09:00:00" \
        run --script "$work/ro.station" 2>&1)
    chmod u+w "$work/ro-$kind" "$work/ro-$kind/save.db"
    [[ "$out" == "no setpriv"* ]] && continue
    [[ "$out" == *"script passed"* ]] || fail "the read-only $kind: $out"
    [[ "$out" == *"save.db\" ($why); this run keeps that store in memory only, starting from what the file holds"* ]] ||
        fail "the read-only $kind was not named: $out"
    grep -q "AutoSaveDataError" <<<"$out" && fail "the read-only $kind failed store by store: $out"
    [ "$(md5sum < "$work/ro-$kind/save.db")" = "$before" ] || fail "the read-only $kind changed the store"
done <<'CASES'
file|444 save.db|the file is read-only
folder|555 .|attempt to write a readonly database
CASES

# A start-up stopped by a table it cannot load stores nothing: a new
# player's folder stays empty, a returning one's save stays as it was.
cp -rs "$install" "$work/broken"
rm "$work/broken/Resources/Config/AccumulatorConfig.bytes"
printf 'wait 8\nexpect text "配置表加载失败，无法进入游戏"\nquit\n' > "$work/broken.station"
python3 - "$fixtures/new_station_done.json" "$work/unsent.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for once in ("启动游戏", "澄穹坊Logo"):
    del d["preferences"][once]
json.dump(d, open(sys.argv[2], "w"))
PY
"$station" save import "$work/unsent.json" "$work/stopped" || fail "import of the save for the stopped start-up"
"$station" save export "$work/stopped" --out "$work/stopped-before.json"
mkdir -p "$work/stopped-new"
for folder in stopped stopped-new; do
    expect 0 "script passed" "$station" --data "$work/broken" --save "$work/$folder" --offline \
        --start "2026-12-26 09:00:00" run --script "$work/broken.station"
done
"$station" save export "$work/stopped" | cmp -s - "$work/stopped-before.json" ||
    fail "a start-up stopped by its tables changed the save"
ls -A "$work/stopped-new" | grep -qv '^station.lock$' && fail "a start-up stopped by its tables stored: $(ls -A "$work/stopped-new")"

# One game per save folder: a second launch on a folder in use says so and
# exits 2, whatever it is; a lock left by a killed game blocks nothing.
rm -rf "$work/busy" && mkfifo "$work/busy.in"
"$station" --data "$install" --save "$work/busy" --offline play < "$work/busy.in" > "$work/busy.log" 2>&1 &
first=$!
exec 9> "$work/busy.in"  # the first game's input, held open
for _ in $(seq 300); do grep -qx "$first" "$work/busy/station.lock" 2> /dev/null && break; sleep 0.1; done
# (The window's case only where the build has the window.)
while read -r what; do
    [[ "$what" == *" window" && ! -x "$(dirname "$station")/station-window" ]] && continue
    expect 2 "$work/busy is in use by another game (process $first)" eval "$what"
done <<CASES
"$station" --data "$install" --save "$work/busy" --offline run --script "$work/frames.station"
"$station" --data "$install" --save "$work/busy" --offline play < /dev/null
"$station" --data "$install" --save "$work/busy" --offline window
"$station" --data "$install" --save "$work/busy" --save-from "$mid" --offline run --script "$work/frames.station"
"$station" save import "$mid" "$work/busy"
CASES
kill -KILL "$first"
wait "$first" 2> /dev/null
exec 9>&-
expect 0 "script passed" "$station" --data "$install" --save "$work/busy" --offline run --script "$work/frames.station"

# A signal ends a run as `quit` does: the store-all runs (the quit's time is
# stored), the script stops there and the status tells which signal.
printf 'wait 8\nclick UIManager/NormalLayer/SplashLayer/LoginBt\nwait 20\nwait 3600\nwait 3600\n' > "$work/long.station"
for sig in INT TERM HUP; do
    rm -rf "$work/sig"
    # A background job of a script starts with SIGINT ignored: given back its default here.
    python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execv(sys.argv[1], sys.argv[1:])' \
        "$station" --data "$install" --save "$work/sig" --offline --start "2026-12-26 09:00:00" \
        run --script "$work/long.station" > "$work/sig.out" 2>&1 &
    pid=$!
    for _ in $(seq 1 200); do grep -q "> wait 3600" "$work/sig.out" && break; sleep 0.1; done
    kill -"$sig" "$pid"
    wait "$pid"
    rc=$?
    want=$((128 + $(kill -l "$sig")))
    [ "$rc" = "$want" ] || fail "a run exited $rc on SIG$sig, not $want: $(tail -3 "$work/sig.out")"
    grep -q "stopped, the game quit on a signal" "$work/sig.out" || fail "a run on SIG$sig did not say it stopped"
    quit=$("$station" save export "$work/sig" | python3 -c 'import json,sys; print(json.load(sys.stdin)["records"]["AppData"]["outLineTime"])')
    [[ "$quit" == 2026-12-26* ]] || fail "SIG$sig stored no quit (outLineTime $quit)"
done

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
