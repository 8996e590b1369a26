#!/usr/bin/env python3
"""End-to-end tests of the built program, driven with xdotool.

Usage: e2e_zuvka.py CASE PATH/TO/zuvka

Each run is a world of its own (tests/support/world.py): its own X server,
session bus, HOME and runtime directory, so runs never see each other's lock
file. Exit 77 means the tools are missing (CTest reports it as skipped).
"""

import fcntl
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from world import Failure, MapWatch, check, in_world, main_for  # noqa: E402


class Session:
    """The program's copies in a world."""

    def __init__(self, world, program):
        self.w = world
        self.program = os.path.abspath(program)
        self.copies = []

    def start(self):
        copy = self.w.start([self.program], cwd=os.path.dirname(self.program), name="zuvka")
        self.copies.append(copy)
        return copy

    def __getattr__(self, name):
        return getattr(self.w, name)

    def lock_file(self):
        return os.path.join(self.w.runtime, "zuvka.lock")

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
    main = s.wait_for(lambda: main_window(s)() or copy.poll() is not None, timeout=30)
    main = main if main is not True else None
    check(main, f"the main window did not appear (shown: {s.describe()}; "
                f"{'running' if copy.poll() is None else 'ended'})")
    return copy, main


def case_startup(s):
    # The order and times of the maps as the X server made them: a look
    # with xdotool on a busy machine may come after both.
    maps = MapWatch(s.env)
    try:
        begin = time.monotonic()
        s.start()
        splash = s.wait_for(s.sized(TITLE, *SPLASH), timeout=15)
        check(splash, "no 249 x 97 splash window")
        main = s.wait_for(main_window(s), timeout=10)
        check(main, "the main window did not follow the splash")
        splash_at, main_at = maps.mapped(splash[0]), maps.mapped(main)
    finally:
        maps.close()
    check(splash_at and main_at, f"maps not seen: splash {splash_at}, main window {main_at}")
    gap = (main_at - splash_at) * 1000
    print(f"splash after {(splash_at - begin) * 1000:.0f} ms, main window {gap:.0f} ms later")
    check(gap > 0, "the main window came before the splash")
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


# --- the learner's keyboard and long values ---------------------------------

HEADINGS = "気体,化学式,色,におい,空気と比べた時,水に対する溶け方,集め方,その他の性質"
QUIZ_TITLE = "^４ヒントクイズ$"
PRACTICE_TITLE = "^暗記練習$"
GAS_WINDOW = (782, 479)
# Client-area rectangles, in pixels (x, y, width, height).
QUIZ_COVER = (8, 32, 761, 313)    # "cover", over the hint button and panels
QUIZ_PROMPT = (16, 384, 753, 33)  # Text20, 次のヒントを見てみよう。
PRACTICE_ITEM2 = (368, 112, 393, 17)  # Text2, a one-line value box
PRACTICE_ARROW2 = (336, 120)          # Command2, the first "→"
PRACTICE_OXYGEN = (68, 116)           # Command12


def own_copy(s, rows):
    """Runs the program from a folder of its own whose data file holds the
    headings and `rows` (lists of eight fields)."""
    app = s.w.folder("app")
    source = os.path.dirname(s.program)
    for name in (os.path.basename(s.program), "atari.wav", "hazure.wav", "zuvka.chm"):
        if os.path.exists(os.path.join(source, name)):
            shutil.copy2(os.path.join(source, name), app)
    s.program = os.path.join(app, os.path.basename(s.program))
    write_data(s, rows)


def write_data(s, rows):
    text = HEADINGS + "\r\n" + "".join(",".join(row) + "\r\n" for row in rows)
    with open(os.path.join(os.path.dirname(s.program), "zuvkadata.csv"), "wb") as f:
        f.write(text.encode("cp932"))


def grab(s, window, rect):
    """The pixels of rect in the window, as bytes (RGB, row by row)."""
    x, y, w, h = rect
    done = subprocess.run(["import", "-window", window, "-crop", f"{w}x{h}+{x}+{y}",
                           "+repage", "ppm:-"], env=s.env, capture_output=True, timeout=30)
    check(done.returncode == 0 and done.stdout.startswith(b"P6"),
          f"could not take a screenshot: {done.stderr.decode(errors='replace')}")
    # P6, width, height, maxval, then the pixels.
    header = done.stdout.split(maxsplit=4)
    check(int(header[1]) == w and int(header[2]) == h, "the screenshot has the wrong size")
    return header[4]


def feedback(s, title):
    """Waits for the feedback window `title` to come and go."""
    check(s.wait_for(lambda: s.windows(title), timeout=10), f"no window {title}")
    check(s.wait_for(lambda: not s.windows(title), timeout=10), f"{title} stayed")
    time.sleep(0.3)


def case_quiz_keyboard(s):
    """A question played with keys alone: after a wrong answer the focus is
    on the hint button, after the right one on スタート, so Space goes on."""
    own_copy(s, [["酸素"] + [f"酸素{c}" for c in range(2, 9)]] * 6)
    copy, main = started(s)
    s.keys(main, "Tab", "Return")
    quiz = s.wait_for(s.sized(QUIZ_TITLE, *GAS_WINDOW), timeout=10)
    check(quiz, "the quiz window did not open from its button")
    quiz = quiz[0]
    # スタート, the first hint, then Tab Tab to 水素: wrong.
    s.keys(quiz, "space", "space", "Tab", "Tab", "space")
    feedback(s, "^残念$")
    prompt = grab(s, quiz, QUIZ_PROMPT)
    s.keys(quiz, "space")
    check(s.wait_for(lambda: grab(s, quiz, QUIZ_PROMPT) != prompt, timeout=5),
          "Space after a wrong answer did not open the next hint")
    # Tab to 酸素: right.
    s.keys(quiz, "Tab", "space")
    feedback(s, "^正解$")
    cover = grab(s, quiz, QUIZ_COVER)
    s.keys(quiz, "space")
    check(s.wait_for(lambda: grab(s, quiz, QUIZ_COVER) != cover, timeout=5),
          "Space after the right answer did not start the next question")
    check(copy.poll() is None, "the program ended")


def case_long_value(s):
    """A value longer than its one-line box shows its start, as the same box
    shows its first characters alone."""
    value = "水でしめらせた赤色リトマス紙を近づけると青色に変わる。アルカリ性。" * 2
    rows = [[gas] + [f"{gas}{c}" for c in range(2, 9)]
            for gas in ("酸素", "水素", "二酸化炭素", "アンモニア", "窒素", "塩素")]
    own_copy(s, [[rows[0][0], value] + rows[0][2:]] + rows[1:])
    copy, main = started(s)
    s.keys(main, "Return")
    practice = s.wait_for(s.sized(PRACTICE_TITLE, *GAS_WINDOW), timeout=10)
    check(practice, "the practice window did not open from its button")
    practice = practice[0]
    start = (PRACTICE_ITEM2[0], PRACTICE_ITEM2[1], 60, PRACTICE_ITEM2[3])

    def uncovered():
        s.click(practice, PRACTICE_OXYGEN)
        s.click(practice, PRACTICE_ARROW2)
        return grab(s, practice, start)

    long_start = uncovered()
    write_data(s, [[rows[0][0], value[:6]] + rows[0][2:]] + rows[1:])  # read at every choice
    short = uncovered()
    check(long_start == short, "the long value does not open at its start")
    check(len(set(short)) > 1, "item 2 shows nothing")
    check(copy.poll() is None, "the program ended")


CASES = {
    "startup": case_startup,
    "second_copy": case_second_copy,
    "killed": case_killed,
    "quit": case_quit,
    "quiz": case_quiz,
    "quiz_keyboard": case_quiz_keyboard,
    "long_value": case_long_value,
}


def run(name, program):
    in_world(lambda world: CASES[name](Session(world, program)), label=name)


if __name__ == "__main__":
    sys.exit(main_for({name: (lambda program, name=name: run(name, program))
                       for name in CASES}, usage=__doc__,
                      tools=("Xvfb", "xdotool", "dbus-daemon", "xev", "xprop")))
