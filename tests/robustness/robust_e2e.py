#!/usr/bin/env python3
"""The built program under bad environments, on Xvfb, driven with xdotool.

Usage: robust_e2e.py CASE PATH/TO/zuvka [ROW ...]

  nowrites      a question played and the program quit, with HOME and every
                XDG directory empty: nothing is left in them afterwards; on a
                desktop, and twice without XDG_RUNTIME_DIR (the account's
                sound server found through its link, and none at all)
  environments  one row per bad environment, each with its own copy of the
                runtime directory (executable, data, sounds, help)
  twocopies     two copies started at the same instant, 50 times over

Exit 77 means the tools are missing (CTest reports it as skipped).
"""

import fcntl
import os
import pwd
import random
import shutil
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi  # noqa: E402
from world import SLOW, Failure, check, in_world, main_for  # noqa: E402
from soundsink import Recorder  # noqa: E402

MAIN_TITLE = "^ソルメナ$"
MAIN_WIDTH, MAIN_CLIENT = 780, 457
QUIZ_TITLE = "^４ヒントクイズ$"
PRACTICE_TITLE = "^暗記練習$"
GAS_WINDOW = (782, 479)  # the practice and the quiz, with their frame
FEEDBACK_TITLES = ("^正解$", "^残念$")
MISSING_DATA = "読み込みに必要なCSVファイルが見つかりません。"

# Client-area centres, in pixels, of the elements the cases press.
QUIZ_ANSWER = (88, 404)      # Command1, the first answer button
PRACTICE_OXYGEN = (68, 116)  # Command12
PRACTICE_RANDOM = (68, 52)   # Command11
PRACTICE_ARROW = (336, 120)  # Command2, the first "→"

RUNTIME_FILES = ("zuvkadata.csv", "atari.wav", "hazure.wav", "zuvka.chm", "libzuvka_sound.so")

class Session:
    """A world (tests/support/world.py) and one copy of the runtime directory
    in it.

    watch: every window title seen while waiting is kept, to tell unexpected
    windows.
    """

    def __init__(self, world, program, watch=True):
        self.w = world
        self.app = world.folder("app")
        source = os.path.dirname(os.path.abspath(program))
        self.program = os.path.join(self.app, os.path.basename(program))
        shutil.copy2(program, self.program)
        for name in RUNTIME_FILES:
            if os.path.exists(os.path.join(source, name)):
                shutil.copy2(os.path.join(source, name), self.app)
        self.copies = []
        self.watch = watch
        self.seen = set()

    def __getattr__(self, name):
        return getattr(self.w, name)

    def file(self, name):
        return os.path.join(self.app, name)

    def start(self, env=None):
        copy = self.w.start([self.program], cwd=self.app, name="zuvka",
                            env=dict(self.w.env, **(env or {})))
        self.copies.append(copy)
        return copy

    def wait_for(self, what, timeout=10.0, poll=0.01):
        return self.w.wait_for(what, timeout, poll, between=self.look if self.watch else None)

    def look(self):
        self.seen |= self.titles()

    def main_window(self):
        found = main_windows(self)
        return found[0] if found else None

    def started(self, env=None):
        copy = self.start(env)
        main = self.wait_for(self.main_window, timeout=20)
        check(main, "the main window did not appear")
        return copy, main

    def open_gas_window(self, main, title, keys):
        """Returns the window and the time from the key that opens it to its
        being mapped, in ms."""
        self.keys(main, *keys[:-1])
        watching, self.watch = self.watch, False
        try:
            begin = time.monotonic()
            self.xdotool("key", "--clearmodifiers", keys[-1])
            found = self.wait_for(self.sized(title, *GAS_WINDOW), timeout=15, poll=0.005)
            opened = (time.monotonic() - begin) * 1000
        finally:
            self.watch = watching
        check(found, f"{title.strip('^$')} did not open")
        return found[0], opened

    def quit(self, copy, main):
        """File menu, 終了, はい: the program ends with code 0."""
        self.keys(main, "alt+f", "x")
        box = self.wait_for(lambda: self.windows("^終了$"), timeout=10)
        check(box, "Alt+F, X showed no question titled 終了")
        self.keys(box[0], "Return")  # はい is the default button
        try:
            code = copy.wait(20 * SLOW)
        except subprocess.TimeoutExpired:
            raise Failure("はい did not end the program")
        check(code == 0, f"the program ended with {code}")

    def written(self, allow_sound_dir=False):
        """Everything left in HOME and the XDG directories, as relative paths."""
        left = []
        for var, path in self.dirs.items():
            for root, dirs, files in os.walk(path):
                for name in dirs + files:
                    rel = os.path.relpath(os.path.join(root, name), self.tmp)
                    left.append(rel)
        # The single-instance lock file is never deleted.
        lock = os.path.relpath(self.lock_file(), self.tmp)
        if lock in left:
            left.remove(lock)
        if allow_sound_dir:
            # The sound library makes its own runtime folder when it looks for
            # a server that is not there; on a desktop it exists already.
            pulse = os.path.join(self.runtime, "pulse")
            if os.path.isdir(pulse) and not os.listdir(pulse):
                left.remove(os.path.relpath(pulse, self.tmp))
        return left

    def lock_file(self):
        if "XDG_RUNTIME_DIR" in self.env:
            return os.path.join(self.runtime, "zuvka.lock")
        # Qt's own runtime folder when the session names none.
        folder = "runtime-" + pwd.getpwuid(os.geteuid()).pw_name
        return os.path.join(self.env.get("TMPDIR", "/tmp"), folder, "zuvka.lock")


def main_windows(s):
    """Mapped main windows: 780 wide, the 457-pixel client plus a menu bar."""
    found = []
    for w in s.windows(MAIN_TITLE):
        size = s.size(w)
        if size and size[0] == MAIN_WIDTH and MAIN_CLIENT + 10 <= size[1] <= MAIN_CLIENT + 40:
            found.append(w)
    return found


def feedback_shown(s):
    for title in FEEDBACK_TITLES:
        found = s.windows(title)
        if found:
            return title.strip("^$"), found[0]
    return None


def answer_once(s, quiz):
    """Start, first hint, the first answer button: a feedback window comes and
    goes on its timer. Returns its title and how long it was up, in ms, from
    the click to its going."""
    s.keys(quiz, "space")  # スタート has the focus as the quiz opens
    s.keys(quiz, "space")  # then 第１ヒント, at the same place
    watching, s.watch = s.watch, False  # poll fast while the window is up
    try:
        clicked = time.monotonic()
        s.click(quiz, QUIZ_ANSWER, settle=0)
        shown = s.wait_for(lambda: feedback_shown(s), timeout=10, poll=0.005)
        check(shown, f"no feedback window after an answer (shown: {s.describe()})")
        gone = s.wait_for(lambda: not s.windows("^" + shown[0] + "$"), timeout=10, poll=0.005)
        check(gone, f"the {shown[0]} window stays")
        return shown[0], (time.monotonic() - clicked) * 1000
    finally:
        s.watch = watching


def practise(s, practice):
    for point in (PRACTICE_OXYGEN, PRACTICE_ARROW, PRACTICE_RANDOM, PRACTICE_ARROW):
        s.click(practice, point)
    s.keys(practice, "Escape")
    check(s.wait_for(lambda: not s.windows(PRACTICE_TITLE), timeout=10),
          "Esc did not close the practice")


def unexpected_windows(s, allowed):
    """Titles seen that belong to none of the windows this row expects."""
    known = {"ソルメナ", "４ヒントクイズ", "暗記練習", "正解", "残念", "終了", ""} | set(allowed)
    return sorted(t for t in s.seen if t not in known)


# --- nowrites --------------------------------------------------------------

def case_nowrites(program):
    # As on a desktop: a sound server that plays, a session bus.
    in_world(nowrites, program, "desktop", label="nowrites", sound="private")
    # No XDG_RUNTIME_DIR and no PULSE_SERVER, as in a session that no login
    # manager set up: the sound library looks for the account's own server
    # through a link in its config folder, which that server makes as it
    # starts. "linked": the server runs; "fresh": a new account, no server.
    for session in ("linked", "fresh"):
        in_world(nowrites, program, session, label=f"nowrites {session}", sound="private")


def machine_id():
    for path in ("/etc/machine-id", "/var/lib/dbus/machine-id"):
        if os.path.exists(path):
            with open(path) as f:
                line = f.readline().strip()
            if line:
                return line
    return socket.gethostname()


def nowrites(world, program, session):
    s = Session(world, program)
    heard_expected = session != "fresh"
    if session != "desktop":
        del world.env["XDG_RUNTIME_DIR"], world.env["PULSE_SERVER"]
        # Where Qt and the sound library make their folders instead.
        tmp = world.env["TMPDIR"] = world.folder("tmp")
    if session == "linked":
        pulse = os.path.join(world.dirs["XDG_CONFIG_HOME"], "pulse")
        os.mkdir(pulse, 0o700)
        os.symlink(os.path.dirname(world.sound.socket),
                   os.path.join(pulse, machine_id() + "-runtime"))
    there = set(s.written())
    copy, main = s.started()
    check(os.path.exists(s.lock_file()), "no lock file while the program runs")
    quiz, _ = s.open_gas_window(main, QUIZ_TITLE, ("Tab", "Return"))
    recording = Recorder(world.sound)
    title, ms = answer_once(s, quiz)
    time.sleep(0.5)  # the sound's end
    heard = recording.stop().sounds()
    print(f"{session}: played a question: {title} for {ms:.0f} ms, {len(heard)} sound heard")
    if heard_expected:
        check(heard, "the answer's sound was not heard")
    else:
        check(not heard, "a sound was heard with no server to play it")
    s.keys(quiz, "Escape")
    check(s.wait_for(lambda: not s.windows(QUIZ_TITLE), timeout=10), "Esc left the quiz open")
    s.quit(copy, main)
    with open(s.lock_file(), "rb") as f:  # kept for the next start, and free
        fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
    left = [path for path in s.written(allow_sound_dir=True) if path not in there]
    check(not left, "written: " + ", ".join(left))
    if session != "desktop":
        made = [name for name in os.listdir(tmp) if name.startswith("pulse-")]
        check(not made, "made in TMPDIR: " + ", ".join(made))
    sound_dir = os.path.isdir(os.path.join(s.runtime, "pulse"))
    print("nothing written" + (" (the sound library's empty runtime folder 'pulse'"
                               " aside)" if sound_dir else ""))


# --- environments ----------------------------------------------------------

def row_nosound(s):
    copy, main = s.started()
    quiz, ms = s.open_gas_window(main, QUIZ_TITLE, ("Tab", "Return"))
    print(f"  quiz opened in {ms:.0f} ms")
    title, up = answer_once(s, quiz)
    print(f"  {title} up for {up:.0f} ms with the sound box checked and no sound server")
    check(up < 2500, f"{title} stayed {up:.0f} ms")
    s.keys(quiz, "Escape")
    check(s.wait_for(lambda: not s.windows(QUIZ_TITLE), timeout=10), "Esc left the quiz open")
    check(not unexpected_windows(s, ()), f"unexpected windows: {unexpected_windows(s, ())}")
    s.quit(copy, main)


def row_nohelp(s):
    if os.path.exists(s.file("zuvka.chm")):
        os.remove(s.file("zuvka.chm"))
    copy, main = s.started()
    s.keys(main, "alt+h", "h")
    box = s.wait_for(lambda: s.windows("^ソルメナ ヘルプ$"), timeout=10)
    check(box, "the help menu with no help file showed no message")
    s.keys(box[0], "Return")
    check(s.wait_for(lambda: not s.windows("^ソルメナ ヘルプ$"), timeout=10),
          "the message did not close")
    check(copy.poll() is None, "the program ended")
    # The program goes on: the About window opens and closes.
    s.keys(main, "alt+h", "a")
    about = s.wait_for(lambda: s.windows("^バージョン情報$"), timeout=10)
    check(about, "the About window did not open after the message")
    s.keys(about[0], "Return")
    check(s.wait_for(lambda: not s.windows("^バージョン情報$"), timeout=10),
          "the About window did not close")
    s.quit(copy, main)


def row_help(s):
    """Alt+H, H opens the viewer on the shipped help; Alt+H, A opens About,
    which Enter closes."""
    copy, main = s.started()
    s.keys(main, "alt+h", "h")
    viewer = s.wait_for(lambda: [w for w in s.windows("^ソルメナ ヘルプ$")
                                 if s.size(w) and s.size(w)[0] >= 600], timeout=10)
    check(viewer, "the help menu showed no viewer of the shipped help")
    check(copy.poll() is None, "the program ended")
    s.keys(main, "alt+h", "a")
    about = s.wait_for(lambda: s.windows("^バージョン情報$"), timeout=10)
    check(about, "Alt+H, A showed no About window")
    s.keys(about[0], "Return")
    check(s.wait_for(lambda: not s.windows("^バージョン情報$"), timeout=10),
          "Enter did not close the About window")
    s.quit(copy, main)


def play_both(s):
    """The quiz and the practice open and take their clicks; nothing else."""
    copy, main = s.started()
    quiz, quiz_ms = s.open_gas_window(main, QUIZ_TITLE, ("Tab", "Return"))
    print(f"  quiz opened in {quiz_ms:.0f} ms")
    title, _ = answer_once(s, quiz)
    s.keys(quiz, "Escape")
    check(s.wait_for(lambda: not s.windows(QUIZ_TITLE), timeout=10), "Esc left the quiz open")
    # The focus is back on the quiz button; Shift+Tab reaches the practice.
    practice, practice_ms = s.open_gas_window(main, PRACTICE_TITLE, ("shift+Tab", "Return"))
    print(f"  practice opened in {practice_ms:.0f} ms")
    practise(s, practice)
    check(not unexpected_windows(s, ()), f"unexpected windows: {unexpected_windows(s, ())}")
    check(copy.poll() is None, "the program ended")
    s.quit(copy, main)
    return quiz_ms, practice_ms


def row_emptydata(s):
    open(s.file("zuvkadata.csv"), "wb").close()
    play_both(s)


def row_binarydata(s):
    noise = random.Random(20091103)
    with open(s.file("zuvkadata.csv"), "wb") as f:
        f.write(noise.randbytes(256 * 1024))
    play_both(s)


HUGE = 100 * 1024 * 1024
baseline = {}


def row_hugerecords(s):
    """The real file, then record after record up to 100 MB."""
    with open(s.file("zuvkadata.csv"), "rb") as f:
        real = f.read()
    record = real.splitlines(keepends=True)[1]
    with open(s.file("zuvkadata.csv"), "wb") as f:
        f.write(real)
        f.write(record * ((HUGE - len(real)) // len(record)))
    timed_huge(s)


def row_hugefield(s):
    """100 MB without a comma or a line end: one endless field."""
    chunk = ("あ" * 4096).encode("cp932")
    with open(s.file("zuvkadata.csv"), "wb") as f:
        for _ in range(HUGE // len(chunk)):
            f.write(chunk)
    timed_huge(s)


def timed_huge(s):
    quiz_ms, practice_ms = play_both(s)
    small = baseline.get("quiz")
    if small is not None:
        print(f"  a small file's quiz opened in {small:.0f} ms")
    # A hang bound, not a speed goal: the figures above are the measurement.
    check(max(quiz_ms, practice_ms) < 10000 * SLOW, "a window took too long to open")


def row_smalldata(s):
    baseline["quiz"], baseline["practice"] = play_both(s)


def row_missingdata(s):
    """The quiz and the practice without a data file: the message, read as a
    screen reader reads it, then the end."""
    os.remove(s.file("zuvkadata.csv"))
    atspi.start_bus(s.w)
    for what, keys in (("quiz", ("Tab", "Return")), ("practice", ("Return",))):
        copy, main = s.started(atspi.PROGRAM_ENV)
        s.keys(main, *keys)
        box = s.wait_for(lambda: s.windows("^zuvka$"), timeout=10)
        check(box, f"opening the {what} showed no message titled zuvka")
        said = s.wait_for(lambda: MISSING_DATA in atspi.texts(), timeout=10)
        check(said, f"the {what}'s message does not say {MISSING_DATA}: {atspi.texts()}")
        check(not s.windows(QUIZ_TITLE) and not s.windows(PRACTICE_TITLE),
              f"the {what} window was shown")
        s.keys(box[0], "Return")
        try:
            code = copy.wait(15 * SLOW)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program went on after the message ({what})")
        check(code == 0, f"the program ended with {code}")
        check(not s.windows("."), "windows are left after the end")
        print(f"  {what}: message titled zuvka, then the end (code 0)")


ROWS = {
    "smalldata": row_smalldata,
    "nosound": row_nosound,
    "help": row_help,
    "nohelp": row_nohelp,
    "emptydata": row_emptydata,
    "binarydata": row_binarydata,
    "hugerecords": row_hugerecords,
    "hugefield": row_hugefield,
    "missingdata": row_missingdata,
}


def case_environments(program, *rows):
    failed = []
    for name in rows or ROWS:
        begin = time.monotonic()
        try:
            in_world(row, program, name, label=name)
            print(f"PASS {name} ({time.monotonic() - begin:.1f} s)")
        except Failure as failure:
            print(f"FAIL {name}: {failure}")
            failed.append(f"{name} ({failure.reason.splitlines()[0]})")
    check(not failed, "rows failed: " + "; ".join(failed))


def row(world, program, name):
    s = Session(world, program)
    ROWS[name](s)
    left = s.written()
    check(not left, "written: " + ", ".join(left))


# --- twocopies -------------------------------------------------------------

ROUNDS = 50


def case_twocopies(program):
    begin = time.monotonic()
    for round_ in range(1, ROUNDS + 1):
        in_world(lambda world: one_round(Session(world, program, watch=False), round_),
                 label=f"round {round_}")
    seconds = time.monotonic() - begin
    print(f"{ROUNDS} rounds in {seconds:.1f} s ({seconds / ROUNDS:.2f} s each)")


def one_round(s, round_):
    # Both from the same instant: the second is started before the first has
    # even been scheduled to run.
    copies = [s.start(), s.start()]
    mains_seen = set()
    boxes_seen = set()

    def settled():
        mains = main_windows(s)
        boxes = s.windows("^zuvka$")
        mains_seen.update(mains)
        boxes_seen.update(boxes)
        return (mains, boxes) if mains and boxes else None

    state = s.wait_for(settled, timeout=30, poll=0.005)
    check(state, f"round {round_}: no main window and message (seen {len(mains_seen)} main"
                 f" windows, {len(boxes_seen)} messages)")
    # A moment more, to catch a second main window coming late.
    s.wait_for(lambda: settled() and False, timeout=0.3, poll=0.01)
    check(len(mains_seen) == 1, f"round {round_}: {len(mains_seen)} main windows")
    check(len(boxes_seen) == 1, f"round {round_}: {len(boxes_seen)} messages")
    s.keys(state[1][0], "Return")
    ended = s.wait_for(lambda: [c for c in copies if c.poll() is not None], timeout=15)
    check(ended and len(ended) == 1, f"round {round_}: OK did not end exactly one copy")
    check(ended[0].returncode == 0, f"round {round_}: the refused copy ended with "
                                    f"{ended[0].returncode}")
    check(main_windows(s) == list(mains_seen), f"round {round_}: the main window went away")


CASES = {
    "nowrites": case_nowrites,
    "environments": case_environments,
    "twocopies": case_twocopies,
}


if __name__ == "__main__":
    atspi.use()  # the missing-data message is read as a screen reader reads it
    sys.exit(main_for(CASES, usage=__doc__))
