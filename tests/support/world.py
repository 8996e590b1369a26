"""A world of its own for every end-to-end test of the built program.

A World is a private X server (Xvfb, which picks a free display itself), a
private D-Bus session from `dbus-daemon --session`, and a fresh HOME,
XDG_RUNTIME_DIR and XDG config, data, cache and state folders, all in one
scratch folder. Nothing of the caller's desktop reaches `world.env`. Every
process started with `world.start` writes its stdout and stderr to a log of
its own; `world.output()` gives them all, and a Failure raised inside
`in_world` carries them, as does a tool that outlives its time-out
(subprocess.TimeoutExpired), which fails the case by the tool's name.

A new case, in a script under tests/:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                    "..", "support"))
    from world import Failure, check, in_world, main_for

    def case_quiz(w, program):
        copy = w.start([program], cwd=os.path.dirname(program))
        main = w.wait_for(lambda: w.windows("^ソルメナ$"), timeout=30)
        check(main, "the main window did not appear")   # shows the output
        w.keys(main[0], "Tab", "Return")
        ...

    if __name__ == "__main__":
        sys.exit(main_for({"quiz": lambda program: in_world(case_quiz, program)}))

`in_world(work, *args)` makes the world, runs `work(world, *args)`, closes the
world (whatever happens) and, when the program could not reach its display,
runs the work once more in a new world, saying so and showing what the
program printed. `main_for` maps the first argument to a case, reports PASS,
FAIL (exit 1) or SKIP (exit 77, a tool missing; CTest shows it as skipped).
Register the script with SKIP_RETURN_CODE 77 and the label e2e.

Waits are stretched by ZUVKA_E2E_TIMEOUT_SCALE (sanitized builds are slower).
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
SLOW = float(os.environ.get("ZUVKA_E2E_TIMEOUT_SCALE", "1"))
LOST_DISPLAY = "could not connect to display"

XDG_HOMES = ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME")
# What a desktop session hands its programs; none of it may reach a world.
FOREIGN_PREFIXES = ("XDG_", "QT_", "PULSE_", "DBUS_", "WAYLAND_", "GNOME_", "KDE_", "AT_SPI_")
FOREIGN = ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DESKTOP_SESSION",
           "DESKTOP_STARTUP_ID", "XCURSOR_THEME", "XCURSOR_SIZE", "GDK_BACKEND")


class Failure(Exception):
    """What went wrong. reason is its own words, without the programs' output
    that the message may carry after them."""

    def __init__(self, message, reason=None):
        super().__init__(message)
        self.reason = message if reason is None else reason


def print_failure(failure, head="FAIL"):
    """A failure, whole, and then its reason once more: a log's tail, which
    may be all that is shown of it, ends with the programs' output."""
    print(f"{head}: {failure}")
    if failure.reason != str(failure):
        print(f"{head}: {failure.reason}")


class Skip(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def require(*tools):
    for tool in tools:
        if not shutil.which(tool):
            raise Skip(f"{tool} is not installed")


# A test killed by CTest's timeout takes its servers and programs along.
# Set by a tool before the exec, not by Python code between fork and exec,
# which can deadlock in a test with threads of its own.
DIE_WITH_TEST = ("setpriv", "--pdeathsig", "KILL", "--")


def _tree(pid):
    """The process and its descendants, each as one line: what each is
    doing (state, where in the kernel it sleeps, CPU used, time waited for
    a CPU, pages waited for), for a server that does not answer."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except (OSError, IndexError):
                pass
    lines, todo = [], [pid]
    while todo:
        p = todo.pop()
        todo += children.get(p, [])

        def read(name):
            try:
                with open(f"/proc/{p}/{name}") as f:
                    return f.read().strip()
            except OSError:
                return "?"
        stat = read("stat").rsplit(")", 1)[-1].split()
        state, faults = (stat[0], stat[9]) if len(stat) > 9 else ("?", "?")
        ran, waited = _schedstat(p)
        stack = " < ".join(line.split()[-1].split("+")[0] for line in read("stack").splitlines()[:4])
        command = read("cmdline").replace("\0", " ")[:80]
        lines.append(f"  {p} {read('comm')}: state {state}, in {stack or read('wchan')}, ran "
                     f"{ran:.2f} s, waited {waited:.2f} s for a CPU, {faults} page faults "
                     f"read from disk: {command}")
    return "\n".join(lines)


def _schedstat(pid):
    """Seconds the process has run and has spent runnable, waiting for a
    CPU; zeros where the kernel does not say."""
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            ran, waited = f.read().split()[:2]
        return int(ran) / 1e9, int(waited) / 1e9
    except (OSError, ValueError):
        return 0, 0


class MapWatch(threading.Thread):
    """When each top-level window was mapped, from xev on the root window,
    listening once the constructor returns. The order and times of maps,
    which polling with xdotool sees only as late as its last look."""

    PROBE = "_ZUVKA_MAP_WATCH"

    def __init__(self, env, prefix=()):
        super().__init__(daemon=True)
        self.maps = []  # (monotonic seconds, window id)
        self.listening = threading.Event()
        self.xev = subprocess.Popen(
            [*prefix, "xev", "-root", "-event", "substructure", "-event", "property"], env=env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.start()
        # A change to a root property of our own, until xev reports one.
        end = time.monotonic() + 20 * SLOW
        while not self.listening.wait(0.2):
            if time.monotonic() > end or self.xev.poll() is not None:
                self.close()
                raise Failure("xev did not start listening to the root window")
            subprocess.run(["xprop", "-root", "-f", self.PROBE, "8s", "-set", self.PROBE, "1"],
                           env=env, capture_output=True, timeout=20 * SLOW)

    def run(self):
        mapping = False
        for line in self.xev.stdout:
            now = time.monotonic()
            if line.startswith("MapNotify"):
                mapping = True
            elif mapping and "window 0x" in line:
                self.maps.append((now, int(line.split("window ")[1].split(",")[0], 16)))
                mapping = False
            elif f"({self.PROBE})" in line:
                self.listening.set()

    def mapped(self, window):
        """When the window (an id as xdotool gives it) was first mapped, or None."""
        return next((t for t, w in self.maps if w == int(window)), None)

    def close(self):
        self.xev.kill()
        self.xev.wait()


class World:
    """X server, session bus, home and runtime folder of one test.

    bus: a session bus as a desktop has one; otherwise the programs get no
    bus at all (DBUS_SESSION_BUS_ADDRESS stays unset). sound: True, the sound
    server is looked up the default way; "private", a sound server of the
    world's own with a null sink (`world.sound`, see soundsink.py: PulseAudio,
    or PipeWire with ZUVKA_SOUND_SERVER=pipewire), whose home is not the
    programs'; otherwise PULSE_SERVER names a socket
    that does not exist, so the programs stay silent. platform: QT_QPA_PLATFORM, or
    None to leave the choice to the program. weston: in place of Xvfb, a
    headless Weston compositor with XWayland, as on a Wayland desktop.
    """

    def __init__(self, bus=True, sound=False, platform="xcb", screen="1280x1024x24",
                 weston=False):
        self.tmp = tempfile.mkdtemp(prefix="zuvka-world-")
        self.logs = os.path.join(self.tmp, "logs")
        os.mkdir(self.logs)
        self.processes = []  # (Popen, name, log path, is it a program copy)
        self.home = self.folder("home")
        self.runtime = self.folder("runtime")
        self.dirs = {"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime}
        for var in XDG_HOMES:
            self.dirs[var] = self.folder(var.lower())
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(FOREIGN_PREFIXES) and k not in FOREIGN}
        self.env.update(self.dirs)
        if platform:
            self.env["QT_QPA_PLATFORM"] = platform
        if not sound:
            self.env["PULSE_SERVER"] = "unix:" + os.path.join(self.tmp, "no-pulse")
        self.sound = None
        try:
            if sound == "private":
                from soundsink import SoundServer, tools_missing
                if tools_missing():
                    raise Skip(f"{', '.join(tools_missing())} not installed")
                self.sound = SoundServer(self.folder("sound"))
                self.env["PULSE_SERVER"] = self.sound.address
            self.display = self.start_weston(screen) if weston else self.start_xvfb(screen)
            self.env["DISPLAY"] = self.display
            if bus:
                self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus()
        except BaseException:
            self.close()
            raise

    def folder(self, name):
        path = os.path.join(self.tmp, name)
        os.mkdir(path, 0o700)
        return path

    # --- processes ---------------------------------------------------------

    def start(self, argv, cwd=None, env=None, name=None, program=True, **kwargs):
        """Starts argv in the world, in a process group of its own, its output
        kept in a log. program: a copy of the program under test, whose output
        `output()` shows (otherwise a helper such as a server)."""
        name = name or os.path.basename(argv[0])
        path = os.path.join(self.logs, f"{len(self.processes):02d}-{name}.log")
        with open(path, "wb") as log:
            p = subprocess.Popen([*DIE_WITH_TEST, *argv], cwd=cwd,
                                 env=self.env if env is None else env,
                                 stdin=subprocess.DEVNULL, stdout=log,
                                 stderr=subprocess.STDOUT, start_new_session=True, **kwargs)
        self.processes.append((p, name, path, program))
        return p

    def start_xvfb(self, screen):
        read_fd, write_fd = os.pipe()
        # -displayfd: the server takes the first display number whose socket
        # is free and tells us which. -noreset: without it the server resets
        # when its last client leaves and drops a client that is still
        # connecting at that moment (xdotool polls come and go all the time),
        # which the program reports as "could not connect to display".
        try:
            self.xvfb = self.start(["Xvfb", "-displayfd", str(write_fd), "-noreset",
                                    "-nolisten", "tcp", "-screen", "0", screen],
                                   env=dict(self.env), pass_fds=(write_fd,), program=False)
        finally:
            os.close(write_fd)
        number = b""
        # Alone it starts in 0.1 s, with 30 ms of CPU, 0.35 s with nothing
        # of it in memory. On two busy cores it was seen waiting for a CPU
        # for 19 s, and blocked in page faults for over 30 s, of its start.
        began = time.monotonic()
        with os.fdopen(read_fd, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n") and time.monotonic() - began < 60 * SLOW:
                ready, _, _ = select.select([pipe], [], [], 0.5)
                if ready:
                    chunk = pipe.read(64)
                    if not chunk:
                        break
                    number += chunk
        number = number.decode().strip()
        check(number, f"Xvfb did not start in {time.monotonic() - began:.1f} s, "
              f"{_schedstat(self.xvfb.pid)[1]:.1f} s of it waiting for a CPU\n" +
              _tree(self.xvfb.pid) + "\n" + self.report())
        return ":" + number

    def start_weston(self, screen):
        """Weston and its X server; returns the X display. The compositor's
        socket is WAYLAND_DISPLAY, as a desktop session sets it."""
        width, height = screen.split("x")[:2]
        desktop = self.folder("compositor")
        # Weston 14 does not make the X socket folder, as Xvfb does; a
        # desktop has it from boot (systemd-tmpfiles).
        os.makedirs("/tmp/.X11-unix", exist_ok=True)
        if os.stat("/tmp/.X11-unix").st_uid == os.getuid():
            os.chmod("/tmp/.X11-unix", 0o1777)
        log = os.path.join(self.logs, "weston-own.log")
        # --debug: the scene graph is the compositor's own record of where
        # its windows are (views()).
        self.start(["weston", "--backend=headless-backend.so", "--xwayland", "--debug",
                    "--socket=wayland-0", f"--width={width}", f"--height={height}",
                    "--idle-time=0", f"--log={log}"],
                   env=dict(self.env, XDG_RUNTIME_DIR=desktop), program=False)
        self.env["WAYLAND_DISPLAY"] = os.path.join(desktop, "wayland-0")
        self.env["XDG_SESSION_TYPE"] = "wayland"
        said = "xserver listening on display "

        def listening():
            if os.path.exists(log):
                with open(log) as f:
                    for line in f:
                        if said in line:
                            return line.split(said)[1].split()[0]
            return None
        display = self.wait_for(listening, timeout=30, poll=0.05)
        check(display, "Weston did not start its X server\n" + self.report() +
              (open(log).read() if os.path.exists(log) else ""))
        return display

    def start_bus(self):
        """A session bus that belongs to the desktop, not to the program: its
        socket lies outside the program's folders."""
        desktop = self.folder("desktop")
        read_fd, write_fd = os.pipe()
        env = dict(self.env, HOME=desktop, XDG_RUNTIME_DIR=desktop)
        try:
            self.bus = self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                   "--address=unix:path=" + os.path.join(desktop, "bus"),
                                   f"--print-address={write_fd}"],
                                  env=env, pass_fds=(write_fd,), program=False)
        finally:
            os.close(write_fd)
        address = b""
        deadline = time.monotonic() + 30 * SLOW
        with os.fdopen(read_fd, "rb", buffering=0) as pipe:
            while not address.endswith(b"\n") and time.monotonic() < deadline:
                ready, _, _ = select.select([pipe], [], [], 0.5)
                if ready:
                    chunk = pipe.read(256)
                    if not chunk:
                        break
                    address += chunk
        address = address.decode().strip()
        check(address, "the session bus did not start\n" + self.report())
        return address

    def close(self):
        if self.sound:
            self.sound.close()
        for p, _, _, _ in reversed(self.processes):
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            p.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # --- what they said ----------------------------------------------------

    def _logs(self, programs):
        text = []
        for p, name, path, program in self.processes:
            if program != programs:
                continue
            with open(path, "rb") as f:
                said = f.read().decode(errors="replace")
            if len(said) > 8000:
                said = "[...]\n" + said[-8000:]
            state = "running" if p.poll() is None else f"ended with {p.returncode}"
            text.append(f"--- {name} (pid {p.pid}, {state}) ---\n{said.rstrip()}")
        return "\n".join(text)

    def output(self):
        """What every copy of the program printed, copy by copy."""
        return self._logs(True) or "(no program was started)"

    def report(self):
        """Everything for a failure message: the programs and the servers."""
        return "\n".join(t for t in (self._logs(True), self._logs(False)) if t)

    def lost_display(self):
        for _, _, path, program in self.processes:
            if program:
                with open(path, "rb") as f:
                    if LOST_DISPLAY.encode() in f.read():
                        return True
        return False

    # --- windows, through xdotool ------------------------------------------

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                              text=True, timeout=20 * SLOW)
        return done.stdout.strip()

    def windows(self, name):
        """Visible windows whose title matches the regular expression.
        A window destroyed while xdotool walks the tree ends the search with
        BadWindow and no answer, which is not "none": that look is taken
        again."""
        end = time.monotonic() + 20 * SLOW
        while True:
            done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                                  env=self.env, capture_output=True, text=True,
                                  timeout=20 * SLOW)
            if "X Error" not in done.stderr:
                return done.stdout.split()
            check(time.monotonic() < end, f"xdotool search kept failing: {done.stderr.strip()}")

    def titles(self):
        return {self.xdotool("getwindowname", w) for w in self.windows(".")}

    def geometry(self, window):
        """(x, y, width, height) of a window, or None when it is gone."""
        info = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in info.splitlines() if "=" in line)
        try:
            return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        except (KeyError, ValueError):
            return None

    def size(self, window):
        g = self.geometry(window)
        return g[2:] if g else None

    def sized(self, name, width, height=None):
        """A wait condition: windows titled `name` of the given width (and
        height, or any)."""
        def match():
            hits = []
            for w in self.windows(name):
                s = self.size(w)
                if s and s[0] == width and (height is None or s[1] == height):
                    hits.append(w)
            return hits
        return match

    def wait_for(self, what, timeout=10.0, poll=0.01, between=None):
        """what() until it is true, for at most timeout seconds (stretched by
        ZUVKA_E2E_TIMEOUT_SCALE); between() runs after each miss."""
        end = time.monotonic() + timeout * SLOW
        while time.monotonic() < end:
            result = what()
            if result:
                return result
            if between:
                between()
            time.sleep(poll)
        return None

    def focus(self, window):
        # No window manager: give the window the focus as a click would.
        self.xdotool("mousemove", "--window", window, "20", "20")
        self.xdotool("windowfocus", "--sync", window)

    def keys(self, window, *keys):
        self.focus(window)
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)
            time.sleep(0.15)

    def click(self, window, point, settle=0.15):
        x, y = point
        self.xdotool("mousemove", "--window", window, str(x), str(y))
        self.xdotool("click", "1")
        time.sleep(settle)

    def describe(self):
        """The visible windows, for a failure message."""
        shown = [f"{self.xdotool('getwindowname', w)!r} {self.size(w)}"
                 for w in self.windows(".")]
        return "; ".join(shown) or "no windows"

    def views(self):
        """The compositor's own record of its windows, from Weston's scene
        graph (weston=True only): (title, (x, y, width, height)) for each
        top-level view, frame and shadow included. What the learner sees:
        the X server may be told of a window's place later, or not at all."""
        done = subprocess.run(["weston-debug", "scene-graph"], env=self.env, capture_output=True,
                              text=True, timeout=20 * SLOW)
        found, title = [], None
        for line in done.stdout.splitlines():
            view = re.search(r"^\s*View \d+ \(.*top-level window '(.*)',", line)
            place = re.search(r"^\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", line)
            if view:
                title = view.group(1)
            elif place and title is not None:
                x, y, right, bottom = (int(v) for v in place.groups())
                found.append((title, (x, y, right - x, bottom - y)))
                title = None
            elif line.strip().startswith("View"):
                title = None
        return found

    def screenshot(self, path, window="root"):
        subprocess.run(["import", "-window", window, path], env=self.env,
                       capture_output=True, timeout=30)


def timed_out(late):
    """A tool's time-out (subprocess.TimeoutExpired) as a failure's words."""
    command = late.cmd if isinstance(late.cmd, str) else " ".join(str(a) for a in late.cmd)
    return f"{command} did not finish within {late.timeout:.3g} s"


class LostDisplay(Failure):
    """A copy of the program could not reach its display."""


def in_world(work, *args, label=None, retry=True, **world_args):
    """work(world, *args) in a new World; once more in another one when a
    copy of the program could not reach its display (or, with retry=False,
    raises LostDisplay). A Failure leaves with the programs' output."""
    for attempt in (1, 2):
        world = World(**world_args)
        try:
            return work(world, *args)
        except Failure as failure:
            if attempt == 1 and world.lost_display():
                said = f"{label or 'case'}: the program lost its display. It said:\n" \
                       f"{world.output()}"
                if not retry:
                    raise LostDisplay(said) from None
                print(said + "\nOnce more on a new X server.", flush=True)
                continue
            raise Failure(f"{failure}\n{world.report()}", failure.reason) from None
        except subprocess.TimeoutExpired as late:
            said = timed_out(late)
            raise Failure(f"{said}\n{world.report()}", said) from None
        finally:
            world.close()


def main_for(cases, usage=None, tools=("Xvfb", "xdotool", "dbus-daemon")):
    """Runs cases[argv[1]](*argv[2:]) and turns its end into an exit code."""
    # CTest ends a test that runs too long with SIGTERM: clean up all the same.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: stopped from outside"))
    if len(sys.argv) < 3 or sys.argv[1] not in cases:
        print(usage or f"Usage: {sys.argv[0]} {'|'.join(cases)} PATH/TO/zuvka ...")
        return 2
    try:
        require(*tools)
        cases[sys.argv[1]](*sys.argv[2:])
    except Skip as skip:
        print(f"SKIP: {skip}")
        return SKIP
    except Failure as failure:
        print_failure(failure)
        return 1
    except subprocess.TimeoutExpired as late:
        print(f"FAIL: {timed_out(late)}")
        return 1
    print("PASS")
    return 0
