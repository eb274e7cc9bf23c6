#!/usr/bin/env python3
"""The tutorial's last lesson in `station play` on a pseudo-terminal of 24
rows and 80 columns, to its end (the preference GuideIsAllComplete 1), by
what the screen shows alone: the guide's finger line, the offered
"continue", and what the screen asks for between the pointed steps (a
finished upgrade's row and its completion button, the level's preview).
The lesson starts at technology level 5, which a terminal player reaches by
winning an exploration level (level_test.py); the prepared save stands
there, the upgrade to level 5 built.

usage: tutorial_test.py STATION INSTALL FIXTURES WORK
"""
import os
import re
import sys
import time

from ptyplay import Play, exported, fail, failures, fixtures, fresh

# What a player presses when the finger points at nothing: the offered
# continue, a finished build's row (it brings the camera there) and its
# completion, the preview's close. Labels of buttons without a text may be
# their object names or what they do.
OFFERED = [r"点击任意位置继续", r"[^\[\n]*升级完成！点击…", r"(?:CompleteBtn|完成)", r"(?:CloseButton|关闭)(?=\n)"]


def offered(screen):
    for label in OFFERED:
        for m in re.finditer(r"\[(\d+)\] " + label + r"(?=  |\n|$)", screen):
            if not screen[m.end():m.end() + 10].startswith(" (covered)"):
                return m.group(1), m.group(0)
    return None, None


def follow(p, seconds=240):
    """Plays until the raid that the lesson's end sends shows (or nothing is
    offered for a long while: a slow build waits for its frames)."""
    steps = []
    end = time.time() + seconds
    idle = 0
    while time.time() < end and p.proc.poll() is None and idle < 60:
        p.pump(1.0)
        s = p.screen
        if "外星生物来袭" in s:
            break
        finger = re.search(r"^Guide: the finger points at \[(\d+)\] (.*)$", s, re.M)
        structure = re.search(r"^Guide: the finger points at the structure (\S+)", s, re.M)
        number, why = offered(s)
        if finger:
            key, why = finger.group(1), "finger: " + finger.group(2)
        elif structure:
            key, why = "t " + structure.group(1), "finger: the structure"
        elif number:
            key = number
        else:
            idle += 1
            continue
        idle = 0
        steps.append(f"{key} ({why})")
        p.key(key)
        p.pump(1.0)
    return steps


save = fresh("tutorial_material")
p = Play(save, "--save-from", os.path.join(fixtures, "tutorial_material_level4.json"), speed=6)
steps = follow(p)
screen = p.screen
p.key("q")
if p.finish() != 0:
    fail("q did not end the game")
prefs = (exported(save) or {}).get("preferences", {})
if prefs.get("GuideIsAllComplete") != 1:
    fail(f"the tutorial did not end (GuideIsAllComplete {prefs.get('GuideIsAllComplete')}); steps:\n" +
         "\n".join(steps) + "\n" + screen)

print("all passed" if not failures else f"{len(failures)} failed")
sys.exit(1 if failures else 0)
