#!/usr/bin/env python3
"""End to end: build the Debian package, install it into this system, start
the program through /usr/bin/zuvka from an unrelated directory under a private
X server, wait for its main window, close it, and remove the package again.

Needs root (dpkg -i); exits 77 (skipped) without it, or when a zuvka package is
already installed, which is then left alone. Every step has a time limit.
"""
import argparse
import ctypes
import fcntl
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from world import Failure, World  # noqa: E402

SKIP = 77
PACKAGE = "zuvka"
TITLE = "ソルメナ"


def log(msg):
    print(msg, flush=True)


def run(cmd, timeout, check=True, **kw):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                       timeout=timeout, **kw)
    if check and r.returncode != 0:
        log(r.stdout)
        raise RuntimeError(f"{' '.join(map(str, cmd))} exited with {r.returncode}")
    return r


def dpkg(args, timeout=120):
    """dpkg, waiting a while if another dpkg or apt holds the lock."""
    deadline = time.monotonic() + timeout
    while True:
        r = run(["dpkg", *args], timeout=timeout, check=False)
        if r.returncode == 0 or "lock" not in r.stdout or time.monotonic() > deadline:
            return r
        time.sleep(2)


def present(package):
    """Known to dpkg in any state (installed, unpacked, half-configured...)."""
    r = run(["dpkg-query", "-W", "-f=${Status}", package], timeout=30, check=False)
    return r.returncode == 0 and "not-installed" not in r.stdout


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


class X11:
    """Just enough Xlib to ask a window to close as its close box would."""

    def __init__(self, display):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_long, ctypes.c_void_p]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")

    def delete_window(self, wid):
        protocols = self.lib.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        delete = self.lib.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        ev = XEvent()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = wid
        ev.xclient.message_type = protocols
        ev.xclient.format = 32
        ev.xclient.data[0] = delete
        ev.xclient.data[1] = 0  # CurrentTime
        if not self.lib.XSendEvent(self.dpy, wid, 0, 0, ctypes.byref(ev)):
            raise RuntimeError("XSendEvent failed")
        self.lib.XFlush(self.dpy)

    def close(self):
        self.lib.XCloseDisplay(self.dpy)


def find_main_window(env, prog, timeout):
    """The program's visible top-level window captioned TITLE, larger than the
    splash that comes first."""
    pid = prog.pid
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and prog.poll() is None:
        r = run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                timeout=10, check=False, env=env)
        for wid in r.stdout.split():
            owner = run(["xdotool", "getwindowpid", wid], timeout=10, check=False, env=env)
            if owner.stdout.strip() != str(pid):
                continue
            geo = run(["xdotool", "getwindowgeometry", wid], timeout=10, check=False, env=env)
            m = re.search(r"Geometry: (\d+)x(\d+)", geo.stdout)
            if m and int(m.group(1)) >= 600:
                return int(wid), (int(m.group(1)), int(m.group(2)))
        time.sleep(0.25)
    return None, None


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build")
    p.add_argument("--cpack")
    p.add_argument("--version")
    p.add_argument("--deb", help="a package built elsewhere, to install in place of building one")
    p.add_argument("--appdir", required=True, help="the program's directory in the package")
    p.add_argument("--screenshot", help="where to save a picture of the main window")
    args = p.parse_args()
    if not args.deb and not (args.build and args.cpack and args.version):
        p.error("--deb, or --build, --cpack and --version")

    if os.geteuid() != 0:
        log("SKIP: installing a package needs root (CI runs as root)")
        return SKIP
    for tool in ("dpkg-shlibdeps", "Xvfb", "xdotool", "xwininfo"):
        if shutil.which(tool) is None:
            log(f"FAIL: {tool} is not installed")
            return 1

    # One run at a time on this machine, across build directories.
    lock = open("/tmp/zuvka-deb-e2e.lock", "w")
    deadline = time.monotonic() + 600
    while True:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            break
        except BlockingIOError:
            if time.monotonic() > deadline:
                log("FAIL: another package test kept the lock for 10 minutes")
                return 1
            time.sleep(1)

    if present(PACKAGE):
        log(f"SKIP: a {PACKAGE} package is already installed here; it is left as it is")
        return SKIP

    scratch = Path(tempfile.mkdtemp(prefix="zuvka-deb-e2e-"))
    world = prog = None
    dpkg_touched = False
    failed = []
    try:
        if args.deb:
            deb = Path(args.deb)
        else:
            arch = run(["dpkg", "--print-architecture"], timeout=30).stdout.strip()
            log("building the package")
            out = scratch / "package"
            run([args.cpack, "-G", "DEB", "-B", str(out)], timeout=600, cwd=args.build)
            deb = out / f"{PACKAGE}_{args.version}_{arch}.deb"
            if not deb.is_file():
                raise RuntimeError(f"cpack made no {deb.name}: {sorted(os.listdir(out))}")

        fields = run(["dpkg-deb", "-f", str(deb), "Package", "Version", "Section", "Depends"],
                     timeout=30).stdout
        log(fields)
        depends = re.search(r"^Depends: (.*)$", fields, re.M)
        depends = {d.split()[0] for d in depends.group(1).split(", ")} if depends else set()
        for need in ("fonts-ipafont-gothic", "qt6-translations-l10n", "libqt6gui6",
                     "libqt6widgets6", "libpulse0"):
            if need not in depends:
                failed.append(f"Depends lacks {need}")

        # Debian's own checker: no error or warning (what is overridden
        # says why in the package's lintian overrides).
        if not shutil.which("lintian"):
            failed.append("lintian is not installed (Debian package lintian)")
        else:
            lint = run(["lintian", "--fail-on", "error,warning", "--display-info", str(deb)],
                       timeout=600, check=False)
            said = [line for line in lint.stdout.splitlines() if re.match(r"^[EWI]: ", line)]
            log("lintian:\n  " + ("\n  ".join(said) or "nothing"))
            if lint.returncode != 0:
                failed.append("lintian: " + "; ".join(
                    line for line in said if line[0] in "EW") or lint.stdout)

        log(f"installing {deb.name}")
        dpkg_touched = True
        r = dpkg(["-i", str(deb)])
        if r.returncode != 0:
            raise RuntimeError("dpkg -i failed:\n" + r.stdout)
        appdir = Path(args.appdir)
        for f in ("zuvka", "libzuvka_sound.so", "zuvkadata.csv", "atari.wav", "hazure.wav",
                  "zuvka.chm"):
            if not (appdir / f).is_file():
                failed.append(f"{appdir / f} is not installed")
        # The teachers' check on PATH finds the installed data file, which
        # checks clean.
        check = subprocess.run(["/usr/bin/zuvka-check"], capture_output=True, text=True,
                               timeout=60, cwd="/")
        if check.returncode != 0 or str(appdir / "zuvkadata.csv") not in check.stdout:
            failed.append(f"zuvka-check exited {check.returncode}:\n{check.stdout}{check.stderr}")

        # As a user starts it: the platform is the program's choice.
        world = World(platform=None)
        elsewhere = world.folder("elsewhere")
        env = dict(world.env, XDG_SESSION_TYPE="x11")
        display = env["DISPLAY"]
        log(f"starting /usr/bin/{PACKAGE} from {elsewhere} on {display}")
        prog = world.start([f"/usr/bin/{PACKAGE}"], cwd=elsewhere, env=env, name=PACKAGE)

        wid, size = find_main_window(env, prog, timeout=30)
        if wid is None:
            raise RuntimeError(f"no main window '{TITLE}' within 30 s; program "
                               f"{'exited ' + str(prog.poll()) if prog.poll() is not None else 'running'}")
        log(f"main window 0x{wid:x}, {size[0]}x{size[1]}")
        info = run(["xwininfo", "-id", str(wid)], timeout=10, env=env).stdout
        if "Map State: IsViewable" not in info:
            failed.append("the main window is not mapped and viewable")
        # The launcher's whole job: run the real binary in its own directory.
        cwd = os.readlink(f"/proc/{prog.pid}/cwd")
        exe = os.readlink(f"/proc/{prog.pid}/exe")
        if cwd != str(appdir):
            failed.append(f"the program runs in {cwd}, not {appdir}")
        if exe != str(appdir / PACKAGE):
            failed.append(f"the running binary is {exe}, not {appdir / PACKAGE}")
        if args.screenshot and shutil.which("import"):
            Path(args.screenshot).parent.mkdir(parents=True, exist_ok=True)
            run(["import", "-window", str(wid), args.screenshot], timeout=30, check=False,
                env=env)

        x = X11(display)
        try:
            x.delete_window(wid)
        finally:
            x.close()
        try:
            status = prog.wait(timeout=15)
            if status != 0:
                failed.append(f"the program exited with {status} after its window closed")
        except subprocess.TimeoutExpired:
            failed.append("the program did not end within 15 s of its main window closing")
    except (RuntimeError, Failure, subprocess.TimeoutExpired, OSError) as e:
        failed.append(str(e))
    finally:
        if world is not None:
            if prog is not None:
                log("program output:\n" + world.output())
            world.close()
        if dpkg_touched:
            r = dpkg(["--purge", PACKAGE])
            if r.returncode != 0 or present(PACKAGE):
                failed.append("could not remove the package again:\n" + r.stdout)
            elif Path(f"/usr/bin/{PACKAGE}").exists() or Path(args.appdir).exists():
                failed.append("files of the package are left after dpkg --purge")
        shutil.rmtree(scratch, ignore_errors=True)

    for f in failed:
        log(f"FAIL: {f}")
    if failed:
        return 1
    log("package built, installed, started, closed and removed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
