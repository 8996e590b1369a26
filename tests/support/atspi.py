"""The program read through AT-SPI, as a screen reader reads it: for the
end-to-end tests that check a text no X property holds, such as a message
box's words.

    import atspi
    atspi.use()                    # first thing in main(): may run the script again
    ...
    atspi.start_bus(world)         # in the world, before the program starts
    copy = world.start([program], env=dict(world.env, **atspi.PROGRAM_ENV))
    world.wait_for(lambda: "words" in atspi.texts())

Debian's python3-pyatspi lives in the system Python; use() runs the script
again there when this Python lacks it. pyatspi keeps the first bus it
reaches, so one process reads one world's programs.
"""

import os
import sys

from world import Skip

LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
SYSTEM_PYTHON = "/usr/bin/python3"
# Qt's bridge stays off without a screen reader running unless told.
PROGRAM_ENV = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}


def use():
    """Whether pyatspi can be imported, once the script has been run again
    under the system Python if this one lacks it."""
    try:
        import pyatspi  # noqa: F401
        return True
    except ImportError:
        if sys.executable != SYSTEM_PYTHON and os.access(SYSTEM_PYTHON, os.X_OK):
            os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])
        return False


def start_bus(world):
    """The accessibility bus of the world's session, as a desktop starts it."""
    launcher = next((p for p in LAUNCHERS if os.access(p, os.X_OK)), None)
    if not launcher:
        raise Skip("at-spi-bus-launcher is not installed (Debian package at-spi2-core)")
    if not use():
        raise Skip("no Python with pyatspi (Debian package python3-pyatspi)")
    # The desktop's, not the program's: its folders lie outside the program's.
    desktop = world.folder("a11y")
    world.start([launcher, "--launch-immediately", "--a11y=1"], program=False,
                env=dict(world.env, HOME=desktop, XDG_RUNTIME_DIR=desktop))
    # The reader in this process finds the bus through the session bus.
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = world.env["DBUS_SESSION_BUS_ADDRESS"]


def texts(app_name="zuvka"):
    """Every name and text that the showing objects of the application hand
    out, or [] while it has none."""
    import pyatspi
    found = []

    def walk(node, depth=0):
        if node is None or depth > 40:
            return
        try:
            if not node.getState().contains(pyatspi.STATE_SHOWING):
                return
            found.append(node.name)
            try:
                text = node.queryText()
                found.append(text.getText(0, text.characterCount))
            except NotImplementedError:
                pass
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        except Exception:  # objects go while windows close
            return

    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == app_name:
            for j in range(app.childCount):
                walk(app.getChildAtIndex(j))
    return [t for t in found if t]
