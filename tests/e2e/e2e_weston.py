#!/usr/bin/env python3
"""The built program on a Wayland desktop: headless Weston with XWayland.

Usage: e2e_weston.py PATH/TO/zuvka

Started as a desktop starts it (WAYLAND_DISPLAY and DISPLAY set, no
QT_QPA_PLATFORM), the program takes the X server, asks for the splash and
the main window centred on the screen (WM_NORMAL_HINTS), and the main
window's frame has no maximise box. Where they are is read from the
compositor's own scene graph, which is what the learner sees: Weston's X
window manager tells the X server of a window's place only when the view
moves after it is mapped (Weston 10: at the window's second frame), so the
X server, and xdotool, can keep the place it was created at. The quiz and
a feedback window come on the X server too; Weston places owned windows
itself, so only their being whole on the screen is checked. Weston's
XWayland here crashes on synthetic key and pointer events, so the quiz is
played through AT-SPI, as a screen reader would. Exit 77: Weston, XWayland
or the accessibility stack is missing.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi  # noqa: E402
from world import SKIP, Failure, Skip, check, in_world, print_failure, require  # noqa: E402

SCREEN = (1280, 1024)
SPLASH, MAIN_WIDTH, GAS_WINDOW = (249, 97), 780, (782, 479)
FEEDBACK, FEEDBACK_SIZE = ("正解", "残念"), (297, 113)
MWM_DECOR_MAXIMIZE, MWM_HINTS_DECORATIONS = 0x40, 0x2


def xprop(w, window, *names):
    return subprocess.run(["xprop", "-id", window, *names], env=w.env, capture_output=True,
                          text=True, timeout=20).stdout


def asked_place(w, window):
    """Where the program asked the window to go (its frame's top left)."""
    m = re.search(r"user specified location: (-?\d+), (-?\d+)", xprop(w, window, "WM_NORMAL_HINTS"))
    return (int(m.group(1)), int(m.group(2))) if m else None


def centred(outer, size):
    """Top left of a box of `size` centred in `outer` (x, y, width, height), as
    the program centres: on the centre point, rounded down."""
    x, y, width, height = outer
    return (x + (width - 1) // 2 - size[0] // 2, y + (height - 1) // 2 - size[1] // 2)


def view_of(w, title, client):
    """The compositor's view (x, y, width, height) of the window titled
    `title` with a client area of `client` (width, height), or None."""
    for t, g in w.views():
        if t == title and 0 <= g[2] - client[0] <= 160 and 0 <= g[3] - client[1] <= 200:
            return g
    return None


def margin(view, asked):
    """The shadow around a frame: the compositor puts the frame's corner, this
    far inside its view, where the program asked (None when it does not)."""
    dx, dy = asked[0] - view[0], asked[1] - view[1]
    return dx if dx == dy and 0 <= dx <= 64 else None


def placed(w, window, title, client, asked, name, brief=False):
    """Waits for the compositor's view of the window and checks that it lies
    where the program asked. brief: a window that may go before a busy
    compositor shows it (None then)."""
    view = w.wait_for(lambda: view_of(w, title, client) or
                      (brief and w.geometry(window) is None and "gone"), timeout=10, poll=0.005)
    if view == "gone":
        print(f"{name}: gone before the compositor showed it")
        return None, None
    check(view, f"{name}: the compositor shows no {client[0]} x {client[1]} window titled "
                f"{title}: {w.views()}")
    m = margin(view, asked)
    check(m is not None, f"{name}: the compositor shows it at {view[:2]} ({view[2]} x {view[3]}"
                         f" with its frame and shadow), though it asked for {asked}")
    print(f"{name}: asked for {asked}, shown at {view[:2]} with a shadow of {m}, "
          f"{view[2]} x {view[3]}")
    return view, m


def whole_on_screen(view, m):
    x, y, width, height = view[0] + m, view[1] + m, view[2] - 2 * m, view[3] - 2 * m
    return x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1]


class Press:
    """Buttons pressed through AT-SPI."""

    def __init__(self):
        import pyatspi
        self.pyatspi = pyatspi

    def app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "zuvka":
                return app
        return None

    def button(self, name):
        app = self.app()
        if not app:
            return None
        found = self.pyatspi.findDescendant(
            app, lambda n: int(n.getRole()) == int(self.pyatspi.ROLE_PUSH_BUTTON) and n.name == name and
            n.getState().contains(self.pyatspi.STATE_SHOWING))
        return found

    def press(self, w, name):
        button = w.wait_for(lambda: self.button(name), timeout=15)
        check(button, f"no shown button {name}")
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))


def run(w, program):
    atspi.start_bus(w)
    copy = w.start([program], cwd=os.path.dirname(program), env=dict(w.env, **atspi.PROGRAM_ENV),
                   name="zuvka")

    def main_windows():
        return [m for m in w.sized("^ソルメナ$", MAIN_WIDTH)() if (w.size(m) or (0, 0))[1] > 400]

    def splash_or_main():
        for x in w.sized("^ソルメナ$", *SPLASH)():
            asked = asked_place(w, x)  # once: the splash may go at any moment
            if asked:
                return x, asked
        return main_windows() and (None, None)

    splash, asked = w.wait_for(splash_or_main, timeout=20, poll=0.005) or (None, False)
    check(asked is not False, "neither the splash nor the main window came on the X server: "
                              "the program did not take XWayland")
    if splash:
        check(asked == centred((0, 0) + SCREEN, SPLASH),
              f"the splash asked for {asked}, not the screen's centre")
        # It is up for half a second; a busy compositor may show it late.
        placed(w, splash, "ソルメナ", SPLASH, asked, "splash", brief=True)
    else:
        # Its half second passed between two looks of a busy machine.
        print("splash: came and went unseen")

    main = w.wait_for(main_windows, timeout=20)
    check(main, "the main window did not appear")
    main = main[0]
    size, asked = w.size(main), asked_place(w, main)
    check(asked == centred((0, 0) + SCREEN, size),
          f"the main window asked for {asked}, not the screen's centre")
    view, m = placed(w, main, "ソルメナ", size, asked, "main window")
    check(view[3] - 2 * m > size[1], "the main window has no frame")
    hints = re.findall(r"0x[0-9a-f]+", xprop(w, main, "_MOTIF_WM_HINTS"))
    check(len(hints) >= 3 and int(hints[0], 16) & MWM_HINTS_DECORATIONS and
          not int(hints[2], 16) & MWM_DECOR_MAXIMIZE,
          f"the main window's frame may show a maximise box (_MOTIF_WM_HINTS {hints})")

    press = Press()
    press.press(w, "４ヒントクイズ")
    quiz = w.wait_for(lambda: w.windows("^４ヒントクイズ$"), timeout=15)
    check(quiz, "the quiz did not open")
    # Weston places an owned window itself, wherever it asks to be (and Qt
    # 6.8 asks by the frame it guesses): the quiz's and the feedback
    # windows' places are the compositor's. They must be whole on the screen.
    quiz_view = w.wait_for(lambda: view_of(w, "４ヒントクイズ", GAS_WINDOW), timeout=10)
    check(quiz_view and whole_on_screen(quiz_view, m),
          f"the quiz lies off the screen: {quiz_view}")
    print(f"quiz: asked for {asked_place(w, quiz[0])}, shown at {quiz_view[:2]}"
          " (the compositor's choice)")
    press.press(w, "スタート")
    press.press(w, "第１ヒント")
    # Any answer: 正解 or 残念, centred on the quiz's client area.
    for gas in ("酸素", "水素", "二酸化炭素", "アンモニア", "窒素", "塩素"):
        if press.button(gas):
            press.press(w, gas)
            break
    shown = w.wait_for(lambda: [(t, v) for t in FEEDBACK for v in [view_of(w, t, FEEDBACK_SIZE)]
                                if v], timeout=10, poll=0.005)
    check(shown, f"no feedback window after an answer: {w.views()}")
    title, view = shown[0]
    shadow = (view[2] - FEEDBACK_SIZE[0]) // 2  # it has no frame
    check(whole_on_screen(view, shadow), f"the {title} window lies off the screen: {view}")
    print(f"{title}: shown at {view[:2]} (the compositor's choice)")
    check(copy.poll() is None, "the program ended")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    try:
        require("weston", "weston-debug", "Xwayland", "xdotool", "xprop", "dbus-daemon")
        if not atspi.use():
            raise Skip("no Python with pyatspi (Debian package python3-pyatspi)")
        in_world(run, program, label="weston", retry=False, weston=True, platform=None)
    except Skip as skip:
        print(f"SKIP: {skip}")
        return SKIP
    except Failure as failure:
        print_failure(failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
