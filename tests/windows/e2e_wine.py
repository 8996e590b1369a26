#!/usr/bin/env python3
"""End-to-end tests of the Windows build under Wine, driven with xdotool.

Usage: e2e_wine.py CASE BUILD_DIR   (BUILD_DIR: build/windows)

The program runs from the laid-out portable folder, as a learner unzips it.
Each case is a world of its own (tests/support/world.py) with twm on its X
server; the Wine prefix is WINEPREFIX, made by tools/test-windows.sh, and its
Wine session is ended after every case, so cases run one after another.
Screenshots are kept in BUILD_DIR/wine-screenshots for a look.
"""

import array
import glob
import os
import shutil
import signal
import subprocess
import sys
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "robustness"))
from world import Failure, check, in_world, main_for  # noqa: E402
from soundsink import wave_runs  # noqa: E402
from sound_e2e import forty_answers, judged, sound_of  # noqa: E402

TITLE = "^ソルメナ$"
MAIN_WIDTH, MAIN_CLIENT = 780, 457
GAS_WINDOW = (782, 479)
PRACTICE_TITLE = "^暗記練習$"
QUIZ_TITLE = "^４ヒントクイズ$"
HELP_TITLE = "^ソルメナ ヘルプ$"
PRACTICE_OXYGEN = (68, 116)  # Command12
PRACTICE_ARROWS = [(336, y) for y in (120, 152, 184, 216, 248, 280, 336)]  # Command2..8
HEADINGS = "気体,化学式,色,におい,空気と比べた時,水に対する溶け方,集め方,その他の性質"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\zuvka"
# Text smoothing differs (Wine's GDI and FreeType against Qt's own on Linux),
# and so do the buttons' faces: both are blurred away (a Gaussian of 2 pixels)
# before pixels off by more than FUZZ count as changed, and at most SIMILAR of
# a window's pixels may be. A misplaced control or a wrong glyph is far more.
BLUR = "0x2"
FUZZ = "20%"
SIMILAR = 0.002


class Session:
    """The program's copies in a world: the Windows build's under Wine, or
    with linux=True the Linux build's (ZUVKA_LINUX_BUILD), driven alike."""

    def __init__(self, world, build, linux=False, twm=True):
        self.w = world
        self.build = os.path.abspath(build)
        self.wine = os.path.join(self.build, "wine-run.sh")
        self.linux = linux
        if linux:
            self.folder = os.path.join(os.environ.get("ZUVKA_LINUX_BUILD", ""), "bin")
            check(os.path.exists(os.path.join(self.folder, "zuvka")),
                  f"no Linux build in ZUVKA_LINUX_BUILD ({self.folder})")
            self.program = "zuvka"
        else:
            self.folder = glob.glob(os.path.join(self.build, "zuvka-*-win64"))[0]
            self.program = "zuvka.exe"
        self.shots = os.path.join(self.build, "wine-screenshots", "linux" if linux else "wine")
        os.makedirs(self.shots, exist_ok=True)
        if twm:
            # In the C locale: the tests never read its title bars, and in a
            # UTF-8 one it warns of each charset that "fixed" lacks, some
            # eighty lines that buried a failure's reason in a log's tail.
            self.w.start(["twm", "-f", os.path.join(HERE, "twmrc")], name="twm", program=False,
                         env=dict(self.w.env, LC_ALL="C"))

    def __getattr__(self, name):
        return getattr(self.w, name)

    def start(self, cwd=None, args=()):
        cwd = cwd or self.folder
        program = os.path.join(cwd, self.program)
        argv = [program] if self.linux else [self.wine, program]
        return self.w.start([*argv, *args], cwd=cwd, name="zuvka")

    def run(self, *argv, cwd=None, timeout=120):
        """A Windows program to its end: (exit code, stdout, stderr)."""
        done = subprocess.run([self.wine, *argv], cwd=cwd or self.folder, env=self.w.env,
                              capture_output=True, timeout=timeout)
        return (done.returncode, done.stdout.decode("utf-8", "replace"),
                done.stderr.decode("utf-8", "replace"))

    def wine_path(self, windows_path):
        done = subprocess.run(["winepath", "-u", windows_path], env=self.w.env,
                              capture_output=True, text=True, timeout=60)
        return done.stdout.strip()

    def shot(self, window, name):
        path = os.path.join(self.shots, name + ".png")
        self.w.screenshot(path, window)
        return path


def main_window(s):
    """The main window: 780 wide, its 457-pixel client plus a menu bar."""
    def match():
        for w in s.windows(TITLE):
            size = s.size(w)
            if size and size[0] == MAIN_WIDTH and MAIN_CLIENT + 10 <= size[1] <= MAIN_CLIENT + 40:
                return w
        return None
    return match


def started(s, **kwargs):
    copy = s.start(**kwargs)
    main = s.wait_for(lambda: main_window(s)() or copy.poll() is not None, timeout=60)
    main = main if main is not True else None
    check(main, f"the main window did not appear (shown: {s.describe()}; "
                f"{'running' if copy.poll() is None else 'ended'})")
    return copy, main


def image_size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                         text=True, timeout=30).stdout.split()
    return tuple(int(v) for v in out)


def difference(a, b):
    """The share of pixels that differ between two PNGs of one size, once
    blurred, or None when their sizes differ."""
    if image_size(a) != image_size(b):
        return None
    blurred = []
    for path in (a, b):
        blurred.append(os.path.splitext(path)[0] + ".blurred.png")
        subprocess.run(["convert", path, "-blur", BLUR, blurred[-1]], check=True, timeout=60)
    # compare prints the count of differing pixels on stderr; exit 1 means "differ".
    done = subprocess.run(["compare", "-metric", "AE", "-fuzz", FUZZ, *blurred, "null:"],
                          capture_output=True, text=True, timeout=60)
    for path in blurred:
        os.remove(path)
    check(done.returncode in (0, 1), f"compare failed: {done.stderr}")
    width, height = image_size(a)
    return float(done.stderr.split()[0]) / (width * height)


# Windows whose controls the platform's style draws: a part alone is
# compared, x, y, width and height. The help's contents tree and scroll bars
# are Windows' own there, and bold text (the title, words in the page) is
# wider on Linux, which emboldens IPA P Gothic (no bold face) otherwise; its
# line of links is compared. (help_viewer checks the default topic's text.)
PAGES = {"help.png": (198, 30, 500, 22)}


def page_of(path, rect):
    x, y, w, h = rect
    page = os.path.splitext(path)[0] + ".page.png"
    subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", page],
                   check=True, timeout=60)
    return page


def same_windows(pairs):
    """Each (name, Windows PNG, Linux PNG) of one size and alike; says how alike."""
    report = []
    for name, ours, theirs in pairs:
        check(os.path.exists(theirs), f"the Linux build has no {name} ({theirs})")
        check(image_size(ours) == image_size(theirs),
              f"{name}: the window's size differs from the Linux build's")
        if name in PAGES:
            ours, theirs = page_of(ours, PAGES[name]), page_of(theirs, PAGES[name])
        share = difference(ours, theirs)
        check(share is not None, f"{name}: the window's size differs from the Linux build's")
        report.append(f"{name} {share:.3%}")
        check(share <= SIMILAR, f"{name}: {share:.3%} of the pixels differ from the Linux "
                                f"build's (at most {SIMILAR:.1%}); see {ours}")
    print("differing pixels, blurred: " + ", ".join(report), flush=True)


def own_copy(s, rows):
    """The program's folder copied to one of the world's own (ASCII, as
    Wine's sound needs), with a data file of the headings and `rows`."""
    app = os.path.join(s.w.tmp, "linux" if s.linux else "app")
    shutil.copytree(s.folder, app)
    text = HEADINGS + "\r\n" + "".join(",".join(row) + "\r\n" for row in rows)
    with open(os.path.join(app, "zuvkadata.csv"), "wb") as f:
        f.write(text.encode("cp932"))
    return app


def feedback(s, title):
    found = s.wait_for(lambda: s.windows(title), timeout=10, poll=0.005)
    check(found, f"no window {title}")
    return found[0]


# --- the program --------------------------------------------------------------

def tour(s):
    """Main window, the practice with one gas and every item uncovered, the
    help at its default topic; a screenshot of each."""
    copy, main = started(s)
    time.sleep(1)
    shots = [s.shot(main, "main")]
    s.keys(main, "Return")
    practice = s.wait_for(s.sized(PRACTICE_TITLE, *GAS_WINDOW), timeout=15)
    check(practice, f"the practice window did not open from its button ({s.describe()})")
    practice = practice[0]
    s.click(practice, PRACTICE_OXYGEN)
    for arrow in PRACTICE_ARROWS:
        s.click(practice, arrow)
    time.sleep(0.5)
    shots.append(s.shot(practice, "practice-every-item"))
    s.keys(practice, "Escape")
    check(s.wait_for(lambda: not s.windows(PRACTICE_TITLE), timeout=10),
          "Esc did not close the practice")
    s.keys(main, "alt+h", "h")
    viewer = s.wait_for(lambda: [w for w in s.windows(HELP_TITLE)
                                 if (s.size(w) or (0,))[0] >= 600], timeout=20)
    check(viewer, f"the help did not open ({s.describe()})")
    time.sleep(1)
    shots.append(s.shot(viewer[0], "help"))
    check(copy.poll() is None, "the program ended")
    copy.kill()
    copy.wait()
    return shots


RATE = 44100


def start_pulse(s):
    """A private PulseAudio server with a null sink, which the world's
    programs play to; returns its socket."""
    runtime = s.w.folder("pulse")
    socket = os.path.join(runtime, "native")
    # -n: none of the system's configuration; no real device is touched.
    s.w.start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
               "--use-pid-file=false", "--system=false", "-F", "/dev/null",
               "--log-target=stderr", "--load=module-null-sink sink_name=zuvka_null",
               "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket],
              env=dict(s.w.env, XDG_RUNTIME_DIR=runtime), name="pulseaudio", program=False)
    check(s.wait_for(lambda: os.path.exists(socket), timeout=15), "PulseAudio did not start")
    s.w.env["PULSE_SERVER"] = "unix:" + socket
    return socket


def heard_seconds(raw):
    """Each sound heard, from its first to its last sample above the noise
    floor, in seconds; sounds lie 0.2 s or more apart."""
    samples = array.array("h", raw[: len(raw) // 2 * 2])
    loud = [i for i, v in enumerate(samples) if abs(v) > 300]
    sounds, first = [], None
    for previous, i in zip([None] + loud, loud):
        if previous is None or i - previous > RATE // 5:
            if first is not None:
                sounds.append((previous_end - first) / RATE)
            first = i
        previous_end = i
    if first is not None:
        sounds.append((previous_end - first) / RATE)
    return sounds


def wave_seconds(path):
    with wave.open(path) as w:
        frames = w.readframes(w.getnframes())
        if w.getsampwidth() != 2:
            return w.getnframes() / w.getframerate()
        samples = array.array("h", frames)[:: w.getnchannels()]
        loud = [i for i, v in enumerate(samples) if abs(v) > 300]
        return (loud[-1] - loud[0]) / w.getframerate() if loud else 0.0


def quiz_question(s):
    """A question to its ○ window, from an ASCII folder (winepulse stays
    silent for a program in a Japanese one); a screenshot of the ○ window.
    Under Wine its sound is recorded from a null sink and measured."""
    app = own_copy(s, [["酸素"] + [f"酸素{c}" for c in range(2, 9)]] * 6)
    recorder = None
    if not s.linux:
        start_pulse(s)
        recording = os.path.join(s.w.tmp, "atari.raw")
        with open(recording, "wb") as out:
            recorder = subprocess.Popen(["parec", "-d", "zuvka_null.monitor", "--format=s16le",
                                         f"--rate={RATE}", "--channels=1"],
                                        env=s.w.env, stdout=out, stderr=subprocess.DEVNULL)
    try:
        copy, main = started(s, cwd=app)
        s.keys(main, "Tab", "Return")
        quiz = s.wait_for(s.sized(QUIZ_TITLE, *GAS_WINDOW), timeout=15)
        check(quiz, "the quiz window did not open from its button")
        quiz = quiz[0]
        # スタート, the first hint, then Tab to 酸素, the only answer; twice.
        s.keys(quiz, "space", "space", "Tab", "space")
        atari = feedback(s, "^正解$")
        shot = s.shot(atari, "atari")
        check(s.wait_for(lambda: not s.windows("^正解$"), timeout=10), "the ○ window stayed")
        time.sleep(0.5)
        # After the right answer the focus is on スタート.
        s.keys(quiz, "space", "space", "Tab", "space")
        feedback(s, "^正解$")
        check(s.wait_for(lambda: not s.windows("^正解$"), timeout=10), "the ○ window stayed")
        time.sleep(0.5)
        check(copy.poll() is None, "the program ended")
    finally:
        if recorder:
            recorder.terminate()
            recorder.wait()
    if recorder:
        with open(recording, "rb") as f:
            raw = f.read()
        kept = os.path.join(s.shots, "atari-heard.wav")
        with wave.open(kept, "wb") as w:  # to listen to
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(raw)
        heard, expected = heard_seconds(raw), wave_seconds(os.path.join(app, "atari.wav"))
        print(f"atari.wav through winepulse, twice: heard {', '.join(f'{h:.3f}' for h in heard)}"
              f" s of {expected:.3f} s", flush=True)
        # Recorded from before the program starts, the sink idles in 2-s
        # blocks, and a sound given just after the device opened may lose
        # a part under Wine; the sounds case hears forty whole. Here the ○
        # sound must be heard.
        check(sum(heard) > 0.1, f"the ○ sound was not heard ({kept})")
    copy.kill()
    copy.wait()
    return [shot]


# Onset after the map, in ms: a wide bound for what Wine and a loaded
# machine add; the figures printed are the measure.
EARLIEST, LATEST = -150, 400


def case_sounds(s):
    """Forty answers, wrong and right in turn (sound_e2e.py's), through the
    sound module into a recorded null sink: every window's sound heard once,
    whole, starting about when the window is mapped; one device kept
    open."""
    app = own_copy(s, [["酸素"] + [f"酸素{c}" for c in range(2, 9)]] * 6)
    # Wine's mixer, starved on a loaded machine, leaves gaps of silence
    # inside a sound (100 ms and more) and plays on after them: what is
    # heard of each sound is judged, not its span.
    files = {"残念": os.path.join(app, "hazure.wav"), "正解": os.path.join(app, "atari.wav")}
    length = {title: wave_runs(path, audible=True)[0][1] for title, path in files.items()}
    sources = {title: sound_of(path) for title, path in files.items()}
    copy, main = started(s, cwd=app)
    s.keys(main, "Tab", "Return")
    quiz = s.wait_for(s.sized(QUIZ_TITLE, *GAS_WINDOW), timeout=15)
    check(quiz, "the quiz window did not open from its button")
    # The recorder asks for no latency of its own, so the sink works in the
    # blocks the program's stream asks for: a stream opened anew for each
    # sound (PlaySound's) joins a sink that idles in 2-s blocks and loses
    # parts of most sounds, or all.
    shown, recording = forty_answers(s, quiz[0], s.w, latency_msec=None)
    check(copy.poll() is None, "the program ended")
    streams = s.w.sound.streams()
    check(len(streams) <= 1, f"a device left open per sound: {streams}")
    kept = os.path.join(s.shots, "answers-heard.wav")
    with wave.open(kept, "wb") as w:  # to listen to
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(recording.data))
    failures = judged(shown, recording, length, EARLIEST, LATEST, audible=True, sources=sources)
    check(not failures, "; ".join(failures) + f" (heard: {kept})")
    copy.kill()
    copy.wait()


def beside_linux(s, drive):
    """drive(session) for the Windows build, then for the Linux build on the
    same X server; their screenshots compared window by window."""
    ours = drive(s)
    theirs = drive(Session(s.w, s.build, linux=True, twm=False))
    same_windows([(os.path.basename(a), a, b) for a, b in zip(ours, theirs)])


def case_program(s):
    beside_linux(s, tour)


def case_quiz(s):
    beside_linux(s, quiz_question)


def case_second_copy(s):
    first, main = started(s)
    second = s.start()
    box = s.wait_for(lambda: s.windows("^zuvka$"), timeout=60)
    check(box, f"the second copy showed no message titled zuvka ({s.describe()})")
    s.shot(box[0], "second-copy")
    s.keys(box[0], "Return")
    try:
        code = second.wait(30)
    except subprocess.TimeoutExpired:
        raise Failure("the second copy did not end after OK")
    check(code == 0, f"the second copy ended with {code}")
    check(first.poll() is None and main in s.windows(TITLE), "the first copy went away")


def case_killed(s):
    first, _ = started(s)
    first.send_signal(signal.SIGKILL)
    first.wait()
    check(s.wait_for(lambda: not main_window(s)(), timeout=20), "the killed copy's window stayed")
    second, _ = started(s)
    time.sleep(2)
    check(not s.windows("^zuvka$"), "a killed copy still counts as running")
    check(second.poll() is None, "the new copy ended")


# --- the installer ----------------------------------------------------------------

def case_installer(s):
    """Silent install, a start from the Start-menu shortcut, and an uninstall
    that leaves nothing behind."""
    setup = glob.glob(os.path.join(s.build, "zuvka-*-setup.exe"))[0]
    code, out, err = s.run(setup, "/S", cwd=s.build)
    check(code == 0, f"the installer ended with {code}: {out}{err}")
    local = s.wine_path(r"C:\users")
    installed = glob.glob(os.path.join(local, "*", "AppData", "Local", "Programs", "zuvka"))
    check(installed, "nothing was installed under %LOCALAPPDATA%\\Programs\\zuvka")
    folder = installed[0]
    user = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(folder))))
    shipped = sorted(os.path.relpath(p, s.folder)
                     for p in glob.glob(os.path.join(s.folder, "**"), recursive=True)
                     if os.path.isfile(p))
    there = sorted(os.path.relpath(p, folder)
                   for p in glob.glob(os.path.join(folder, "**"), recursive=True)
                   if os.path.isfile(p))
    check(there == sorted(shipped + ["uninstall.exe"]),
          f"the installed files are not the zip's: {set(there) ^ set(shipped)}")
    menu = os.path.join(user, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                        "Programs", "ソルメナ.lnk")
    desktop = glob.glob(os.path.join(user, "*", "ソルメナ.lnk"))
    check(os.path.exists(menu), "no Start-menu shortcut")
    check(desktop, "no desktop shortcut")
    code, out, _ = s.run("reg", "query", UNINSTALL_KEY, cwd=s.build)
    check(code == 0 and "uninstall.exe" in out, f"no uninstall entry: {out}")

    # The shortcut starts the program in its folder: the help file is found.
    copy = s.w.start([s.wine, "start", "/wait", "/unix", menu], cwd=s.w.tmp, name="shortcut")
    main = s.wait_for(main_window(s), timeout=60)
    check(main, f"the shortcut did not start the program ({s.describe()})")
    s.keys(main, "alt+h", "h")
    check(s.wait_for(lambda: [w for w in s.windows(HELP_TITLE)
                              if (s.size(w) or (0,))[0] >= 600], timeout=20),
          "the installed program found no help (started outside its folder?)")
    subprocess.run(["wineserver", "-k"], env=s.w.env, timeout=60)
    copy.wait()

    code, out, err = s.run(os.path.join(folder, "uninstall.exe"), "/S", cwd=s.build)
    check(code == 0, f"the uninstaller ended with {code}: {out}{err}")
    # It runs on from a copy of itself in the temporary folder.
    gone = s.wait_for(lambda: not os.path.exists(folder), timeout=60, poll=0.2)
    left = glob.glob(os.path.join(folder, "**"), recursive=True) if not gone else []
    check(gone, f"the uninstaller left {left}")
    check(not os.path.exists(menu) and not glob.glob(os.path.join(user, "*", "ソルメナ.lnk")),
          "a shortcut was left")
    code, out, _ = s.run("reg", "query", UNINSTALL_KEY, cwd=s.build)
    check(code != 0, f"the uninstall entry was left: {out}")


# --- zuvka-check ----------------------------------------------------------------------

def case_check(s):
    """zuvka-check.exe on the shipped file, and a UTF-8 file to CP932 through
    --to-cp932, which reads back as the UTF-8 file."""
    code, out, err = s.run("zuvka-check.exe")
    check(code == 0, f"zuvka-check ended with {code} on the shipped file:\n{out}{err}")
    check("酸素" in out and "塩素" in out, f"the report shows no gas names:\n{out}")
    work = os.path.join(s.w.tmp, "check")
    os.mkdir(work)
    source = os.path.join(HERE, "..", "..", "assets", "zuvkadata.utf8.csv")
    shutil.copy(source, os.path.join(work, "新しいデータ.csv"))
    code, out, err = s.run(os.path.join(s.folder, "zuvka-check.exe"), "--to-cp932",
                           "新しいデータ.csv", "zuvkadata.csv", cwd=work)
    check(code == 0, f"--to-cp932 ended with {code}:\n{out}{err}")
    with open(os.path.join(work, "zuvkadata.csv"), "rb") as made, open(source, "rb") as utf8:
        check(made.read().decode("cp932") == utf8.read().decode("utf-8"),
              "--to-cp932 wrote what does not read back as the UTF-8 file")
    code, out, err = s.run(os.path.join(s.folder, "zuvka-check.exe"), "zuvkadata.csv", cwd=work)
    check(code == 0, f"the converted file does not pass:\n{out}{err}")

    # Windows' names ignore case: the same file in capitals is refused and
    # the original kept.
    code, out, err = s.run(os.path.join(s.folder, "zuvka-check.exe"), "--to-cp932",
                           "新しいデータ.csv", "新しいデータ.CSV", cwd=work)
    check(code == 2 and "上書きしません" in err, f"OUT in capitals was not refused ({code}):\n"
                                                  f"{out}{err}")
    with open(os.path.join(work, "新しいデータ.csv"), "rb") as kept, open(source, "rb") as utf8:
        check(kept.read() == utf8.read(), "the original was written over")

    # Started as Explorer starts it, in a console of its own: the report
    # stays until a key is pressed.
    # No pipes: the console it opens would hold them open.
    code = subprocess.run([s.wine, "start", "/unix", os.path.join(s.folder, "zuvka-check.exe")],
                          cwd=s.folder, env=s.w.env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          timeout=120).returncode
    check(code == 0, f"start ended with {code}")
    console = s.wait_for(lambda: s.windows("zuvka-check"), timeout=30)
    check(console, f"zuvka-check showed no console window ({s.describe()})")
    time.sleep(2)
    check(s.windows("zuvka-check"),
          f"the console window closed before a key was pressed ({s.describe()})")
    s.shot(console[0], "zuvka-check-console")
    s.keys(console[0], "Return")
    check(s.wait_for(lambda: not s.windows("zuvka-check"), timeout=15),
          f"the console window stayed after a key ({s.describe()})")


# --- every window beside the Linux build's ------------------------------------------

def case_screens(s):
    """The screenshot tool of both builds, window by window: the same size
    (the layout), and pixels that differ only as text smoothing does."""
    linux = os.environ.get("ZUVKA_LINUX_SCREENSHOTS", "")
    check(os.path.isdir(linux), f"no Linux screenshots in ZUVKA_LINUX_SCREENSHOTS ({linux!r})")
    out = os.path.join(s.shots, "windows")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    code, said, err = s.run(os.path.join(s.build, "tools", "zuvka_screenshots.exe"), out, "",
                            cwd=os.path.join(s.build, "bin"), timeout=300)
    check(code == 0, f"the screenshot tool ended with {code}:\n{said}{err}")
    names = sorted(os.path.basename(p) for p in glob.glob(os.path.join(out, "*.png")))
    check(names, "the screenshot tool wrote nothing")
    same_windows([(name, os.path.join(out, name), os.path.join(linux, name))
                  for name in names])


CASES = {
    "program": case_program,
    "quiz": case_quiz,
    "second_copy": case_second_copy,
    "killed": case_killed,
    "installer": case_installer,
    "check": case_check,
    "screens": case_screens,
    "sounds": case_sounds,
}


def run(name, build):
    def work(world):
        try:
            CASES[name](Session(world, build))
        finally:
            # The case's Wine session ends with it; the next one starts afresh.
            subprocess.run(["wineserver", "-k"], env=world.env, timeout=60)
    sound = "private" if name == "sounds" else name == "quiz"
    in_world(work, label=name, bus=False, platform=None, sound=sound)


if __name__ == "__main__":
    sys.exit(main_for({name: (lambda build, name=name: run(name, build)) for name in CASES},
                      usage=__doc__,
                      tools=("Xvfb", "xdotool", "twm", "wine", "compare", "xev", "xprop")))
