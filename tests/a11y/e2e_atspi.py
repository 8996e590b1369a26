#!/usr/bin/env python3
"""The built program read through AT-SPI, as a screen reader reads it.

Usage: e2e_atspi.py PATH/TO/zuvka

Runs a copy of the program beside a data file whose headings and values are
marker strings found nowhere else, in a world of its own (X server, D-Bus
session, HOME: tests/support/world.py) with an accessibility bus. Through AT-SPI alone it reads the main window's painted
reference table (labels, row by row, at their places), opens the quiz, starts a question,
takes hints and answers, and checks at every step that the accessible tree
holds no heading, value or answer that the learner cannot see, that every
shown control has a name, and that the feedback windows appear as 正解 and
残念. Exit 77: the accessibility stack is not installed or does not start
(CTest reports it as skipped).
"""

import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from world import (SKIP, Failure, LostDisplay, Skip, check, in_world,  # noqa: E402
                   print_failure, require)

LOST = 3  # the inner run's code for a lost display
LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
SYSTEM_PYTHON = "/usr/bin/python3"  # where Debian's python3-pyatspi lives
GASES = ("酸素", "水素", "二酸化炭素", "アンモニア", "窒素", "塩素")  # rows 2 to 7


def heading(column):
    return f"みだし{column}"


def value(row, column):
    return f"ひみつ{row}-{column}"


def marker_file():
    lines = [",".join(heading(c) for c in range(1, 9))]
    for row, gas in enumerate(GASES, start=2):
        lines.append(",".join([gas] + [value(row, c) for c in range(2, 9)]))
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


ALL_MARKERS = [heading(c) for c in range(1, 9)] + [
    value(r, c) for r in range(2, 8) for c in range(2, 9)]


def role(node):
    """The node's role as words ("push button"): getRoleName() says
    "button" from at-spi2-core 2.5x on (Debian 13)."""
    import pyatspi
    name = str(pyatspi.Role(int(node.getRole())))
    return name.removeprefix("ROLE_").replace("_", " ").lower()


def launcher():
    return next((p for p in LAUNCHERS if os.access(p, os.X_OK)), None)


def has_pyatspi(python):
    try:
        return subprocess.run([python, "-c", "import pyatspi"], capture_output=True,
                              timeout=30).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def outer(program):
    """Checks the tools, then runs the test in a Python that has pyatspi; once
    more when the program lost its display."""
    try:
        require("Xvfb", "dbus-daemon")
    except Skip as skip:
        print(f"SKIP: {skip}")
        return SKIP
    if not launcher():
        print("SKIP: at-spi-bus-launcher is not installed (Debian package at-spi2-core)")
        return SKIP
    python = next((p for p in (sys.executable, SYSTEM_PYTHON) if p and has_pyatspi(p)), None)
    if not python:
        print("SKIP: no Python with pyatspi (Debian package python3-pyatspi)")
        return SKIP
    for attempt in (1, 2):
        # A process of its own each time: pyatspi keeps the first bus it finds.
        inner = subprocess.Popen([python, os.path.abspath(__file__), "--inner", program],
                                 start_new_session=True)
        try:
            code = inner.wait(timeout=150)
        except subprocess.TimeoutExpired:
            print("FAIL: the run did not end within 150 s")
            code = 1
        finally:
            try:
                os.killpg(inner.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            inner.wait()
        if code != LOST or attempt == 2:
            return 1 if code == LOST else code
        print("Once more on a new X server.", flush=True)


class Session:
    """A world, its accessibility bus and a copy of the program."""

    def __init__(self, world, program):
        self.w = world
        bindir = world.folder("bin")
        # The data file lies beside the executable: the program gets its own.
        self.program = os.path.join(bindir, "zuvka")
        shutil.copy2(program, self.program)
        with open(os.path.join(bindir, "zuvkadata.csv"), "wb") as f:
            f.write(marker_file())
        # The reader in this process finds the buses through the environment.
        os.environ.update(world.env)
        world.start([launcher(), "--launch-immediately", "--a11y=1"], program=False)
        if not self.a11y_bus_up(timeout=10):
            raise Skip("at-spi-bus-launcher did not put the accessibility bus on the session")

    @staticmethod
    def a11y_bus_up(timeout):
        """Waits until the launcher answers with the accessibility bus's address."""
        from gi.repository import Gio, GLib
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                          "GetAddress", None, GLib.VariantType("(s)"),
                                          Gio.DBusCallFlags.NO_AUTO_START, 1000, None)
                if reply.unpack()[0]:
                    return True
            except GLib.Error:
                pass
            time.sleep(0.05)
        return False

    def start_program(self):
        env = dict(self.w.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        return self.w.start([self.program], cwd=os.path.dirname(self.program), env=env,
                            name="zuvka")


class Reader:
    """What a screen reader finds of the program over AT-SPI."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.events = []
        # What a bridge says on its own, unasked: a screen reader may speak it.
        self.texts = []
        pyatspi.Registry.registerEventListener(
            self.on_event, "object:state-changed:showing", "window:activate", "window:create",
            "object:text-changed", "object:property-change")
        self.app = None
        self.seen = set()

    def on_event(self, event):
        if isinstance(event.any_data, str) and event.any_data:
            self.texts.append(f"{event.type}: {event.any_data}")
        try:
            self.events.append((event.type, event.source.name, role(event.source),
                                event.detail1))
        except Exception:  # the source may be gone already
            pass

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def wait_for(self, what, timeout=10.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.pump()
            try:
                result = what()
            except Exception:  # objects come and go while windows open and close
                result = None
            if result:
                return result
            time.sleep(0.02)
        return None

    def find_app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "zuvka":
                return app
        return None

    def showing(self, node):
        return node.getState().contains(self.pyatspi.STATE_SHOWING)

    def windows(self):
        self.app.clearCache()
        return [w for w in self.app if w is not None]

    def window(self, name):
        return next((w for w in self.windows() if w.name == name and self.showing(w)), None)

    def nodes(self, root):
        """Every node under root, shown or not, with the strings it hands out."""
        found = []

        def visit(node, depth):
            if node is None or depth > 30:
                return
            strings = [node.name or "", node.description or ""]
            try:
                text = node.queryText()
                strings.append(text.getText(0, -1) or "")
            except NotImplementedError:
                pass
            try:
                strings.append(str(node.queryValue().currentValue))
            except NotImplementedError:
                pass
            found.append({
                "node": node,
                "name": node.name or "",
                "role": role(node),
                "showing": self.showing(node),
                "strings": [s for s in strings if s],
            })
            for i in range(node.childCount):
                visit(node.getChildAtIndex(i), depth + 1)

        visit(root, 0)
        return found

    def button(self, window, name):
        for n in self.nodes(window):
            if n["role"] == "push button" and n["name"] == name and n["showing"]:
                return n["node"]
        return None

    def press(self, window, name):
        button = self.button(window, name)
        check(button, f"no shown button {name} in {window.name}")
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check("Press" in names, f"{name} has no Press action: {names}")
        action.doAction(names.index("Press"))


def describe(n):
    return f"{n['role']} {n['name']!r}{'' if n['showing'] else ' (not showing)'}: " + \
        " | ".join(n["strings"])


def markers(nodes):
    return sorted(m for m in ALL_MARKERS if any(m in s for n in nodes for s in n["strings"]))


def gas_names_outside_buttons(nodes, buttons_allowed):
    """Nodes that hand out a gas name and are not a shown answer button of that name."""
    leaks = []
    for n in nodes:
        for gas in GASES:
            if not any(gas in s for s in n["strings"]):
                continue
            button = n["role"] == "push button" and n["showing"] and n["name"] == gas
            if not (buttons_allowed and button):
                leaks.append(describe(n))
    return leaks


NAMED_ROLES = ("push button", "check box", "text", "menu item", "status bar", "panel",
               "dialog", "frame", "alert", "window")


def check_names(nodes, where):
    for n in nodes:
        if n["showing"] and n["role"] in NAMED_ROLES:
            check(n["name"].strip(), f"{where}: a shown {n['role']} has no name")


def check_exposed(reader, quiz, where, expected, buttons_allowed):
    nodes = reader.nodes(quiz)
    found = markers(nodes)
    # Events may name what is shown now or was shown before (as it is taken
    # away), nothing else.
    reader.pump()
    reader.seen.update(found)
    said = [t for t in reader.texts if any(m in t and m not in reader.seen for m in ALL_MARKERS)]
    check(not said, f"{where}: events carried what was never shown:\n  " + "\n  ".join(said))
    if found != sorted(expected):
        carriers = [describe(n) for n in nodes
                    if any(m in s for m in found for s in n["strings"])]
        raise Failure(f"{where}: exposed {found}, expected {sorted(expected)}\n  " +
                      "\n  ".join(carriers))
    leaks = gas_names_outside_buttons(nodes, buttons_allowed)
    check(not leaks, f"{where}: a gas name outside the answer buttons:\n  " + "\n  ".join(leaks))
    check_names(nodes, where)
    print(f"{where}: {len(nodes)} nodes, exposed {found or 'nothing'}; "
          f"{len(reader.texts)} texts in events so far")
    return nodes


def check_table(reader, main):
    """The painted reference table is read as labels, row by row, where it is painted."""
    labels = [n for n in reader.nodes(main) if n["role"] == "label" and n["showing"]]
    names = [n["name"] for n in labels]
    for text in ("酸　　素", "水　　素", "塩　　素", "無色", "刺激臭", "黄緑色"):
        check(text in names, f"the main window's table has no label {text!r}: {names}")
    check(names.index("酸　　素") < names.index("無色") < names.index("水　　素") <
          names.index("刺激臭") < names.index("塩　　素") < names.index("黄緑色"),
          f"the table is not read row by row: {names}")
    # 刺激臭 of ammonia lies at 3840, 3120 twips in the frame.
    smell = labels[names.index("刺激臭")]["node"]
    at = smell.queryComponent().getExtents(reader.pyatspi.DESKTOP_COORDS)
    frame = smell.parent.queryComponent().getExtents(reader.pyatspi.DESKTOP_COORDS)
    check((at.x - frame.x, at.y - frame.y) == (256, 208) and at.width > 0 and at.height > 0,
          f"刺激臭 is read at {at.x - frame.x},{at.y - frame.y} {at.width}x{at.height} "
          f"in the frame")
    print(f"main window: {len(labels)} labels, the table read row by row")


def panel(row, p):
    # Panel p shows column p + 1.
    return [heading(p + 1), value(row, p + 1)]


def answer(reader, quiz, gas, title):
    """Presses the answer button `gas` and waits for its feedback window to come and go."""
    reader.events.clear()
    reader.press(quiz, gas)
    window = reader.wait_for(lambda: reader.window(title), timeout=5)
    check(window, f"no window {title} appeared after {gas}")
    kind = role(window)
    check(window.name == title, f"the feedback window is named {window.name!r}")
    check(not gas_names_outside_buttons(reader.nodes(window), False),
          f"the {title} window names the gas")
    check(reader.wait_for(lambda: not reader.window(title), timeout=5),
          f"the {title} window did not close")
    reader.pump()
    # A screen reader speaks a window as it is activated, or as it shows.
    announced = [e for e in reader.events if e[1] == title and
                 (e[0].startswith("window:activate") or
                  (e[0].startswith("object:state-changed:showing") and e[3] == 1))]
    check(announced, f"no event announced {title}: {reader.events[:10]}")
    print(f"{title}: a {kind}, announced by {sorted({e[0] for e in announced})}")


def run(world, program):
    session = Session(world, program)
    try:
        reader = Reader()
    except Exception as error:  # the bus did not come up
        raise Skip(f"AT-SPI is not reachable: {error}")
    copy = session.start_program()
    reader.app = reader.wait_for(reader.find_app, timeout=20)
    if not reader.app:
        check(copy.poll() is None, f"the program ended with {copy.poll()}")
        raise Skip("the program did not appear on the accessibility bus")

    main = reader.wait_for(lambda: reader.window("ソルメナ") and
                           reader.button(reader.window("ソルメナ"), "４ヒントクイズ"),
                           timeout=15)
    check(main, "no main window with a button ４ヒントクイズ")
    main = reader.window("ソルメナ")
    check_names(reader.nodes(main), "main window")
    check_table(reader, main)

    reader.press(main, "４ヒントクイズ")
    quiz = reader.wait_for(lambda: reader.window("４ヒントクイズ"), timeout=10)
    check(quiz, "the quiz window did not open")
    check_exposed(reader, quiz, "quiz opened", [], False)

    reader.press(quiz, "スタート")
    check(reader.wait_for(lambda: reader.button(quiz, "第１ヒント"), timeout=5),
          "the first hint button did not come")
    check_exposed(reader, quiz, "asked", [], False)

    reader.press(quiz, "第１ヒント")
    check(reader.wait_for(lambda: reader.button(quiz, "第２ヒント"), timeout=5),
          "the second hint button did not come")
    found = markers(reader.nodes(quiz))
    rows = {int(m[3]) for m in found if m.startswith("ひみつ")}
    check(len(rows) == 1, f"after the first hint: values of rows {sorted(rows)} exposed")
    row = rows.pop()
    first = next((p for p in (2, 3) if value(row, p + 1) in found), None)
    check(first, f"after the first hint: {found}, not panel 2 or 3 of row {row}")
    expected = panel(row, first)
    check_exposed(reader, quiz, "hint 1", expected, True)

    gas = GASES[row - 2]
    wrong = GASES[(row - 1) % 6]
    answer(reader, quiz, wrong, "残念")
    check_exposed(reader, quiz, "blocked", expected, False)

    reader.press(quiz, "第２ヒント")
    check(reader.wait_for(lambda: reader.button(quiz, gas), timeout=5),
          "the answer buttons did not come back with the second hint")
    found = markers(reader.nodes(quiz))
    second = next((p for p in (4, 5) if value(row, p + 1) in found), None)
    check(second, f"after the second hint: {found}")
    expected += panel(row, second)
    check_exposed(reader, quiz, "hint 2", expected, True)

    answer(reader, quiz, gas, "正解")
    check(reader.wait_for(lambda: reader.button(quiz, "スタート"), timeout=5),
          "the start button did not come back")
    check_exposed(reader, quiz, "answered", [], False)
    check(copy.poll() is None, "the program ended")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--inner":
        signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: stopped from outside"))
        try:
            in_world(run, sys.argv[2], label="e2e_atspi", retry=False)
        except Skip as skip:
            print(f"SKIP: {skip}")
            return SKIP
        except LostDisplay as lost:
            print(lost)
            return LOST
        except Failure as failure:
            print_failure(failure)
            return 1
        print("PASS")
        return 0
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    return outer(sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
