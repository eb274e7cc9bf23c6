#!/usr/bin/env python3
"""Writes the first chapter's later level templates and their nav-mesh scenes.

A one-off authoring tool, run by hand from the repository root (the build
does not run it):

    python3 tools/levels/make_levels.py

It writes data/resources/Prefabs/Level/Level1_9 .. Level1_24, Level1_6_1,
Level1_12_1 and Level1_18_1 (.prefab.json) and data/scenes/Navmesh1_<n>.json
for each, from the short descriptions in LEVELS below. Objects are copied
from a kit: the first object of each kind in the hand-made templates
Level1_1 .. Level1_8, which this script reads and never writes. Positions
come from a seeded random layout (the level's name is the seed), so a rerun
writes the same files. Each level is checked before it is written: enough
stars for starCount, enough monsters for the kill target, and objects kept
apart and away from the ship's start.
"""

import copy
import json
import pathlib
import random
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVEL_DIR = ROOT / "data/resources/Prefabs/Level"
SCENE_DIR = ROOT / "data/scenes"
KIT_LEVELS = [f"1_{n}" for n in range(1, 9)]

STAR_KINDS = ["BlueStar", "HotStar", "AntNestStar", "BlackSoilStar", "BeeStar"]
SPAWN_KINDS = {  # short name -> the spawner's record class
    "stud": "StudProperty",
    "fire": "FireBrainProprety",
    "turtle": "TurtleProprety",
    "eel": "ElectricEelProprety",
    "boom": "BoomProprety",
}
MONSTER_KINDS = {  # short name -> the placed monster's class
    "wave": "SillyWaveMonster",
    "flea": "FleaMonster",
    "magic": "MagicStarMonster",
    "stareel": "StartEelMonster",
}

# Each level: stars placed and to scan, the targets (kills, scan seconds,
# hull share kept), spawners as (kind, monsters a batch, batches, seconds
# between batches), placed monsters, traps, rocks and pickups, and the
# monsters' strength factor.
LEVELS = [
    dict(name="1_9", stars=4, scan=3, kills=10, time=220, hp=0.7, power=1.05,
         spawners=[("stud", 3, 2, 12), ("fire", 2, 2, 12), ("turtle", 2, 2, 14)],
         monsters=["flea"], torpedo=2, slow=1, rock=1, copper=2, ore=1),
    dict(name="1_10", stars=4, scan=4, kills=12, time=250, hp=0.7, power=1.1,
         spawners=[("fire", 3, 2, 12), ("boom", 2, 2, 14), ("stud", 2, 2, 12)],
         monsters=["wave"], torpedo=2, slow=2, rock=1, copper=2, ore=1),
    dict(name="1_11", stars=5, scan=4, kills=12, time=260, hp=0.7, power=1.15,
         spawners=[("turtle", 3, 2, 12), ("eel", 2, 2, 14), ("stud", 2, 2, 12)],
         monsters=["flea", "magic"], torpedo=2, slow=2, rock=2, copper=2, ore=1),
    dict(name="1_12", stars=5, scan=4, kills=14, time=260, hp=0.7, power=1.2,
         spawners=[("fire", 3, 2, 12), ("boom", 2, 2, 14), ("eel", 2, 2, 14), ("stud", 2, 1, 10)],
         monsters=["wave"], torpedo=3, slow=2, rock=2, copper=2, ore=1),
    dict(name="1_13", stars=5, scan=5, kills=14, time=300, hp=0.7, power=1.25,
         spawners=[("turtle", 3, 2, 12), ("fire", 3, 2, 12), ("boom", 2, 2, 14)],
         monsters=["flea", "stareel"], torpedo=3, slow=2, rock=2, copper=3, ore=1),
    dict(name="1_14", stars=5, scan=5, kills=15, time=290, hp=0.75, power=1.3,
         spawners=[("stud", 3, 2, 12), ("eel", 2, 2, 14), ("fire", 3, 2, 12), ("turtle", 2, 1, 10)],
         monsters=["wave", "magic"], torpedo=3, slow=3, rock=2, copper=3, ore=1),
    dict(name="1_15", stars=5, scan=5, kills=16, time=290, hp=0.75, power=1.35,
         spawners=[("boom", 3, 2, 12), ("turtle", 3, 2, 12), ("eel", 2, 2, 14), ("stud", 2, 2, 12)],
         monsters=["flea", "wave"], torpedo=3, slow=3, rock=2, copper=3, ore=2),
    dict(name="1_16", stars=6, scan=5, kills=17, time=300, hp=0.75, power=1.4,
         spawners=[("fire", 3, 2, 12), ("boom", 3, 2, 12), ("stud", 3, 2, 12), ("eel", 2, 1, 14)],
         monsters=["stareel", "magic"], torpedo=4, slow=3, rock=2, copper=3, ore=2),
    dict(name="1_17", stars=6, scan=5, kills=18, time=290, hp=0.75, power=1.45,
         spawners=[("turtle", 3, 2, 12), ("fire", 3, 2, 12), ("eel", 2, 2, 14), ("boom", 2, 2, 14)],
         monsters=["flea", "wave"], torpedo=4, slow=3, rock=3, copper=3, ore=2),
    dict(name="1_18", stars=6, scan=6, kills=18, time=330, hp=0.75, power=1.5,
         spawners=[("stud", 3, 2, 12), ("fire", 3, 2, 12), ("boom", 3, 2, 12), ("turtle", 2, 1, 10)],
         monsters=["magic", "stareel"], torpedo=4, slow=4, rock=3, copper=3, ore=2),
    dict(name="1_19", stars=6, scan=6, kills=20, time=320, hp=0.8, power=1.55,
         spawners=[("eel", 3, 2, 14), ("turtle", 3, 2, 12), ("fire", 3, 2, 12), ("stud", 2, 2, 12)],
         monsters=["flea", "wave", "magic"], torpedo=4, slow=4, rock=3, copper=4, ore=2),
    dict(name="1_20", stars=6, scan=6, kills=20, time=320, hp=0.8, power=1.6,
         spawners=[("boom", 3, 2, 12), ("fire", 3, 2, 12), ("eel", 2, 2, 14), ("stud", 3, 2, 12),
                   ("turtle", 2, 1, 10)],
         monsters=["stareel", "wave"], torpedo=5, slow=4, rock=3, copper=4, ore=2),
    dict(name="1_21", stars=7, scan=6, kills=22, time=320, hp=0.8, power=1.65,
         spawners=[("turtle", 3, 2, 12), ("fire", 3, 2, 12), ("boom", 3, 2, 12), ("eel", 2, 2, 14)],
         monsters=["flea", "magic", "stareel"], torpedo=5, slow=4, rock=3, copper=4, ore=2),
    dict(name="1_22", stars=7, scan=6, kills=22, time=310, hp=0.8, power=1.7,
         spawners=[("stud", 3, 2, 12), ("eel", 3, 2, 14), ("fire", 3, 2, 12), ("boom", 2, 2, 14),
                   ("turtle", 2, 1, 10)],
         monsters=["wave", "flea"], torpedo=5, slow=5, rock=3, copper=4, ore=2),
    dict(name="1_23", stars=7, scan=7, kills=24, time=350, hp=0.8, power=1.75,
         spawners=[("fire", 3, 2, 12), ("boom", 3, 2, 12), ("turtle", 3, 2, 12), ("eel", 2, 2, 14),
                   ("stud", 2, 1, 10)],
         monsters=["magic", "stareel", "wave"], torpedo=6, slow=5, rock=4, copper=4, ore=2),
    dict(name="1_24", stars=7, scan=7, kills=26, time=340, hp=0.85, power=1.8,
         spawners=[("stud", 3, 2, 12), ("fire", 3, 2, 12), ("boom", 3, 2, 12), ("eel", 3, 2, 14),
                   ("turtle", 3, 1, 10)],
         monsters=["flea", "wave", "magic", "stareel"], torpedo=6, slow=5, rock=4, copper=4, ore=3),
    # The branches: harder than the level they hang from.
    dict(name="1_6_1", stars=4, scan=4, kills=12, time=240, hp=0.7, power=1.15,
         spawners=[("fire", 3, 2, 12), ("turtle", 3, 2, 12)],
         monsters=["magic", "flea"], torpedo=3, slow=2, rock=2, copper=3, ore=1),
    dict(name="1_12_1", stars=5, scan=5, kills=18, time=280, hp=0.75, power=1.45,
         spawners=[("eel", 3, 2, 14), ("boom", 3, 2, 12), ("stud", 3, 2, 12)],
         monsters=["stareel", "wave"], torpedo=4, slow=3, rock=3, copper=4, ore=2),
    dict(name="1_18_1", stars=7, scan=7, kills=24, time=330, hp=0.85, power=1.8,
         spawners=[("fire", 3, 2, 12), ("turtle", 3, 2, 12), ("boom", 3, 2, 12), ("eel", 3, 2, 14)],
         monsters=["magic", "stareel", "flea"], torpedo=6, slow=5, rock=4, copper=4, ore=3),
]

# How far apart things stay: stars (collider 40, scan ring 46) need room to
# be circled, spawners and placed monsters start well away from the ship.
STAR_GAP = 180
GAP = 70
SHIP_GAP_STAR = 110
SHIP_GAP_HOSTILE = 320
SHIP_GAP_TRAP = 140
EDGE = 70
# A star is scanned from all round, about 100 out: it keeps that room from
# the walls.
STAR_EDGE = 150
# The level scene's walls enclose a square of this side around the origin.
SIDE = 1000


def key_of(obj):
    classes = [c["class"] for c in obj.get("components", [])]
    if classes and classes[-1] == "LevelMonsterSpawn":
        return next(c for c in classes if c in SPAWN_KINDS.values())
    return classes[-1] if classes else None


def load_kit():
    kit = {}
    for level in KIT_LEVELS:
        path = LEVEL_DIR / f"Level{level}.prefab.json"
        for obj in json.loads(path.read_text(encoding="utf-8"))["root"]["children"]:
            kit.setdefault(key_of(obj), obj)
    wanted = set(STAR_KINDS) | set(SPAWN_KINDS.values()) | set(MONSTER_KINDS.values()) | {
        "CopperMine", "MetalMine", "MeteoriteMine", "TorpedoTrap", "MeteoriteTrap"}
    missing = sorted(wanted - set(kit))
    if missing:
        sys.exit(f"make_levels: the kit templates lack {', '.join(missing)}")
    return kit


def rename_refs(node, old, new):
    if isinstance(node, dict):
        for k, v in node.items():
            if k == "ref" and isinstance(v, str) and (v == old or v.startswith(old + "/")):
                node[k] = new + v[len(old):]
            else:
                rename_refs(v, old, new)
    elif isinstance(node, list):
        for v in node:
            rename_refs(v, old, new)


def place(kit_obj, name, pos):
    obj = copy.deepcopy(kit_obj)
    rename_refs(obj, obj["name"], name)
    obj["name"] = name
    obj["position"] = [pos[0], 0, pos[1]]
    return obj


def strengthen(obj, power):
    # Harder levels: more health and attack on the same kinds.
    for comp in obj.get("components", []):
        fields = comp.get("fields", {})
        if "blood" in fields and "type" in fields:
            fields["blood"] = round(fields["blood"] * power)
            if "atk" in fields:
                fields["atk"] = round(fields["atk"] * power)


class Layout:
    def __init__(self, name, side):
        self.name = name
        self.rng = random.Random("Level" + name)
        self.half = side // 2 - EDGE
        self.ship = (-(self.half - 50), -(self.half - 50))
        self.taken = []  # (x, z, gap)

    def pick(self, gap, ship_gap, edge=EDGE):
        step = 10
        reach = self.half + EDGE - edge
        for _ in range(20000):
            x = self.rng.randrange(-reach, reach + 1, step)
            z = self.rng.randrange(-reach, reach + 1, step)
            if dist((x, z), self.ship) < ship_gap:
                continue
            if all(dist((x, z), (tx, tz)) >= max(gap, tg) for tx, tz, tg in self.taken):
                self.taken.append((x, z, gap))
                return (x, z)
        sys.exit(f"make_levels: no room left on the map of {self.name} (gap {gap}, {len(self.taken)} placed)")


def dist(a, b):
    return ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5


def build(level, kit):
    name = level["name"]
    assert 0 < level["scan"] <= level["stars"], name
    layout = Layout(name, SIDE)
    children = []
    for i in range(level["stars"]):
        kind = STAR_KINDS[i % len(STAR_KINDS)]
        children.append(place(kit[kind], f"Star{i}", layout.pick(STAR_GAP, SHIP_GAP_STAR, STAR_EDGE)))
    for prefix, kind, count in (("Copper", "CopperMine", level["copper"]), ("Ore", "MetalMine", level["ore"])):
        for i in range(count):
            children.append(place(kit[kind], f"{prefix}{i}", layout.pick(GAP, 0)))
    for prefix, kind, count in (("Rock", "MeteoriteMine", level["rock"]), ("Torpedo", "TorpedoTrap", level["torpedo"]),
                                ("Slow", "MeteoriteTrap", level["slow"])):
        for i in range(count):
            children.append(place(kit[kind], f"{prefix}{i}", layout.pick(GAP, SHIP_GAP_TRAP)))
    spawned = 0
    for i, (kind, count, batches, interval) in enumerate(level["spawners"]):
        obj = place(kit[SPAWN_KINDS[kind]], f"Spawn{i}", layout.pick(GAP, SHIP_GAP_HOSTILE))
        data = next(c for c in obj["components"] if c["class"] == "LevelMonsterSpawnData")["fields"]
        data.update(monsterCount=count, monsterBatch=batches, batchInterval=interval)
        strengthen(obj, level["power"])
        children.append(obj)
        spawned += count * batches
    names = {}
    for kind in level["monsters"]:
        cls = MONSTER_KINDS[kind]
        prefix = kit[cls]["name"].rstrip("0123456789")
        n = names.get(prefix, 0)
        names[prefix] = n + 1
        obj = place(kit[cls], f"{prefix}{n}", layout.pick(GAP, SHIP_GAP_HOSTILE))
        strengthen(obj, level["power"])
        children.append(obj)
    if spawned + len(level["monsters"]) < level["kills"]:
        sys.exit(f"make_levels: level {name} asks for {level['kills']} kills but makes "
                 f"{spawned + len(level['monsters'])} monsters")
    data = {
        "levelMode": "Normal",
        "timer": 0,
        "collectTotalCount": 0,
        "starCount": level["scan"],
        "levelTarget": {"monsterCount": level["kills"], "scanTime": level["time"], "remainHp": level["hp"]},
        "shipPos": [layout.ship[0], 0, layout.ship[1]],
        "endWormholePos": [0, 0, 0],
        "mapLength": SIDE,
    }
    return {"root": {"name": f"Level{name}", "components": [{"class": "Level"}, {"class": "LevelData", "fields": data}],
                     "children": children}}


def navmesh(name, side):
    return {"objects": [{"name": f"Navmesh{name}", "components": [{"class": "NavMeshSurface", "fields": {
        "boxes": [{"center": [0, -0.5, 0], "size": [side, 1, side]}],
        "settings": {"agentRadius": 8, "agentHeight": 4, "agentClimb": 1, "cellSize": 4, "cellHeight": 0.5,
                     "tileSize": 64}}}]}]}


def write(path, doc):
    path.write_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


def main():
    kit = load_kit()
    for level in LEVELS:
        if level["name"] in KIT_LEVELS or level["name"] == "1_0":
            sys.exit(f"make_levels: {level['name']} is hand-made and not written here")
        write(LEVEL_DIR / f"Level{level['name']}.prefab.json", build(level, kit))
        write(SCENE_DIR / f"Navmesh{level['name']}.json", navmesh(level["name"], SIDE))
    print(f"make_levels: wrote {len(LEVELS)} levels")


if __name__ == "__main__":
    main()
