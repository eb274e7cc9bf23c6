#!/usr/bin/env python3
"""Exploration levels in `station play` on a pseudo-terminal of 24 rows and
80 columns, won with `go` alone: every move is chosen from what the screen's
level view shows (the ship, the list of what the level holds with its
offsets, a star's sides still to scan), never from known coordinates.

usage: level_test.py STATION INSTALL FIXTURES WORK
"""
import math
import os
import re
import sys

from ptyplay import ROWS, Play, fail, failures, fixtures, fresh

SHIP = re.compile(r"^Level: ship at (-?\d+),(-?\d+)", re.M)
ITEM = re.compile(r"^  - (star|monster|trap|ore rock|pickup|wormhole|target)(?: (\S+))?: (?:here|\S+ \d+ \(([^)]*)\))(.*)$", re.M)
WORDS = {"up": (0, 1), "down": (0, -1), "left": (-1, 0), "right": (1, 0)}
# Where the ship waits off a star's side: inside the scan beam's reach, clear of the star.
SIDE_OFF = 95


def offsets(text):
    """(dx, dy) of "right 260, up 520"."""
    dx = dy = 0
    for word, n in re.findall(r"(right|left|up|down) (\d+)", text or ""):
        ux, uy = WORDS[word]
        dx, dy = dx + ux * int(n), dy + uy * int(n)
    return dx, dy


def view(screen):
    """The ship's place and the listed marks: kind, name, (dx, dy) from the ship, rest."""
    ship = SHIP.search(screen)
    if not ship:
        return None, []
    marks = [(m.group(1), m.group(2), offsets(m.group(3)), m.group(4)) for m in ITEM.finditer(screen)]
    return (int(ship.group(1)), int(ship.group(2))), marks


def word_towards(dx, dy):
    a = math.atan2(dy, dx)
    names = ["right", "up-right", "up", "up-left", "left", "down-left", "down", "down-right"]
    return names[round(a / (math.pi / 4)) % 8]


def settled(p):
    """The screen once the ship has stopped gliding."""
    last = None
    for _ in range(30):
        p.pump(0.3)
        ship, marks = view(p.screen)
        if "LevelResult:" in p.screen or (ship and ship == last):
            return p.screen
        last = ship
    return p.screen


def goal_of(marks):
    """Where to fly next, as (dx, dy) from the ship, and what for."""
    for kind, name, (dx, dy), rest in marks:
        if kind == "wormhole":
            return (dx, dy), "the wormhole", 6
    for kind, name, (dx, dy), rest in marks:
        if kind == "star" and "sides to scan:" in rest:
            sides = rest.split("sides to scan:")[1].split()
            # The side nearest the ship, so the way there keeps clear of the star.
            best = None
            for side in sides:
                sx = sy = 0
                for part in side.split("-"):
                    sx, sy = sx + WORDS[part][0], sy + WORDS[part][1]
                n = math.hypot(sx, sy)
                point = (dx + sx / n * SIDE_OFF, dy + sy / n * SIDE_OFF)
                if best is None or math.hypot(*point) < math.hypot(*best[0]):
                    best = (point, f"the {side} side of {name}")
            return best[0], best[1], 14
    for kind, name, (dx, dy), rest in marks:
        if kind in ("target", "monster"):
            return (dx, dy), f"the {kind} {name}", 12
    return None, None, 0


def win(p, level, limit=90):
    """Steers to the level's result screen; the moves and why, for a failure."""
    moves = []
    speed = 80.0  # units a second of stick, learnt as the ship goes
    waits = 0
    for _ in range(limit):
        screen = settled(p)
        if "LevelResult:" in screen:
            return moves
        ship, marks = view(screen)
        if not ship:
            fail(f"{level}: the level view is not on the screen:\n{screen}")
            return moves
        # Every touch in a level goes to the stick: there is nothing to tap.
        if re.search(r"^Structures \(t NAME\):", screen, re.M):
            fail(f"{level}: the level lists structures to tap:\n{screen}")
            return moves
        (gx, gy), why, near = goal_of(marks)
        if why is None:
            fail(f"{level}: nothing to fly to:\n{screen}")
            return moves
        d = math.hypot(gx, gy)
        if d <= near:
            # At a side: the beam fills it while the ship waits.
            waits += 1
            if waits > 20:
                fail(f"{level}: {why} does not fill:\n{screen}")
                return moves
            p.key("w 1")
            continue
        waits = 0
        seconds = max(0.15, min(1.5, d / speed))
        move = f"go {word_towards(gx, gy)} {seconds:.2f}"
        moves.append(f"{move} towards {why} ({d:.0f} away)")
        p.key(move)
        after, _ = view(settled(p))
        if after and after != ship:
            moved = math.hypot(after[0] - ship[0], after[1] - ship[1])
            if seconds >= 0.5 and moved > 10:
                speed = max(30.0, min(200.0, moved / seconds))
    fail(f"{level}: no result after {limit} moves:\n" + "\n".join(moves[-10:]) + "\n" + p.screen)
    return moves


def play(save_fixture, enter, level, results):
    save = fresh(level)
    p = Play(save, "--save-from", os.path.join(fixtures, save_fixture), speed=3)
    if not enter(p):
        p.key("q")
        p.finish()
        return
    if not p.wait_for(r"(?m)^Level: ship at", 30):
        fail(f"{level}: the level shows no level view:\n{p.screen}")
    else:
        win(p, level)
        for text in results:
            if not p.wait_for(re.escape(text), 10):
                fail(f"{level}: the result screen lacks \"{text}\":\n{p.screen}")
        if re.search(r"^Level: ship at", p.screen, re.M):
            fail(f"{level}: the level view stays over the result:\n{p.screen}")
        if p.press("返回") and not p.wait_for("MainLayer:", 30):
            fail(f"{level}: 返回 does not lead back to the station:\n{p.screen}")
    # Each draw but the goodbye (the echo of the last key follows its prompt).
    tall = [d for d in p.draws if d.rstrip("\n").count("\n") + 1 > ROWS + 1]
    if tall:
        fail(f"{level}: {len(tall)} draws are taller than {ROWS} rows, e.g.:\n{tall[-1]}")
    p.key("q")
    if p.finish() != 0:
        fail(f"{level}: q did not end the game")


def enter_novice(p):
    # The first exploration opens the guided novice level at once.
    return p.press("探索")


def enter_1_1(p):
    return p.press("探索") and p.press("1-1 ", prefix=True) and p.press("探索 -4")


os.makedirs(sys.argv[4], exist_ok=True)
# 1-0: fly to the guide's two points, the monster falls to the ship's guns,
# the star is scanned from its four sides, the wormhole opens.
play("novice_level.json", enter_novice, "level1_0", ["探索成功", "击杀怪物：1/1"])
# 1-1: the star by the start scanned, the wormhole where the ship began.
play("level_run.json", enter_1_1, "level1_1", ["探索成功", "x110"])

print("all passed" if not failures else f"{len(failures)} failed")
sys.exit(1 if failures else 0)
