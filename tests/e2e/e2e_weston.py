#!/usr/bin/env python3
"""The built program on a Wayland desktop: headless Weston with XWayland.

Usage: e2e_weston.py PATH/TO/zuvka

Started as a desktop starts it (WAYLAND_DISPLAY and DISPLAY set, no
QT_QPA_PLATFORM), the program takes the X server, so the compositor's window
manager keeps the splash and the main window where the program puts them,
centred on the screen, and the main window's frame has no maximise box. The
quiz and a feedback window come on the X server too; Weston places owned
windows itself, so only their being whole on the screen is checked. Weston's XWayland here crashes on
synthetic key and pointer events, so the quiz is played through AT-SPI, as a
screen reader would. Exit 77: Weston, XWayland or the accessibility stack is
missing.
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from world import SKIP, Failure, Skip, check, in_world, require  # noqa: E402

LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
SYSTEM_PYTHON = "/usr/bin/python3"  # where Debian's python3-pyatspi lives
SCREEN = (1280, 1024)
SPLASH, MAIN_WIDTH, FEEDBACK = (249, 97), 780, ("正解", "残念")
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


def on_screen(g):
    return g[0] >= 0 and g[1] >= 0 and g[0] + g[2] <= SCREEN[0] and g[1] + g[3] <= SCREEN[1]


def offset(w, window):
    """How far the window's client lies from the place it asked for: its
    frame's left border and title bar when the window manager framed it."""
    g, asked = w.geometry(window), asked_place(w, window)
    if not g or not asked:
        return None
    return (g[0] - asked[0], g[1] - asked[1])


def framed(d):
    # Weston maps a window at the top left first, then moves it; a frame's
    # border and title bar are a few dozen pixels.
    return d is not None and 0 <= d[0] <= 64 and 0 <= d[1] <= 128


def placed(w, window, name, frame=None, brief=False):
    """Waits for the window to settle where it asked, moved by frame (the
    offset of a framed window) or by any frame when frame is None. brief: a
    window that may go before a busy compositor moves it (None then)."""
    def settled():
        d = offset(w, window)
        gone = brief and w.geometry(window) is None
        return "gone" if gone else d if (framed(d) if frame is None else d == frame) else None
    d = w.wait_for(settled, timeout=5, poll=0.005)
    if d == "gone":
        print(f"{name}: gone before the compositor moved it")
        return None, None
    g = w.geometry(window)
    check(d, f"{name}: client at {g}, though it asked for {asked_place(w, window)}"
             + ("" if frame is None else f" and a frame of {frame}"))
    print(f"{name}: asked for {asked_place(w, window)}, client at {g[:2]}, {g[2]} x {g[3]}")
    return g, d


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
    # The reader in this process finds the buses through the environment.
    os.environ.update(w.env)
    launcher = next((p for p in LAUNCHERS if os.access(p, os.X_OK)), None)
    w.start([launcher, "--launch-immediately", "--a11y=1"], program=False)
    env = dict(w.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    copy = w.start([program], cwd=os.path.dirname(program), env=env, name="zuvka")

    splash = w.wait_for(lambda: [(x, asked_place(w, x)) for x in w.sized("^ソルメナ$", *SPLASH)()
                                 if asked_place(w, x)], timeout=20, poll=0.005)
    check(splash, "no 249 x 97 splash on the X server: the program did not take XWayland")
    splash, asked = splash[0]
    check(asked == centred((0, 0) + SCREEN, SPLASH),
          f"the splash asked for {asked}, not the screen's centre")
    # It is up for half a second; on a busy machine Weston may move it late.
    placed(w, splash, "splash", brief=True)

    main = w.wait_for(lambda: [m for m in w.sized("^ソルメナ$", MAIN_WIDTH)()
                               if (w.size(m) or (0, 0))[1] > 400], timeout=20)
    check(main, "the main window did not appear")
    main = main[0]
    g, frame = placed(w, main, "main window")
    check(frame != (0, 0), "the main window has no frame")
    check(asked_place(w, main) == centred((0, 0) + SCREEN, g[2:]),
          f"the main window asked for {asked_place(w, main)}, not the screen's centre")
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
    quiz_g = w.wait_for(lambda: w.geometry(quiz[0]), timeout=5)
    check(on_screen(quiz_g), f"the quiz lies off the screen: {quiz_g}")
    print(f"quiz: asked for {asked_place(w, quiz[0])}, client at {quiz_g[:2]}"
          " (the compositor's choice)")
    press.press(w, "スタート")
    press.press(w, "第１ヒント")
    # Any answer: 正解 or 残念, centred on the quiz's client area.
    for gas in ("酸素", "水素", "二酸化炭素", "アンモニア", "窒素", "塩素"):
        if press.button(gas):
            press.press(w, gas)
            break
    shown = w.wait_for(lambda: [(t, x) for t in FEEDBACK for x in w.windows(f"^{t}$")],
                       timeout=10, poll=0.005)
    check(shown, "no feedback window after an answer")
    title, feedback = shown[0]
    g = w.geometry(feedback)
    check(g and on_screen(g), f"the {title} window lies off the screen: {g}")
    print(f"{title}: asked for {asked_place(w, feedback)}, client at {g[:2]}"
          " (the compositor's choice)")
    check(copy.poll() is None, "the program ended")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    try:
        require("weston", "Xwayland", "xdotool", "xprop", "dbus-daemon")
        if not any(os.access(p, os.X_OK) for p in LAUNCHERS):
            raise Skip("at-spi-bus-launcher is not installed (Debian package at-spi2-core)")
        try:
            import pyatspi  # noqa: F401
        except ImportError:
            if sys.executable != SYSTEM_PYTHON and shutil.which(SYSTEM_PYTHON):
                os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])
            raise Skip("no Python with pyatspi (Debian package python3-pyatspi)")
        in_world(run, program, label="weston", retry=False, weston=True, platform=None)
    except Skip as skip:
        print(f"SKIP: {skip}")
        return SKIP
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
