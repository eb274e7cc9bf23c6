#!/usr/bin/env python3
"""`station play` as a player meets it: a real process on a pseudo-terminal
of 24 rows and 80 columns, driven by its own keys.

usage: play_test.py STATION INSTALL FIXTURES WORK
"""
import json
import os
import re
import signal
import sys

from ptyplay import COLS, ROWS, Play, fail, failures, fixtures, fresh, saved, station, work


def quit_by_signal(p, save, sig):
    """A signal is a quit as q is: exit 0, the logged-in player stored."""
    p.proc.send_signal(sig)
    rc = p.finish()
    if rc != 0:
        fail(f"after {sig.name} station play exited {rc}, not 0")
    user = saved(save, "UserData")
    if not user or not user.get("isLogin"):
        fail(f"{sig.name} stored no logged-in player: {user}")


def opens(p, button, dialog, what):
    """Presses the button the pattern finds (its number the first group);
    true once the dialog shows."""
    m = p.wait_for(button, 20)
    if not m:
        fail(f"no {what} to press:\n" + p.screen)
        return False
    p.key(m.group(1))
    if not p.wait_for(dialog, 10):
        fail(f"{what} did not open {dialog}\n" + p.screen)
        return False
    return True


os.makedirs(work, exist_ok=True)

# 1. A new player: every draw fits the terminal, the launch shows no error,
# the guide's finger is shown, and a Ctrl-C in the first minute is a quit
# that stores everything: the next launch gets past the login by itself.
save = fresh("first")
p = Play(save)
m = p.wait_for(r"100%\.\.\.  \[(\d+)\] 登录", 20)
# The first screens list only what the splash shows: what lies under it
# would vanish at the next redraw, and its numbers would press nothing.
for d in p.draws:
    if "ResTopLayer" in d or ("登录" in d and "100%" not in d):
        fail("a screen before the login lists what the splash covers:\n" + d)
        break
if m:
    p.key(m.group(1))
if m:
    if not p.wait_for(r"点击任意位置继续"):
        fail("the login did not lead into the tutorial:\n" + p.screen)
    for _ in range(2):
        p.press("点击任意位置继续")
        p.pump(2)
    m = p.wait_for(r"Guide: the finger points at \[(\d+)\] 建造", 30)
    if not m:
        fail("the guide's finger at the build button is not shown:\n" + p.screen)
    elif not re.search(r"\[" + m.group(1) + r"\] 建造 <== the guide's finger", p.screen):
        fail("the finger's button is not marked:\n" + p.screen)
tall = [d for d in p.draws if d.count("\n") + 1 > ROWS]
if tall:
    fail(f"{len(tall)} draws are taller than {ROWS} rows, e.g.:\n{tall[-1]}")
wide = [l for d in p.draws for l in d.split("\n") if len(l.encode("utf-16-le")) // 2 > 2 * COLS]
if wide:
    fail("lines wider than the terminal: " + wide[0])
if "[error]" in p.out.decode("utf-8", "replace") or "[info]" in p.out.decode("utf-8", "replace"):
    fail("the launch shows error lines: " + re.findall(r"\[error\][^\n]*", p.out.decode("utf-8", "replace"))[0])
quit_by_signal(p, save, signal.SIGINT)
app = saved(save, "AppData")
if not app or not app.get("isPassAntiAddictionSystem"):
    fail(f"SIGINT stored no real-name pass: {app}")

p = Play(save)
m = p.wait_for(r"100%\.\.\.  \[(\d+)\] 登录|GuideDlg:|MainLayer:", 30)
if m and m.group(1):
    p.key(m.group(1))  # a login button, if the store-all was lost: the host must pass it
if not p.wait_for(r"GuideDlg:|MainLayer:", 30):
    fail("the relaunch after SIGINT stays at the login:\n" + p.screen)
p.key("q")
p.finish()

# 2. At the station mid-game: numbers of the main screen come before the
# headers over the structures, structures go by their table names, the build
# list names its entries, and a long list folds into pages.
save = fresh("mid")
p = Play(save, "--save-from", os.path.join(fixtures, "midgame.json"))
if p.number("首充礼包", 5) or p.wait_for("首充礼包", 5):
    p.press("关闭")  # the first-purchase offer
build = p.number("建造")
headers = re.search(r"HeaderDlg: \[(\d+)\]", p.screen)
if not build or not headers or int(build) > int(headers.group(1)):
    fail("the headers over the structures are numbered before the main screen:\n" + p.screen)
if not re.search(r"Structures \(t NAME\):[^-]*前台", p.screen):
    fail("the structures are not listed by their names (前台):\n" + p.screen)
if "BuildAfter_" in p.screen:
    fail("a structure is listed by its model's name:\n" + p.screen)
p.key(build)
if not p.wait_for(r"- \[\d+\] 0/\d 纳米晶工厂", 10):
    fail("the build list's entries are not named:\n" + p.screen)
if not p.wait_for(r"… items 1-\d+ of \d+ \(n: next page", 10):
    fail("the build list does not fold into pages:\n" + p.screen)
first_page = p.screen
p.key("n")
if not p.wait_for(r"… items [2-9]\d*-\d+ of", 10):
    fail("n does not turn the list's page:\n" + p.screen)
p.press("关闭")
p.pump(1)
# A tap reaches the named structure, also where another lies in front of its
# centre (nothing takes a tap at the farm area's centre).
for name in ("科研室", "农场区域"):
    p.key("t " + name)
    if not p.wait_for(r"BuildPanelDlg: " + name, 5):
        fail(f"t {name} does not open its panel:\n" + p.screen)
    p.press("关闭")
    p.wait_gone("BuildPanelDlg:", 5)
p.key("q")
if p.finish() != 0:
    fail("q did not end the game")

# 2a. Prices read with their resource: a building's upgrade costs 晶石, and
# while it runs its panel offers to finish it for diamonds.
save = fresh("prices")
p = Play(save, "--save-from", os.path.join(fixtures, "repairs_due.json"), "--start", "2026-12-26 09:00:00")
if p.wait_for("GiftDlg:", 20):
    p.press("关闭")
p.key("t 粮仓")
if not p.wait_for(r"BuildPanelDlg: 粮仓.*  \d+s  晶石  [\d.]+K?  ", 10):
    fail("the upgrade's price does not name its resource (晶石):\n" + p.screen)
p.press("升级")
p.wait_gone("BuildPanelDlg:", 5)
p.key("t 粮仓")
if not p.wait_for(r"BuildPanelDlg: 粮仓.*\[\d+\] \d+ 钻石", 10):
    fail("the finish-now price does not name diamonds:\n" + p.screen)
p.key("q")
p.finish()

# 2e. A header the view does not show clear is pressed as a player would: the
# view is dragged to it first. Where the view cannot go (a task row moved
# it past its drag bounds), a finished build's completion says where it
# lies, and the build's own row brings the view back to it.
save = fresh("offscreen")
p = Play(save, "--save-from", os.path.join(fixtures, "midgame.json"), "--start", "2026-12-26 09:00:00")
if p.wait_for("GiftDlg:", 20):
    p.press("关闭")
if opens(p, r"\[(\d+)\] 升级 \((?:covered|off screen)\)", "BuildPanelDlg:", "a header the view does not show clear"):
    p.press("关闭")
    p.wait_gone("BuildPanelDlg:", 5)
p.press("建造")
p.wait_for("ArchitectureBuildLayer:", 10)
# Under a dialog the view is not dragged: the answer names what covers it.
header = re.search(r"HeaderDlg: \[(\d+)\]", p.screen)
if header:
    p.key(header.group(1))
if not header or not p.wait_for(r"button \d+: it cannot be pressed \(covered by ArchitectureBuildLayer\)", 5):
    fail("a press under the build dialog does not name the dialog:\n" + p.screen)
for _ in range(3):  # the counter's entry is on a later page
    if p.number("0/1 前台", 2, prefix=True):
        break
    p.key("n")
p.press("0/1 前台", prefix=True)
p.press("建造")
p.wait_for(r"CompleteBtn: \[\d+\] 完成", 20)
p.press("建造纳米晶仓库", prefix=True)
m = p.wait_for(r"CompleteBtn: \[(\d+)\] 完成 \(off screen\)", 10)
if not m:
    fail("the completion off the screen does not read so:\n" + p.screen)
else:
    p.key(m.group(1))
    if not p.wait_for(r"button \d+: it lies off the screen \(\S", 5):
        fail("a press on the completion off the screen does not say where it lies:\n" + p.screen)
    p.press("前台建造完成！点击前往")
    m = p.wait_for(r"CompleteBtn: \[(\d+)\] 完成(?=  |\n)", 10)
    if m:
        p.key(m.group(1))
    if not m or not p.wait_gone("CompleteBtn:", 10):
        fail("the build's row does not lead to its completion:\n" + p.screen)
p.key("q")
p.finish()

# 2b. A button keeps its number while it is shown: the making bar is drawn
# over the desk-order dialog and under the main screen's dialogs, and a
# walking customer's bubble opens the dialog; the main screen's numbers are
# the same before, during and after. Markup and object names never show.
save = fresh("desk")
p = Play(save, "--save-from", os.path.join(fixtures, "desk_level3.json"))
main = {label: p.number(label, 20) for label in ("建造", "探索", "订单", "制造")}
if not re.search(r"ResTopLayer: 科技\d+级  星际币  [\d,]+  钻石  \d+", p.screen):
    fail("the top bar's numbers are not named:\n" + p.screen)
p.key(main["订单"])
if opens(p, r"\[(\d+)\] 订单气泡 能量匕首(?= |\n|$)(?! \((?:covered|off screen)\))", "OfflineOrderLayer:",
         "a customer's bubble (订单气泡)"):
    if p.number("制造", 5) != main["制造"]:
        fail(f"the making bar's number moved over the order dialog (was {main['制造']}):\n" + p.screen)
    p.press("等待")
    if not p.wait_gone("OfflineOrderLayer:", 10):
        fail("等待 did not close the desk-order dialog:\n" + p.screen)
    after = {label: p.number(label, 10) for label in main}
    if after != main:
        fail(f"the main screen's numbers moved across the order dialog: {main} then {after}:\n" + p.screen)
p.press("七日签到")
if not p.wait_for("第七天", 10):
    fail("the seven-day sign-in did not open:\n" + p.screen)
raw = [w for d in p.draws for w in ("<color", "<size", "</", "CloseBt", "CompleteBtn", "CloseButton",
                                     "CustomerBubble", "LevelUp", "] btn") if w in d]
if raw:
    fail(f"markup or object names on the screen ({raw[0]}):\n" + p.screen)
p.key("q")
p.finish()

# 2f. The screen lists what the window draws: the making bar's first seat is
# the good being made, with its goods and time left (the bar's spacer before
# it draws nothing), and the booths' unlock buttons the game hides by
# scaling them to nothing are not listed as covered buttons (a tall terminal
# shows the headers).
save = fresh("making")
p = Play(save, "--save-from", os.path.join(fixtures, "desk_making.json"), "--start", "2026-12-26 09:00:00", rows=50, cols=120)
if p.wait_for("GiftDlg:", 20):
    p.press("关闭")
p.wait_gone("GiftDlg:", 10)
if not p.wait_for(r"MakeBarLayer: \[\d+\] 制造  \d+\n    - \[\d+\] \d+S 能量匕首\n", 10):
    fail("the making bar's first seat does not show its good and time left:\n" + p.screen)
if not re.search(r"^  HeaderDlg:", p.screen, re.M) or "解锁展位" in p.screen:
    fail("the headers are not listed, or a booth's hidden unlock button is:\n" + p.screen)
p.key("q")
p.finish()

# 2g. Only what follows the scene is brought into view by a drag: a press on
# a main-screen button still sliding in (the game slowed down) answers that
# it lies off the screen, and the view stays where it was.
def headers(screen):
    return re.findall(r"\[\d+\] 升级(?: \((?:covered|off screen)\))?", screen)


save = fresh("slide")
p = Play(save, "--save-from", os.path.join(fixtures, "midgame.json"), "--start", "2026-12-26 09:00:00", rows=50, cols=120)
if p.wait_for("GiftDlg:", 20):
    p.press("关闭")
p.wait_gone("GiftDlg:", 10)
p.pump(2)
before = headers(p.screen)
p.press("建造")
p.wait_for("ArchitectureBuildLayer:", 10)
p.key("speed 0.01")
p.press("关闭")
if opens(p, r"\[(\d+)\] 建造 \(off screen\)", r"button \d+: it cannot be pressed \(it lies off the screen\)",
         "a main-screen button sliding in (its answer)"):
    p.key("speed 20")
    if p.wait_for("ArchitectureBuildLayer:", 3):
        p.press("关闭")
    p.wait_for(r"\[\d+\] 建造  ", 10)
    p.pump(2)
    if not before or headers(p.screen) != before:
        fail(f"the view moved for a press on a main-screen button: {before} then {headers(p.screen)}\n" + p.screen)
p.key("q")
p.finish()

# 2c. Closing the terminal (SIGHUP) quits as q does: everything is stored.
save = fresh("hangup")
p = Play(save)
m = p.wait_for(r"100%\.\.\.  \[(\d+)\] 登录", 20)
if m:
    p.key(m.group(1))
if not m or not p.wait_for(r"点击任意位置继续", 30):
    fail("the login did not lead into the tutorial:\n" + p.screen)
quit_by_signal(p, save, signal.SIGHUP)

# 2d. A narrow terminal: every draw fits, the top row stays on screen.
save = fresh("narrow")
p = Play(save, "--save-from", os.path.join(fixtures, "midgame.json"), rows=20, cols=60)
p.wait_for("MainLayer:", 20)
p.press("建造")
p.wait_for("ArchitectureBuildLayer:", 10)
p.pump(1)
for d in p.draws:
    lines = d[:d.find("h for help) > ")].split("\n")
    rows = sum(max(1, -(-sum(2 if ord(c) > 0x1100 else 1 for c in l) // 60)) for l in lines)
    if rows > 20:
        fail(f"a draw takes {rows} rows of a 20-row terminal:\n" + d)
        break
if not p.screen.startswith("  ") or "more lines" not in p.screen:
    fail("the narrow screen lost its top row or its cut notice:\n" + p.screen)
p.key("q")
p.finish()

# 3. A host that never answers the login: the splash says so after a while,
# the notice stays until the next key, and the login button is offered again.
rules = os.path.join(work, "silent.json")
with open(rules, "w") as f:
    json.dump({"rules": []}, f)
save = fresh("silent")
p = Play(save, "--host-rules", rules)
m = p.wait_for(r"100%\.\.\.  \[(\d+)\] 登录", 20)
if m:
    p.key(m.group(1))
if not m or not p.wait_for(r"Tip: 登录没有回应，请再点一次登录", 30):
    fail("an unanswered login says nothing:\n" + p.screen)
p.pump(5)  # the notice fades; the tip stays until a key
if "Tip: 登录没有回应" not in p.screen:
    fail("the tip did not stay until the next key:\n" + p.screen)
if not p.number("登录", 5):
    fail("the login button is not offered again:\n" + p.screen)
p.key("r")
if not p.wait_gone("Tip: 登录没有回应"):
    fail("the tip stayed after a key:\n" + p.screen)
p.key("q")
p.finish()

# 4. A level run: the stick is played with keys.
save = fresh("level")
p = Play(save, "--save-from", os.path.join(fixtures, "level_combat.json"))
p.press("探索")
p.press("1-2 ", prefix=True)
p.key("go up 1")
if not p.wait_for(re.escape("go: there is no stick"), 10):
    fail("go outside a level run does not say there is no stick:\n" + p.screen)
p.press("探索 -4")
if not p.wait_for("触摸屏幕任意位置开始探索", 20):
    fail("the level did not start:\n" + p.screen)
p.key("go up-right 1")
if not p.wait_gone("go:|触摸屏幕任意位置开始探索"):
    fail("the stick keys do not fly the ship:\n" + p.screen)
# SIGTERM is a quit as q is.
p.proc.send_signal(signal.SIGTERM)
rc = p.finish()
if rc != 0 or "Bye." not in p.out.decode("utf-8", "replace"):
    fail(f"after SIGTERM station play exited {rc} without its goodbye")

print("all passed" if not failures else f"{len(failures)} failed")
sys.exit(1 if failures else 0)
