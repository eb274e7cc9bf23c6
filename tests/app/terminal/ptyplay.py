"""A `station play` on a pseudo-terminal, driven by its own keys, as the
terminal tests use it.

The test's main sets the program, its data and its work folder from its
command line: STATION INSTALL FIXTURES WORK.
"""
import json
import os
import pty
import re
import select
import subprocess
import sys
import fcntl
import struct
import termios
import time

station, install, fixtures, work = sys.argv[1:5]
ROWS, COLS = 24, 80
failures = []


def fail(why):
    failures.append(why)
    print("FAIL:", why, flush=True)


class Play:
    """One `station play` on a pty; `screen` is the text of the latest draw."""

    def __init__(self, save, *args, speed=20, rows=ROWS, cols=COLS):
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        cmd = [station, "--data", install, "--save", save, "--offline", *args, "play", "--speed", str(speed)]
        self.proc = subprocess.Popen(cmd, stdin=slave, stdout=slave, stderr=slave, close_fds=True)
        os.close(slave)
        self.out = b""
        self.draws = []  # every screen drawn, as text

    def pump(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            r, _, _ = select.select([self.master], [], [], 0.05)
            if not r:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.out += data
            text = self.out.decode("utf-8", "replace").replace("\r\n", "\n")
            parts = text.split("\x1b[H")
            self.draws = [p.replace("\x1b[K", "").replace("\x1b[2J", "").replace("\x1b[J", "") for p in parts[1:]]

    @property
    def screen(self):
        # The last complete draw ends in the prompt.
        for d in reversed(self.draws):
            if "h for help) > " in d:
                return d
        return ""

    def wait_for(self, pattern, seconds=20):
        end = time.time() + seconds
        while time.time() < end:
            self.pump(0.2)
            m = re.search(pattern, self.screen)
            if m:
                return m
            if self.proc.poll() is not None:
                break
        return None

    def wait_gone(self, pattern, seconds=10):
        """True once the latest draw no longer matches (slow builds draw late)."""
        end = time.time() + seconds
        while time.time() < end:
            self.pump(0.2)
            if not re.search(pattern, self.screen):
                return True
            if self.proc.poll() is not None:
                break
        return False

    def number(self, label, seconds=20, prefix=False):
        end = r"" if prefix else r"(?=  | \(| <==|\n|$)"
        m = self.wait_for(r"\[(\d+)\] " + re.escape(label) + end, seconds)
        return m.group(1) if m else None

    def key(self, line):
        os.write(self.master, (line + "\n").encode())
        self.pump(0.5)

    def press(self, label, seconds=20, prefix=False):
        n = self.number(label, seconds, prefix)
        if not n:
            fail(f"no button \"{label}\" on the screen:\n{self.screen}")
            return False
        self.key(n)
        return True

    def finish(self, seconds=15):
        try:
            rc = self.proc.wait(seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            rc = None
        self.pump(0.3)
        os.close(self.master)
        return rc


def fresh(name):
    path = os.path.join(work, name)
    subprocess.run(["rm", "-rf", path], check=True)
    return path


def exported(save):
    """The save folder as `station save export` writes it; None when it cannot."""
    out = subprocess.run([station, "save", "export", save], capture_output=True, text=True)
    return json.loads(out.stdout) if out.returncode == 0 else None


def saved(save, key):
    data = exported(save)
    return data["records"].get(key) if data else None
