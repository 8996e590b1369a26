#!/usr/bin/env python3
"""Whole games played with the keyboard alone, as a learner without a mouse
plays them: no click, no focus given by the test, the pointer off every
window. Each window must take the keyboard as it comes up and hand it back
as it goes; Space and Enter must always press something the learner can see.

Usage: keyboard_e2e.py quiz|practice[_wm] PATH/TO/zuvka

A case ending in _wm runs under a window manager (openbox); the others on a
bare X server, as kiosk sessions and thin clients run.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_zuvka import (GAS_WINDOW, MAIN_CLIENT, PRACTICE_ITEM2, PRACTICE_TITLE,  # noqa: E402
                       QUIZ_COVER, QUIZ_TITLE, Session, grab, main_window, own_copy)
from world import Failure, check, in_world, main_for, require  # noqa: E402

PRACTICE_COVER = (144, 32, 625, 417)  # cover, over the whole right side
PRACTICE_ITEM3 = (368, 144, 393, 17)  # Text3
MAIN_PRACTICE = (24, 384, 89, 25)     # Command8, 暗記練習, in the client area
PRACTICE_RANDOM = (24, 40, 89, 25)    # Command11, ランダム暗記


def start_window_manager(s):
    require("openbox", "xprop")
    s.w.start(["openbox", "--sm-disable"], name="openbox", program=False)

    def managing():
        said = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=s.env,
                              capture_output=True, text=True).stdout
        return "window id" in said
    check(s.wait_for(managing, timeout=20), "openbox did not start")


def keys(s, *names):
    """Keys to whatever window has the keyboard, as the learner types them."""
    for name in names:
        s.xdotool("key", "--clearmodifiers", name)


def focused(s):
    return s.xdotool("getwindowfocus", "-f")


def has_keyboard(s, window, what):
    check(s.wait_for(lambda: focused(s) == window, timeout=10),
          f"{what} does not have the keyboard (it is on window {focused(s)}; "
          f"shown: {s.describe()})")


def comes_up(s, find, what):
    """Waits for a window and for the keyboard to be on it."""
    window = s.wait_for(find, timeout=15)
    check(window, f"{what} did not come up (shown: {s.describe()})")
    has_keyboard(s, window[0], what)
    return window[0]


def changes(s, window, rect, before, what):
    check(s.wait_for(lambda: grab(s, window, rect) != before, timeout=5), what)


def ringed(s, window, rect):
    """Whether the button at rect wears the focus ring: its edge drawn in the
    style's highlight, a blue that neither the grey edge of a button nor the
    window's lavender comes near."""
    data = grab(s, window, rect)
    size = len(data) // (rect[2] * rect[3] * 3)  # bytes a channel: 1, or 2 at depth 16
    red, green = data[0::3 * size], data[size::3 * size]
    return sum(1 for r, g in zip(red, green) if g > r + 40) > 20


def started(s, rows, wm):
    own_copy(s, rows)
    if wm:
        start_window_manager(s)
    s.xdotool("mousemove", "0", "0")  # over no window: keys go where the focus is
    copy = s.start()
    main = s.wait_for(main_window(s), timeout=30)
    check(main, f"the main window did not appear (shown: {s.describe()})")
    has_keyboard(s, main, "the main window, as it opens,")
    return copy, main


def quit_from_the_menu(s, copy, main):
    """No to the quit question gives the main window the keys back; Yes ends."""
    keys(s, "alt+f", "x")
    comes_up(s, lambda: s.windows("^終了$"), "the quit question")
    keys(s, "alt+n")
    check(s.wait_for(lambda: not s.windows("^終了$"), timeout=5), "No left the question open")
    has_keyboard(s, main, "the main window, after No,")
    keys(s, "alt+f", "x")
    comes_up(s, lambda: s.windows("^終了$"), "the quit question, asked again,")
    keys(s, "alt+y")
    try:
        code = copy.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("Yes did not end the program")
    check(code == 0, f"the program ended with {code}")


def feedback(s, quiz, title, what):
    """Space opens the feedback window `title`; as it goes, the quiz has the
    keyboard back."""
    keys(s, "space")
    check(s.wait_for(lambda: s.windows(title), timeout=10),
          f"Space {what} opened no window {title} (shown: {s.describe()})")
    check(s.wait_for(lambda: not s.windows(title), timeout=10), f"{title} stayed")
    has_keyboard(s, quiz, f"the quiz, after {title} closed,")


def case_quiz(s, wm):
    """Every gas row is 酸素: after the fourth hint the learner works from the
    last answer of the row back to the first, each wrong one removing its
    button, then starts the next question."""
    copy, main = started(s, [["酸素"] + [f"酸素{c}" for c in range(2, 9)]] * 6, wm)
    keys(s, "Tab", "Return")
    quiz = comes_up(s, s.sized(QUIZ_TITLE, *GAS_WINDOW), "the quiz")
    idle = grab(s, quiz, QUIZ_COVER)
    # スタート, then the four hints, each from the button that took its place.
    keys(s, "space", "space", "space", "space", "space")
    # From the first answer, 酸素, to the last, 塩素.
    keys(s, "Tab", "Tab", "Tab", "Tab", "Tab")
    for gas in ("塩素", "窒素", "アンモニア", "二酸化炭素", "水素"):
        feedback(s, quiz, "^残念$", f"on {gas}")
    feedback(s, quiz, "^正解$", "on 酸素, the one answer left,")
    keys(s, "space")
    changes(s, quiz, QUIZ_COVER, idle, "Space after the right answer started no question")
    keys(s, "Escape")
    check(s.wait_for(lambda: not s.windows(QUIZ_TITLE), timeout=5), "Esc did not close the quiz")
    has_keyboard(s, main, "the main window, after the quiz,")
    quit_from_the_menu(s, copy, main)


def case_practice(s, wm):
    """A random gas, two values uncovered with the arrows, another gas that
    covers them again, back, and the next opening."""
    rows = [[gas] + [f"{gas}{c}" for c in range(2, 9)]
            for gas in ("酸素", "水素", "二酸化炭素", "アンモニア", "窒素", "塩素")]
    copy, main = started(s, rows, wm)
    menu_bar = s.size(main)[1] - MAIN_CLIENT
    in_main = (MAIN_PRACTICE[0], MAIN_PRACTICE[1] + menu_bar) + MAIN_PRACTICE[2:]
    check(not ringed(s, main, in_main), "the focus ring shows before any key")
    keys(s, "Return")
    practice = comes_up(s, s.sized(PRACTICE_TITLE, *GAS_WINDOW), "the practice")
    # Opened with a key: where the focus is shows at once.
    check(ringed(s, practice, PRACTICE_RANDOM), "no focus ring on ランダム暗記")
    idle = grab(s, practice, PRACTICE_COVER)
    keys(s, "space")
    changes(s, practice, PRACTICE_COVER, idle, "Space on ランダム暗記 chose no gas")
    covered = grab(s, practice, PRACTICE_ITEM2)
    # Past the six gas buttons and 戻る to the first "→".
    keys(s, *["Tab"] * 8, "space")
    changes(s, practice, PRACTICE_ITEM2, covered, "Space on the first → uncovered nothing")
    item3 = grab(s, practice, PRACTICE_ITEM3)
    keys(s, "Tab", "space")
    changes(s, practice, PRACTICE_ITEM3, item3, "Space on the second → uncovered nothing")
    # Back past the first "→" and 戻る to 塩素: its values come covered.
    keys(s, "shift+Tab", "shift+Tab", "shift+Tab", "Return")
    check(s.wait_for(lambda: grab(s, practice, PRACTICE_ITEM2) == covered, timeout=5),
          "Enter on 塩素 did not cover the values again")
    keys(s, "Escape")
    check(s.wait_for(lambda: not s.windows(PRACTICE_TITLE), timeout=5),
          "Esc did not close the practice")
    has_keyboard(s, main, "the main window, after the practice,")
    check(s.wait_for(lambda: ringed(s, main, in_main), timeout=5),
          "no focus ring on 暗記練習 after keys")
    keys(s, "space")
    comes_up(s, s.sized(PRACTICE_TITLE, *GAS_WINDOW), "the practice, opened again,")
    keys(s, "Escape")
    check(s.wait_for(lambda: not s.windows(PRACTICE_TITLE), timeout=5),
          "Esc did not close the practice again")
    has_keyboard(s, main, "the main window, after the second practice,")
    quit_from_the_menu(s, copy, main)


CASES = {"quiz": case_quiz, "practice": case_practice}


def run(name, program):
    game, _, wm = name.partition("_")
    in_world(lambda world: CASES[game](Session(world, program), wm == "wm"), label=name)


if __name__ == "__main__":
    sys.exit(main_for({f"{game}{wm}": (lambda program, name=f"{game}{wm}": run(name, program))
                       for game in CASES for wm in ("", "_wm")},
                      usage=__doc__, tools=("Xvfb", "xdotool", "dbus-daemon", "import")))
