#!/usr/bin/env python3
"""End-to-end tests of the built program under Xvfb, driven with xdotool.

Usage: e2e_zuvka.py CASE PATH/TO/zuvka

Each run starts its own X server on a free display and gives the program a
fresh runtime directory, so runs never see each other's lock file. Exit 77
means the tools are missing (CTest reports it as skipped).
"""

import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb import start_xvfb  # noqa: E402

SKIP = 77


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Session:
    def __init__(self, program):
        self.program = os.path.abspath(program)
        self.tmp = tempfile.mkdtemp(prefix="zuvka-e2e-")
        self.runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.xvfb, self.display = start_xvfb()
        check(self.display, "Xvfb did not start")
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": self.display,
            "XDG_RUNTIME_DIR": self.runtime,
            "HOME": self.tmp,
            "QT_QPA_PLATFORM": "xcb",
            # No sound server to reach: the program stays silent.
            "PULSE_SERVER": "unix:" + os.path.join(self.tmp, "no-pulse"),
            # Nor the developer's session bus (libdbus also leaks a little
            # when it fails to start one, which sanitized builds report).
            "DBUS_SESSION_BUS_ADDRESS": "disabled:",
        })
        self.env.pop("QT_SCALE_FACTOR", None)
        self.copies = []

    def start(self):
        copy = subprocess.Popen([self.program], cwd=os.path.dirname(self.program),
                                env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.copies.append(copy)
        return copy

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        return done.stdout.strip()

    def windows(self, name):
        """Visible windows whose title matches the regular expression."""
        found = self.xdotool("search", "--onlyvisible", "--name", name)
        return [w for w in found.split() if w]

    def size(self, window):
        info = self.xdotool("getwindowgeometry", window)
        for line in info.splitlines():
            if "Geometry:" in line:
                w, h = line.split(":")[1].strip().split("x")
                return int(w), int(h)
        return None

    def wait_for(self, what, timeout=10.0, poll=0.005):
        start = time.monotonic()
        while time.monotonic() - start < timeout:
            result = what()
            if result:
                return result
            time.sleep(poll)
        return None

    def sized(self, name, width, height=None):
        """Windows titled `name` of the given width (and height, or any)."""
        def match():
            hits = []
            for w in self.windows(name):
                s = self.size(w)
                if s and s[0] == width and (height is None or s[1] == height):
                    hits.append(w)
            return hits
        return match

    def keys(self, window, *keys):
        # No window manager: give the window the focus as a click would.
        self.xdotool("mousemove", "--window", window, "20", "20")
        self.xdotool("windowfocus", "--sync", window)
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)
            time.sleep(0.15)

    def describe(self):
        """The visible windows, for a failure message."""
        shown = []
        for w in self.windows("."):
            name = self.xdotool("getwindowname", w)
            shown.append(f"{name!r} {self.size(w)}")
        return "; ".join(shown) or "no windows"

    def close(self):
        for copy in self.copies:
            if copy.poll() is None:
                copy.kill()
                copy.wait()
        self.xvfb.terminate()
        try:
            self.xvfb.wait(5)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def lock_file(self):
        return os.path.join(self.runtime, "zuvka.lock")

    def lock_held(self):
        """Whether some process holds the kernel lock on the lock file."""
        with open(self.lock_file(), "rb") as f:
            try:
                fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                return True
            return False


TITLE = "^ソルメナ$"
SPLASH = (249, 97)
MAIN_WIDTH, MAIN_CLIENT = 780, 457


def main_window(s):
    """The main window: 780 wide, its 457-pixel client plus a menu bar."""
    def match():
        for w in s.windows(TITLE):
            size = s.size(w)
            if size and size[0] == MAIN_WIDTH and 457 + 10 <= size[1] <= 457 + 40:
                return w
        return None
    return match


def started(s):
    """Starts a copy and waits for its main window; returns both."""
    copy = s.start()
    main = s.wait_for(main_window(s), timeout=30)
    check(main, f"the main window did not appear (shown: {s.describe()}; "
                f"{'running' if copy.poll() is None else 'ended'})")
    return copy, main


def case_startup(s):
    begin = time.monotonic()
    s.start()
    splash = s.wait_for(s.sized(TITLE, *SPLASH), timeout=15)
    check(splash, "no 249 x 97 splash window")
    splash_at = time.monotonic()
    check(not main_window(s)(), "the main window came before the splash")
    main = s.wait_for(main_window(s), timeout=10)
    check(main, "the main window did not follow the splash")
    main_at = time.monotonic()
    gap = (main_at - splash_at) * 1000
    print(f"splash after {(splash_at - begin) * 1000:.0f} ms, main window {gap:.0f} ms later")
    check(300 <= gap <= 1500, f"main window {gap:.0f} ms after the splash, not about 500")
    gone = s.wait_for(lambda: not s.sized(TITLE, *SPLASH)(), timeout=2)
    check(gone, "the splash is still shown")
    width, height = s.size(main)
    print(f"main window {width} x {height} (client 780 x 457 and the menu bar)")


def case_second_copy(s):
    first, main = started(s)
    # The first copy is busy with its quiz when the second one starts.
    s.keys(main, "Tab", "Return")
    quiz = s.wait_for(s.sized("^４ヒントクイズ$", 782, 479), timeout=10)
    check(quiz, "the quiz did not open in the first copy")
    second = s.start()
    # Its own splash comes and goes, then the message.
    check(s.wait_for(s.sized(TITLE, *SPLASH), timeout=15), "the second copy showed no splash")
    box = s.wait_for(lambda: s.windows("^zuvka$"), timeout=15)
    check(box, "the second copy showed no message titled zuvka")
    check(not s.sized(TITLE, *SPLASH)(), "the splash is still there beside the message")
    check(second.poll() is None, "the second copy ended before the message was answered")
    s.keys(box[0], "Return")
    try:
        code = second.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("the second copy did not end after OK")
    check(code == 0, f"the second copy ended with {code}")
    check(first.poll() is None, "the first copy ended too")
    check(main in s.windows(TITLE), "the first copy's main window went away")
    check(quiz[0] in s.windows("^４ヒントクイズ$"), "the first copy's quiz went away")
    check(s.lock_held(), "the first copy's lock went away")


def case_killed(s):
    first, _ = started(s)
    first.send_signal(signal.SIGKILL)
    first.wait()
    check(os.path.exists(s.lock_file()), "no lock file was left to test with")
    s.wait_for(lambda: not main_window(s)(), timeout=5)
    second, _ = started(s)
    check(not s.windows("^zuvka$"), "a killed copy still counts as running")
    check(second.poll() is None, "the new copy ended")


def case_quit(s):
    copy, main = started(s)
    s.keys(main, "alt+f", "x")
    box = s.wait_for(lambda: s.windows("^終了$"), timeout=5)
    check(box, "Alt+F, X showed no question titled 終了")
    s.keys(box[0], "alt+n")
    check(s.wait_for(lambda: not s.windows("^終了$"), timeout=5), "No left the question open")
    time.sleep(0.3)
    check(copy.poll() is None, "No ended the program")
    check(main in s.windows(TITLE), "No changed the main window")
    s.keys(main, "alt+f", "x")
    box = s.wait_for(lambda: s.windows("^終了$"), timeout=5)
    check(box, "the question did not come again")
    s.keys(box[0], "alt+y")
    try:
        code = copy.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("Yes did not end the program")
    check(code == 0, f"the program ended with {code}")
    check(not s.windows("."), "windows are left after the end")
    # The file stays for the next start; the kernel released the lock.
    check(os.path.exists(s.lock_file()) and not s.lock_held(), "the lock was not released")


def case_quiz(s):
    copy, main = started(s)
    # The focus starts on the practice button; Tab reaches the quiz button.
    s.keys(main, "Tab", "Return")
    quiz = s.wait_for(s.sized("^４ヒントクイズ$", 782, 479), timeout=10)
    check(quiz, "the quiz window did not open from its button")
    s.keys(quiz[0], "Escape")
    check(s.wait_for(lambda: not s.windows("^４ヒントクイズ$"), timeout=5),
          "Esc did not close the quiz")
    check(copy.poll() is None and main in s.windows(TITLE), "the main window went away")


CASES = {
    "startup": case_startup,
    "second_copy": case_second_copy,
    "killed": case_killed,
    "quit": case_quit,
    "quiz": case_quiz,
}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CASES:
        print(__doc__)
        return 2
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is not installed")
            return SKIP
    session = Session(sys.argv[2])
    try:
        CASES[sys.argv[1]](session)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        session.close()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
