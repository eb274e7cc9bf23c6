#!/usr/bin/env bash
# The save a whole-game script leaves: export, import into a new folder,
# export again (byte for byte the same), and a launch of that export on a
# fresh copy reaches the station.
set -u
station=$1 install=$2 save=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

"$station" save export "$save" --out "$work/first.json" || fail "export of $save"
"$station" save import "$work/first.json" "$work/again" || fail "import of the export of $save"
"$station" save export "$work/again" --out "$work/second.json" || fail "export of the imported save"
cmp "$work/first.json" "$work/second.json" || fail "export, import, export of $save is not the same file"

# A player who has logged in goes straight on; a new one taps the login button.
if grep -q '"isLogin": true' "$work/first.json"; then login="wait 7"
else login=$'wait 7\nclick UIManager/NormalLayer/SplashLayer/LoginBt'; fi
printf '%s\nwait 3\nexpect hidden UIManager/NormalLayer/SplashLayer\nexpect log "SplashLayer: WarehouseMgr.Init"\nquit\n' \
    "$login" > "$work/launch.station"
"$station" --data "$install" --save "$work/launch" --save-from "$work/first.json" --offline \
    --start "2026-12-26 09:00:00" run --script "$work/launch.station" > "$work/launch.log" 2>&1 ||
    { cat "$work/launch.log"; fail "a launch on the export of $save does not reach the station"; }
echo "round trip of $save: the same file, and a launch reaches the station"
