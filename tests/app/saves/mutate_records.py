#!/usr/bin/env python3
"""Every stored record of a prepared save, field by field, with boundary and
wrong values (null, empty and short lists, negative and huge numbers, unknown
ids and texts): the station is launched headless on the mutated store and must
reach the station with no crash, hang, sanitizer report or runaway log, and
the store it leaves must still import.

Each launch writes one kind of wrong value into every field of every record
it suits (never into a field and a part of it together), so the whole set
takes a launch or two per kind of value.

usage: mutate_records.py STATION INSTALL FIXTURE WORK
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import sqlite3
import subprocess
import sys

INT_VALUES = [-1, -2147483648, 2147483647, 987654321]
FLOAT_VALUES = [-1.0, -1e30, 1e30]
TEXT_VALUES = ["", "no_such_id"]
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer", "SUMMARY: UndefinedBehaviorSanitizer")
LAUNCH_SCRIPT = """wait 9
expect hidden UIManager/NormalLayer/SplashLayer
wait 3
quit
"""


def values_for(value):
    """The wrong values tried in place of `value`."""
    if isinstance(value, bool):
        # A sound value alone, but it may pair with others the game never
        # writes together (a record marked set up whose lists are missing).
        return [not value]
    if isinstance(value, list):
        out = [None, []]
        if len(value) > 1:
            out.append(value[:1])
        return out
    if isinstance(value, dict):
        return [None, {}]
    if isinstance(value, int):
        return INT_VALUES
    if isinstance(value, float):
        return FLOAT_VALUES
    if isinstance(value, str):
        return TEXT_VALUES
    return [[], 0]


def paths(value, at=()):
    """Every field, and the fields of the first and last entry of each list."""
    yield at, value
    if isinstance(value, dict):
        for k, v in value.items():
            yield from paths(v, at + (k,))
    elif isinstance(value, list) and value:
        for i in sorted({0, len(value) - 1}):
            yield from paths(value[i], at + (i,))


# A player not logged in waits on the login button: another path to the station.
KEPT = {("UserData", ("isLogin",))}


def mutations(key, record):
    out = []
    for path, value in paths(record):
        if not path or (key, path) in KEPT:
            continue
        for wrong in values_for(value):
            out.append((path, wrong))
    return out


def related(a, b):
    n = min(len(a), len(b))
    return a[:n] == b[:n]


def set_at(record, path, value):
    at = record
    for p in path[:-1]:
        at = at[p]
    at[path[-1]] = value


def name(path):
    out = ""
    for p in path:
        out += f"[{p}]" if isinstance(p, int) else ("." if out else "") + str(p)
    return out


def plan(records):
    """Launches: for each, the mutations of each record. A launch writes one
    kind of wrong value (say -1) into every field it suits, so a value that
    makes a record unreadable as a whole hides only its own kind."""
    kinds = {}
    for key, rec in records.items():
        for path, wrong in mutations(key, rec):
            kinds.setdefault(json.dumps(wrong, sort_keys=True), {}).setdefault(key, []).append((path, wrong))
    launches = []
    for kind in sorted(kinds):
        queues = kinds[kind]
        while any(queues.values()):
            launch = {}
            for key, queue in queues.items():
                chosen, rest = [], []
                for m in queue:
                    if not any(related(m[0], c[0]) for c in chosen):
                        chosen.append(m)
                    else:
                        rest.append(m)
                queues[key] = rest
                if chosen:
                    launch[key] = chosen
            launches.append(launch)
    return launches


def run(cmd, timeout, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, **kw)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("station")
    ap.add_argument("install")
    ap.add_argument("fixture")
    ap.add_argument("work")
    ap.add_argument("--timeout", type=float, default=120)
    a = ap.parse_args()
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    doc = json.load(open(a.fixture))
    records = doc["records"]
    base = os.path.join(a.work, "base")
    r = run([a.station, "--data", a.install, "save", "import", a.fixture, base], a.timeout)
    if r.returncode:
        sys.exit(f"FAIL: the fixture does not import: {r.stderr}")
    script = os.path.join(a.work, "launch.station")
    open(script, "w").write(LAUNCH_SCRIPT)

    def launch(folder):
        return run([a.station, "--data", a.install, "--save", folder, "--offline", "--start", "2026-12-26 09:00:00",
                    "run", "--script", script], a.timeout)

    shutil.copytree(base, os.path.join(a.work, "baseline"))
    baseline = launch(os.path.join(a.work, "baseline"))
    if baseline.returncode:
        sys.exit(f"FAIL: the unmutated save does not reach the station:\n{baseline.stdout[-3000:]}{baseline.stderr[-3000:]}")
    # A log that grows with the mutated values, not with the play, is runaway.
    log_limit = 2 * len(baseline.stdout.splitlines()) + 2000

    launches = plan(records)

    def one(n, launch_set):
        """The problem of launch n, or None."""
        folder = os.path.join(a.work, f"launch-{n}")
        shutil.copytree(base, folder)
        db = sqlite3.connect(os.path.join(folder, "save.db"))
        for key, muts in launch_set.items():
            rec = json.loads(json.dumps(records[key]))
            for path, wrong in muts:
                set_at(rec, path, wrong)
            db.execute("UPDATE records SET value = ? WHERE key = ?", (json.dumps(rec, separators=(",", ":")), key))
        db.commit()
        db.close()
        what = "; ".join(f"{key}: " + ", ".join(f"{name(p)}={json.dumps(w)}" for p, w in muts)
                         for key, muts in launch_set.items())
        try:
            r = launch(folder)
        except subprocess.TimeoutExpired:
            return f"launch {n}: no end within {a.timeout} s (a hang) with {what}"
        out = r.stdout + r.stderr
        problem = None
        if any(m in out for m in SANITIZER_MARKS):
            problem = "a sanitizer report"
        elif r.returncode < 0 or r.returncode > 1:
            problem = f"exit status {r.returncode} (a crash)"
        elif r.returncode:
            problem = "the station was not reached"
        elif len(r.stdout.splitlines()) > log_limit:
            problem = f"{len(r.stdout.splitlines())} log lines (the unmutated save writes {len(baseline.stdout.splitlines())})"
        if not problem:
            exported = os.path.join(a.work, f"export-{n}.json")
            e = run([a.station, "save", "export", folder, "--out", exported], a.timeout)
            if not e.returncode:
                # Records kept aside as unreadable are for a person to mend;
                # import refuses their keys, as it says.
                d = json.load(open(exported))
                d["records"] = {k: v for k, v in d["records"].items() if ".unreadable-" not in k}
                json.dump(d, open(exported, "w"))
            i = e if e.returncode else run([a.station, "--data", a.install, "save", "import", exported,
                                            os.path.join(a.work, f"again-{n}")], a.timeout)
            if e.returncode or i.returncode:
                problem = "the store it left does not import: " + (e.stderr if e.returncode else i.stderr)[-2000:]
        if not problem:
            shutil.rmtree(folder)
            return None
        shown = [l for l in out.splitlines() if any(m in l for m in SANITIZER_MARKS)] or out.splitlines()[-40:]
        return f"launch {n}: {problem}\n  mutations: {what}\n  lines:\n" + "\n".join(shown[:40])

    # A few launches at a time: each is one process of its own.
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        failures = [f for f in pool.map(lambda nl: one(*nl), enumerate(launches)) if f]
    count = sum(len(m) for l in launches for m in l.values())
    print(f"{count} mutations of {len(records)} records in {len(launches)} launches")
    for f in failures:
        print("FAIL: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
