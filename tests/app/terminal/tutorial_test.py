#!/usr/bin/env python3
"""The whole tutorial in `station play` on pseudo-terminals of 24 rows and 80
columns, to its end (the preference GuideIsAllComplete 1), by what the
screen shows alone: the guide's finger line, the offered "continue", and
what the screen asks for between the pointed steps (a got blueprint, a
finished upgrade's row and its completion button, the level's preview).

The tutorial is played in stretches, as the quit check walks it
(tests/tutorial_quit/steps.txt): a new save through the lessons its coins
reach, then each later lesson from the prepared save that stands where the
tutorial waits for progress outside the guide (technology levels, a booth,
technology level 5, which a terminal player reaches by winning an
exploration level: level_test.py). Between lessons the player plays freely
from the screen too: orders from the customers' bubbles, the first booth.
The stretches run side by side, each on its own save; a failure names its
stretch.

usage: tutorial_test.py STATION INSTALL FIXTURES WORK
"""
import os
import re
import sys
import threading
import time

from ptyplay import Play, exported, fail, failures, fixtures, fresh

STEPS = os.path.join(fixtures, "..", "..", "tutorial_quit", "steps.txt")

# What a player presses when the finger points at nothing: the login, the
# offered continue, a got blueprint, a finished build's row (it brings the camera
# there) and its completion, the preview's close.
OFFERED = [r"登录", r"点击任意位置继续", r"收下", r"[^\[\n]*升级完成！点击…", r"完成", r"关闭(?=\n)"]
BUTTON = r"\[(\d+)\] "
SHOWN = r"(?=  |\n|$)(?! \((?:covered|off screen|disabled)\))"


def first(screen, labels, within=None):
    """The number and label of the first shown, pressable button of LABELS,
    looked for only in the section WITHIN (a dialog's line and its rows)."""
    if within:
        m = re.search(r"^  " + within + r":.*(?:\n(?:      |    - ).*)*", screen, re.M)
        if not m:
            return None, None
        screen = m.group(0)
    for label in labels:
        for m in re.finditer(BUTTON + "(" + label + ")" + SHOWN, screen):
            return m.group(1), m.group(2)
    return None, None


def pointed(screen):
    """The key the guide's finger asks for."""
    finger = re.search(r"^Guide: the finger points at \[(\d+)\] (.*)$", screen, re.M)
    if finger:
        return finger.group(1), "finger: " + finger.group(2)
    structure = re.search(r"^Guide: the finger points at the structure (\S+)", screen, re.M)
    if structure:
        return "t " + structure.group(1), "finger: the structure"
    return None, None


def orders(screen, dialog):
    """Free play of a new station: the order in front is finished, else its
    goods made; else the waiting customer's bubble opened; else the camera
    sent to the desk, where customers wait."""
    if re.search(r"^  OfflineOrderLayer:", screen, re.M):
        return first(screen, [r"完成(?: 星际币)?", r"制造", r"等待"], "OfflineOrderLayer")
    if dialog:
        return None, None
    number, label = first(screen, [r"(?!科技|解锁|升级)[^\[\n(]*?"], "HeaderDlg")
    if number:
        return number, "the bubble " + label
    return first(screen, [r"订单"], "MainLayer")


def booth(screen, dialog):
    """Free play of the hall's save: the first booth unlocked and built."""
    if re.search(r"^  ArchitectureBuildLayer:", screen, re.M):
        return first(screen, [r"建造"], "ArchitectureBuildLayer")
    if dialog:
        return None, None
    return first(screen, [r"解锁展位(?=  可解锁)"], "ExhibitionHeaderDlg")


def follow(p, steps, freeplay=None, stop=None, last=None, seconds=170):
    """Plays by the guide, and by FREEPLAY where the guide asks nothing for a
    few seconds, until STOP shows on the screen, or the finger's LAST ask was
    pressed and the guide shows nothing more, or the guide has asked nothing
    through a long stretch of free play (a slow build or trip waits for its
    frames meanwhile)."""
    end = time.time() + seconds
    idle = unguided = 0
    asked = False
    while time.time() < end and p.proc.poll() is None and unguided < 40:
        p.pump(1.0)
        s = p.screen
        if stop and re.search(stop, s, re.M):
            return True
        if asked and not re.search(r"^Guide:|^  GuideDlg:", s, re.M):
            return True
        # The finger first; then free play in its own dialog (whose close
        # is no continue); then what the screen offers; then free play.
        key, why = pointed(s)
        if key:
            unguided = 0
        if not key and freeplay:
            key, why = freeplay(s, True)
        if not key:
            key, why = first(s, OFFERED)
        if not key and freeplay and idle >= 3:
            key, why = freeplay(s, False)
            why = "free play: " + str(why)
            unguided += 1
        if not key:
            idle += 1
            unguided += 1 if freeplay else 0
            if idle > 60:
                break
            continue
        idle = 0
        asked = asked or (last is not None and why == "finger: " + last)
        steps.append(f"{key} ({why})")
        p.key(key)
    return False


def lessons():
    """The stretches of steps.txt: (where it starts, its free play before,
    [(main step, its last sub-step)])."""
    stretches = {}
    with open(STEPS, encoding="utf-8") as table:
        for row in table:
            if row.startswith("#") or not row.strip():
                continue
            main, subs, start = row.split()[:3]
            stretches.setdefault(start, []).append((int(main), int(subs.split("-")[1])))
    return stretches


def complete(records, main, last):
    return any(r.get("mainId") == main and r.get("stepIndex") == last and r.get("status") == 2 for r in records)


def stretch(name, start, done, freeplay=None, stop=None, speed=6, last=None):
    save = fresh(name.replace(" ", "_"))
    args = [] if start == "new" else ["--save-from", os.path.join(fixtures, start)]
    p = Play(save, *args, speed=speed)
    steps = []
    began = time.time()
    follow(p, steps, freeplay, stop, last)
    screen = p.screen
    p.key("q")
    if p.finish() != 0:
        fail(f"{name}: q did not end the game")
    data = exported(save) or {}
    records = data.get("records", {}).get("GuideStepData", [])
    left = [main for main, last in done if not complete(records, main, last)]
    why = []
    if left:
        why.append(f"main steps {left} not complete")
    if stop and data.get("preferences", {}).get("GuideIsAllComplete") != 1:
        why.append(f"GuideIsAllComplete {data.get('preferences', {}).get('GuideIsAllComplete')}")
    if why:
        fail(f"{name} ({start}): " + ", ".join(why) + "; keys:\n" + "\n".join(steps) + "\n" + screen)
    else:
        print(f"{name}: passed in {len(steps)} keys, {time.time() - began:.0f} s", flush=True)


chain = lessons()
# The lessons a new save's coins reach, with the orders between them; the
# last one ends at the blueprint's star-up, after which the guide is gone.
runs = [("the opening lessons", "new", chain["new"], orders, None, 12, "升星"),
        ("the counter lesson", "tutorial_counter_level3.json", chain["tutorial_counter_level3.json"], None, None, 6),
        ("the hall lesson", "tutorial_hall.json", chain["tutorial_hall.json"], booth, None, 6),
        # Its end sends the first raid.
        ("the material lesson", "tutorial_material_day6.json", chain["tutorial_material_day6.json"], None,
         r"外星生物来袭", 6)]
unknown = set(chain) - {r[1] for r in runs}
if unknown:
    fail(f"steps.txt starts stretches this test does not play: {sorted(unknown)}")
threads = [threading.Thread(target=stretch, args=r) for r in runs]
for t in threads:
    t.start()
for t in threads:
    t.join()

print("all passed" if not failures else f"{len(failures)} failed")
sys.exit(1 if failures else 0)
