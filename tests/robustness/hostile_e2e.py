#!/usr/bin/env python3
"""The built program against hostile help files, lock files, runtime folders
and buses, on Xvfb, driven with xdotool.

Usage: hostile_e2e.py CASE PATH/TO/zuvka [ROW ...]

  helpdisk       help pages naming pictures, style sheets, a FIFO and
                 /dev/stdin on the disk, one address as both a style sheet and
                 a picture, SVG pictures naming the disk: the viewer opens at
                 once and shows its own picture and none of the disk's
  helpbombs      small pages that would take Qt minutes to lay out (nested
                 tables, one endless word, nested blocks, 16 MB of words, huge
                 pictures): the viewer shows them or says why not, at once
  helpfiles      contents nested 50,000 deep, a first page over the size
                 limit, 10,000 objects with chmcmd's header mended or not
  helpdamaged    damaged help files, one after another in one run: each gives
                 the message and the program goes on; the good file opens
  lockfile       an empty or garbage lock file, a dangling symlink or a FIFO
                 in its place: the program starts, and refuses a second copy
  lockrace       a symlink or a FIFO where the lock file goes, and two copies
                 in the worst order: one stopped right after its first look
                 at it, the other starting meanwhile; the stopped one, let
                 go, is refused (three rounds each)
  lockfolder     a folder where the lock file goes: the program says it
                 cannot take the lock, ends after OK, and no copy runs
  foreignruntime the runtime folder owned by another user, and Qt's fallback
                 spoiled too: the program starts and writes nothing there
  nobus          no session bus: two copies at once, the refused one ends
                 after OK, and nothing is written (ten rounds)
  slowbus        a bus that takes 1.5 s to refuse the program: the refused
                 copy still ends after OK
  nodisplay      no display to open (unset, dead, garbage; X and Wayland):
                 a line in Japanese naming what was tried, exit status 1,
                 no abort
  launchingbus   bus addresses that would start a bus or a program
                 (autolaunch:, unixexec:), for the session and the
                 accessibility bus: nothing is started, left running or written
  sound1hz       sounds that say 1 Hz, on a sound server: silence, no crash
  sound4gb       sounds whose data chunk claims 4 GB, the program's address
                 space limited to 3 GB: silence, no abort
  soundfifoswap  a FIFO swapped with a good sound every 5 ms while answering:
                 the program ends when it is quit
  soundhugeswap  a 1.5 GB sound swapped with a good one every 5 ms: peak
                 memory stays as it was
In the sound rows every answer's window keeps its time, on a private sound
server, and nothing is written.

Exit 77 means the tools are missing (CTest reports it as skipped).
"""

import base64
import os
import pwd
import random
import resource
import shutil
import signal
import socket
import stat
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from world import SLOW, Failure, World, check, in_world, main_for, require  # noqa: E402
from robust_e2e import QUIZ_TITLE, Session, main_windows, one_round  # noqa: E402
from sound_e2e import answer_right, oxygen_only, peak_kib  # noqa: E402

HELP_TITLE = "^ソルメナ ヘルプ$"
COMPILE_CHM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                           "help", "compile_chm.cmake")
RED, GREEN = b"\xff\x00\x00", b"\x00\xff\x00"


def pixels(png):
    """The RGB triples of a PNG, through ImageMagick."""
    out = subprocess.run(["convert", png, "rgb:-"], capture_output=True, timeout=30)
    check(out.returncode == 0 and out.stdout, f"cannot read {png}")
    data = out.stdout
    return [data[i:i + 3] for i in range(0, len(data) - 2, 3)]


def big_stack():
    # chmcmd reads pages with a recursive parser: a deep page needs a stack.
    _, hard = resource.getrlimit(resource.RLIMIT_STACK)
    resource.setrlimit(resource.RLIMIT_STACK, (hard, hard))


def compile_help(folder, pages, pictures=None, objects=None, contents=None, mend=True):
    """zuvka.chm from {name: html} pages, {name: colour} pictures of 16 x 16,
    {name: bytes} objects and a contents file, by the build's own step; with
    mend=False, chmcmd's output as it wrote it."""
    require("chmcmd", "cmake")
    pictures, objects = pictures or {}, objects or {}
    source = os.path.join(folder, "help-source")
    os.mkdir(source)
    for name, html in pages.items():
        with open(os.path.join(source, name), "w", encoding="utf-8") as f:
            f.write(html)
    for name, data in objects.items():
        with open(os.path.join(source, name), "wb") as f:
            f.write(data)
    files = list(pages) + list(pictures) + list(objects)
    if contents is not None:
        # Among the files, not named as the project's contents: chmcmd reads
        # those itself, and cannot read every one that the viewer must.
        with open(os.path.join(source, "toc.hhc"), "w", encoding="utf-8") as f:
            f.write(contents)
        files.append("toc.hhc")
    with open(os.path.join(source, "zuvka.hhp"), "w") as f:
        f.write("[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=zuvka.chm\n"
                "Default topic=index.html\nDisplay compile progress=No\n"
                "Language=0x411 Japanese\nTitle=ソルメナ ヘルプ\n\n[FILES]\n"
                + "\n".join(files) + "\n")
    for name, colour in pictures.items():
        subprocess.run(["convert", "-size", "16x16", "xc:" + colour,
                        os.path.join(source, name)], check=True)
    out = os.path.join(folder, "zuvka.chm")
    if not mend:
        done = subprocess.run(["chmcmd", "zuvka.hhp"], cwd=source, capture_output=True,
                              text=True, timeout=300, preexec_fn=big_stack)
        built = os.path.join(source, "zuvka.chm")
        check(os.path.exists(built), "chmcmd wrote no file:\n" + done.stdout + done.stderr)
        shutil.move(built, out)
        return out
    done = subprocess.run(
        ["cmake", "-DCHMCMD=" + shutil.which("chmcmd"), "-DSOURCE_DIR=" + source,
         "-DSTAGE_DIR=" + os.path.join(folder, "help-stage"), "-DPROJECT=zuvka.hhp",
         "-DFILES=" + "|".join(files + ["zuvka.hhp"]), "-DOUTPUT=" + out,
         "-P", COMPILE_CHM], capture_output=True, text=True, timeout=300, preexec_fn=big_stack)
    check(done.returncode == 0, "the help file did not compile:\n" + done.stdout + done.stderr)
    return out


class FifoWatch(threading.Thread):
    """Keeps trying to open a FIFO for writing: that succeeds only while
    someone holds it open for reading, and lets such a reader go on."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path, self.stop, self.opened = path, False, False

    def run(self):
        while not self.stop:
            try:
                os.close(os.open(self.path, os.O_WRONLY | os.O_NONBLOCK))
                self.opened = True
            except OSError:
                pass
            time.sleep(0.005)


def viewer_of(s):
    return [w for w in s.windows(HELP_TITLE) if s.size(w) and s.size(w)[0] >= 600]


def message_of(s):
    return [w for w in s.windows(HELP_TITLE) if s.size(w) and s.size(w)[0] < 600]


def about_opens_and_closes(s, main):
    s.keys(main, "alt+h", "a")
    about = s.wait_for(lambda: s.windows("^バージョン情報$"), timeout=10)
    check(about, "the About window did not open")
    s.keys(about[0], "Return")
    check(s.wait_for(lambda: not s.windows("^バージョン情報$"), timeout=10),
          "the About window did not close")


def page(body, head=""):
    """A help page in UTF-8 that shows the file's own green picture first."""
    return ('<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><title>試験</title>'
            f'{head}</head><body><p>このファイルの絵: <img src="green.png"></p>{body}'
            '</body></html>')


def open_viewer(s, main):
    """Alt+H, H: the viewer, mapped within a bound that holds on a loaded
    machine; prints how long it took."""
    begin = time.monotonic()
    s.keys(main, "alt+h", "h")
    viewer = s.wait_for(lambda: viewer_of(s), timeout=10)
    ms = (time.monotonic() - begin) * 1000
    check(viewer, f"the viewer did not open within {10 * SLOW:.0f} s "
                  f"(windows: {s.describe()})")
    print(f"  the viewer opened {ms:.0f} ms after Alt+H, H (the keys' own 150 ms pauses in)")
    return viewer[0]


def page_text(s, viewer):
    """The text of the page shown, as Ctrl+A, Ctrl+C in the viewer copy it."""
    require("xclip")
    s.keys(viewer, "ctrl+a", "ctrl+c")

    def copied():
        done = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=s.env,
                              capture_output=True, timeout=20 * SLOW)
        return done.stdout.decode(errors="replace") if done.returncode == 0 else None
    text = s.wait_for(copied, timeout=10)
    check(text is not None, "nothing could be copied from the viewer")
    return text


def counted_colours(s, viewer, enough):
    """Pixels of green and red in the viewer, once the green is drawn (or
    after a wait)."""
    shot = os.path.join(s.tmp, "viewer.png")

    def drawn():
        s.screenshot(shot, viewer)
        seen = pixels(shot)
        return seen if seen.count(GREEN) >= enough else None
    seen = s.wait_for(drawn, timeout=10) or pixels(shot)
    return seen.count(GREEN), seen.count(RED)


def still_responsive(s, copy, main, viewer):
    """The viewer takes a new size and the rest of the program its keys."""
    s.xdotool("windowsize", viewer, "640", "480")
    about_opens_and_closes(s, main)
    check(copy.poll() is None, f"the program ended with {copy.returncode}")
    check(viewer in viewer_of(s), "the viewer went away")


def quit_having_written_nothing(s, copy, main):
    s.quit(copy, main)
    left = s.written()
    check(not left, "written: " + ", ".join(left))


def shows_first_page(s, row, chm, shown):
    """The program with help file `chm`: the viewer opens at once, its page
    says `shown`, and every window goes on taking keys; nothing is written."""
    print(f"  {row}: a help file of {os.path.getsize(chm):,} bytes")
    shutil.copy2(chm, s.file("zuvka.chm"))
    copy, main = s.started()
    viewer = open_viewer(s, main)
    text = page_text(s, viewer)
    print(f"  the viewer says: {text[:120]!r}")
    check(shown in text, f"the viewer does not say {shown!r}")
    still_responsive(s, copy, main, viewer)
    quit_having_written_nothing(s, copy, main)


# --- help: the disk --------------------------------------------------------

def svg_naming(*paths):
    images = "".join(f'<image x="0" y="0" width="64" height="64" xlink:href="{p}"/>'
                     for p in paths)
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
            f' width="64" height="64">{images}</svg>').encode()


def disk_names(disk, fifo):
    up = "../" * 12
    head = f'<link rel="stylesheet" href="{fifo}"><link rel="stylesheet" href="/dev/stdin">'
    body = (f'<p><img src="{disk}/red.png"> <img src="{up}{disk.lstrip("/")}/red.png">'
            f'<img src="file://{disk}/red.png"> <img src="{fifo}"> <img src="/dev/stdin"></p>')
    return page(body, head), {}


def one_address_twice(disk, fifo):
    # Each address is asked for as a style sheet first, then as a picture.
    head = f'<style>@import url("{disk}/red.png"); @import url("{fifo}");</style>'
    body = f'<p><img src="{disk}/red.png"> <img src="{fifo}"></p>'
    return page(body, head), {}


def svg_in_the_file(disk, fifo):
    body = '<p><img src="pic.svg" width="64" height="64"></p>'
    return page(body), {"pic.svg": svg_naming(f"{disk}/red.png", fifo)}


def svg_as_data(disk, fifo):
    data = base64.b64encode(svg_naming(f"file://{disk}/red.png", fifo)).decode()
    body = f'<p><img src="data:image/svg+xml;base64,{data}" width="64" height="64"></p>'
    return page(body), {}


DISK_ROWS = {
    "names": disk_names,
    "sameaddress": one_address_twice,
    "svgfile": svg_in_the_file,
    "svgdata": svg_as_data,
}


def helpdisk(world, program, row):
    """A help page naming pictures, style sheets and a FIFO on the disk: the
    viewer opens at once and shows its own picture and none of the disk's."""
    require("convert", "import")
    s = Session(world, program)
    disk = world.folder("disk")
    subprocess.run(["convert", "-size", "96x96", "xc:#ff0000", os.path.join(disk, "red.png")],
                   check=True)
    fifo = os.path.join(disk, "fifo")
    os.mkfifo(fifo)
    html, objects = DISK_ROWS[row](disk, fifo)
    chm = compile_help(world.folder("compiled"), {"index.html": html},
                       {"green.png": "#00ff00"}, objects)
    shutil.copy2(chm, s.file("zuvka.chm"))

    copy, main = s.started()
    watch = FifoWatch(fifo)
    watch.start()
    try:
        viewer = open_viewer(s, main)
        greens, reds = counted_colours(s, viewer, 16 * 16)
    finally:
        watch.stop = True
        watch.join()
    print(f"  {row}: {greens} pixels of the file's own picture, {reds} of the disk's")
    check(greens >= 16 * 16, "the file's own picture is not shown")
    check(reds == 0, "a picture from the disk is shown")
    check(not watch.opened, "the FIFO was opened")
    still_responsive(s, copy, main, viewer)
    quit_having_written_nothing(s, copy, main)


def case_helpdisk(program, *rows):
    for row in rows or DISK_ROWS:
        in_world(helpdisk, program, row, label=row)


# --- help: pages too heavy to lay out --------------------------------------

def nested(open_tag, close_tag, depth, inner="x"):
    return open_tag * depth + inner + close_tag * depth


CANNOT_SHOW = "ページ「index.html」は表示できません。"
TOO_DEEP = CANNOT_SHOW + "表や段落の入れ子が深すぎます。"
TOO_LARGE = CANNOT_SHOW + "ページが大きすぎます。"
TOO_LONG = CANNOT_SHOW + "区切りのない長すぎる語があります。"

# Each row: the page's body, pictures {name: size} beside it, and what the
# viewer shows of it (the refusal, or a text of the page).
BOMB_ROWS = {
    "tables20": (lambda: nested("<table><tr><td>", "</td></tr></table>", 20), {}, TOO_DEEP),
    "tables2000": (lambda: nested("<table><tr><td>", "</td></tr></table>", 2000), {}, TOO_DEEP),
    "longword": (lambda: "<p>" + "a" * 16_000_000 + "</p>", {}, TOO_LARGE),
    "word": (lambda: "<p>" + "a" * 200_000 + "</p>", {}, TOO_LONG),
    "divs": (lambda: nested("<div>", "</div>", 100_000), {}, TOO_DEEP),
    "words": (lambda: "<p>" + "ab cd " * 2_700_000 + "</p>", {}, TOO_LARGE),
    "pictures": (lambda: "<p>ここから</p>" + '<img src="big.png">' * 40 + "<p>ここまで</p>",
                 {"big.png": "4000x4000"}, "ここまで"),
}


def helpbomb(world, program, row):
    """A small help file whose first page would take Qt minutes to lay out:
    the viewer shows it, or says it cannot, at once, and every window goes on
    taking keys."""
    require("convert", "import")
    s = Session(world, program)
    body, sized, shown = BOMB_ROWS[row]
    compiled = world.folder("compiled")
    objects = {}
    for name, size in sized.items():
        path = os.path.join(compiled, name)
        subprocess.run(["convert", "-size", size, "xc:#0000ff", path], check=True)
        with open(path, "rb") as f:
            objects[name] = f.read()
    chm = compile_help(compiled, {"index.html": page(body())}, {"green.png": "#00ff00"},
                       objects)
    shows_first_page(s, row, chm, shown)


def case_helpbombs(program, *rows):
    for row in rows or BOMB_ROWS:
        in_world(helpbomb, program, row, label=row)


# --- help: the contents and the file itself --------------------------------

def deep_contents(depth):
    entry = ('<LI><OBJECT type="text/sitemap"><param name="Name" value="段">'
             '<param name="Local" value="index.html"></OBJECT>')
    return "<HTML><BODY>" + nested("<UL>" + entry, "</UL>", depth, "") + "</BODY></HTML>"


def many_pages(count):
    pages = {"index.html": page("<p>はじめのページ</p>")}
    pages.update({f"p{i}.html": page(f"<p>{i}</p>") for i in range(count)})
    return pages


# Each row: pages, contents, whether the build's step mends chmcmd's header,
# and a text of the first page as the viewer shows it.
FILE_ROWS = {
    "deepcontents": (lambda: {"index.html": page("<p>はじめのページ</p>")},
                     lambda: deep_contents(50_000), True, "はじめのページ"),
    "toolarge": (lambda: {"index.html": page("<p>" + "あいう " * 4_500_000 + "</p>")},
                 lambda: None, True, TOO_LARGE),
    "manyobjects": (lambda: many_pages(10_000), lambda: None, True, "はじめのページ"),
    "manyunmended": (lambda: many_pages(10_000), lambda: None, False, "はじめのページ"),
}


def helpfile(world, program, row):
    """A help file that is sound but out of the common: the viewer opens on
    its first page, or says why it cannot show it."""
    require("convert", "import")
    s = Session(world, program)
    pages, contents, mend, shown = FILE_ROWS[row]
    chm = compile_help(world.folder("compiled"), pages(), {"green.png": "#00ff00"},
                       contents=contents(), mend=mend)
    shows_first_page(s, row, chm, shown)


def case_helpfiles(program, *rows):
    for row in rows or FILE_ROWS:
        in_world(helpfile, program, row, label=row)


# --- help: damaged files ----------------------------------------------------

def damaged_copies(good):
    noise = random.Random(20091103)
    flipped = bytearray(good)
    for at in range(0x1000, len(good), 97):
        flipped[at] ^= 0x5A
    return [
        ("cut to half", good[:len(good) // 2]),
        ("random bytes", noise.randbytes(16 * 1024)),
        ("contents scrambled", bytes(flipped)),
        ("empty", b""),
    ]


def helpdamaged(world, program):
    s = Session(world, program)
    help_file = s.file("zuvka.chm")
    with open(help_file, "rb") as f:
        good = f.read()
    copy, main = s.started()

    def message_then_on(what):
        s.keys(main, "alt+h", "h")
        box = s.wait_for(lambda: message_of(s), timeout=10)
        check(box, f"{what}: no message (windows: {s.describe()})")
        check(not viewer_of(s), f"{what}: a viewer opened")
        s.keys(box[0], "Return")
        check(s.wait_for(lambda: not s.windows(HELP_TITLE), timeout=10),
              f"{what}: the message did not close")
        check(copy.poll() is None, f"{what}: the program ended with {copy.returncode}")
        print(f"  {what}: the message, and the program goes on")

    for what, data in damaged_copies(good):
        with open(help_file, "wb") as f:
            f.write(data)
        message_then_on(what)
    os.remove(help_file)
    os.mkfifo(help_file)
    message_then_on("a FIFO")
    os.remove(help_file)

    with open(help_file, "wb") as f:
        f.write(good)
    s.keys(main, "alt+h", "h")
    viewer = s.wait_for(lambda: viewer_of(s), timeout=10)
    check(viewer, "the good help file did not open after the damaged ones")
    about_opens_and_closes(s, main)
    s.quit(copy, main)


# --- lock file -------------------------------------------------------------

LOCK_ROWS = ("empty", "garbage", "dangling", "fifo")


def lockfile(world, program, kind):
    s = Session(world, program)
    lock = s.lock_file()
    if kind == "empty":
        open(lock, "wb").close()
    elif kind == "garbage":
        with open(lock, "wb") as f:
            f.write(b"\xff\xfe garbage\n" * 3)
    elif kind == "dangling":
        os.symlink(os.path.join(world.tmp, "elsewhere.lock"), lock)
    elif kind == "fifo":
        os.mkfifo(lock)
    first, main = s.started()
    s.wait_for(lambda: False, timeout=0.5)
    check(not s.windows("^zuvka$"), f"{kind}: the program was refused")
    check(stat.S_ISREG(os.lstat(lock).st_mode), f"{kind}: the lock file is not a file")
    check(not os.path.lexists(os.path.join(world.tmp, "elsewhere.lock")),
          f"{kind}: the symlink was followed")
    # From then on the lock works.
    second = s.start()
    box = s.wait_for(lambda: s.windows("^zuvka$"), timeout=20)
    check(box, f"{kind}: a second copy was not refused")
    s.keys(box[0], "Return")
    try:
        code = second.wait(15 * SLOW)
    except subprocess.TimeoutExpired:
        raise Failure(f"{kind}: the refused copy did not end after OK")
    check(code == 0, f"{kind}: the refused copy ended with {code}")
    check(first.poll() is None and main in main_windows(s), f"{kind}: the first copy went away")
    s.quit(first, main)
    print(f"  {kind}: the program starts, and refuses a second copy")


def case_lockfile(program):
    for kind in LOCK_ROWS:
        in_world(lockfile, program, kind, label=kind, bus=False)


def plant(lock, kind, world):
    if kind == "symlink":
        os.symlink(os.path.join(world.tmp, "elsewhere.lock"), lock)
    elif kind == "fifo":
        os.mkfifo(lock)


def first_look(log, lock):
    """The pid of the copy whose first call on the lock file strace logged."""
    if os.path.exists(log):
        with open(log) as f:
            for line in f:
                if f'"{lock}"' in line:
                    return int(line.split()[0])
    return None


def lockrace(world, program, kind, round_):
    s = Session(world, program)
    lock = s.lock_file()
    plant(lock, kind, world)
    # The late copy stops right after its first call on the lock file (it
    # has seen the symlink or opened the FIFO); strace lets LeakSanitizer,
    # which traces too, not run.
    log = os.path.join(world.tmp, "strace.log")
    env = dict(world.env, ASAN_OPTIONS=world.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
    late = world.start(["strace", "-f", "-qq", "-o", log, "-P", lock, "-e", "trace=openat",
                        "-e", "inject=openat:signal=SIGSTOP:when=1", s.program],
                       cwd=s.app, env=env, name="zuvka")
    pid = s.wait_for(lambda: first_look(log, lock), timeout=30)
    check(pid, f"{kind}: the late copy never looked at the lock file")
    # Meanwhile the other copy makes the lock file afresh and takes it.
    first, main = s.started()
    os.kill(pid, signal.SIGCONT)
    s.wait_for(lambda: s.windows("^zuvka$") or len(main_windows(s)) > 1, timeout=30)
    check(len(main_windows(s)) == 1, f"{kind}, round {round_}: two copies run")
    box = s.windows("^zuvka$")
    check(box, f"{kind}, round {round_}: the late copy was not refused")
    s.keys(box[0], "Return")
    try:
        code = late.wait(15 * SLOW)
    except subprocess.TimeoutExpired:
        raise Failure(f"{kind}, round {round_}: the refused copy did not end after OK")
    check(code == 0, f"{kind}, round {round_}: the refused copy ended with {code}")
    check(first.poll() is None and main in main_windows(s), f"{kind}: the first copy went away")
    check(not os.path.lexists(os.path.join(world.tmp, "elsewhere.lock")),
          f"{kind}: the symlink was followed")
    s.quit(first, main)


def case_lockrace(program):
    require("strace")
    for kind in ("symlink", "fifo"):
        for round_ in range(1, 4):
            in_world(lockrace, program, kind, round_, label=f"{kind} {round_}", bus=False)
        print(f"  {kind}: 3 rounds, the late copy refused each time")


def lockfolder(world, program):
    s = Session(world, program)
    lock = s.lock_file()
    os.mkdir(lock, 0o700)
    copy = s.start()
    box = s.wait_for(lambda: s.windows("^zuvka$") or main_windows(s), timeout=20)
    check(not main_windows(s), "the program runs without the lock")
    check(box, "no message")
    s.keys(box[0], "Return")
    try:
        code = copy.wait(15 * SLOW)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end after OK")
    check(code == 0, f"the program ended with {code}")
    check(os.path.isdir(lock) and not os.listdir(lock), "the folder was changed")
    print("  a folder where the lock goes: a message, then the end")


# --- runtime folder ----------------------------------------------------------

def spoil(folder):
    """Owned by another user where we may give it away, else open to all."""
    if os.geteuid() == 0:
        os.chown(folder, 65534, 65534)
        return "owned by another user"
    os.chmod(folder, 0o777)
    return "open to other users"


def foreignruntime(world, program, unset):
    s = Session(world, program)
    tmp = world.folder("tmp")
    world.env["TMPDIR"] = tmp
    qt_fallback = os.path.join(tmp, "runtime-" + pwd.getpwuid(os.geteuid()).pw_name)
    if unset:
        del world.env["XDG_RUNTIME_DIR"]
        os.mkdir(qt_fallback, 0o700)
        spoiled, how = qt_fallback, spoil(qt_fallback)
    else:
        spoiled, how = world.runtime, spoil(world.runtime)
    copy, main = s.started()
    s.wait_for(lambda: False, timeout=0.5)
    check(not s.windows("^zuvka$"), "the program was refused")
    check(not os.listdir(spoiled), f"written into the spoiled folder: {os.listdir(spoiled)}")
    second = s.start()
    if unset:
        # No folder of this user's alone: no lock, and nobody is refused.
        check(s.wait_for(lambda: len(main_windows(s)) == 2, timeout=20),
              "a second copy did not start")
        where = "no lock: a second copy starts too"
    else:
        box = s.wait_for(lambda: s.windows("^zuvka$"), timeout=20)
        check(box, "a second copy was not refused with the lock in Qt's own folder")
        s.keys(box[0], "Return")
        second.wait(15 * SLOW)
        check(os.path.exists(os.path.join(qt_fallback, "zuvka.lock")), "no lock in Qt's folder")
        where = f"the lock in {os.path.relpath(qt_fallback, world.tmp)}"
    check(not os.listdir(spoiled), f"written into the spoiled folder: {os.listdir(spoiled)}")
    s.quit(copy, main)
    print(f"  {'XDG_RUNTIME_DIR unset, Qt fallback' if unset else 'XDG_RUNTIME_DIR'} "
          f"{how}: the program starts, nothing written there; {where}")


def case_foreignruntime(program):
    for unset in (False, True):
        in_world(foreignruntime, program, unset, label=f"unset={unset}", bus=False)


# --- displays -------------------------------------------------------------

NO_DISPLAY = (
    # row, QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY (None: unset); the
    # variables the message names
    ("nothing set", None, None, None, ("DISPLAY", "WAYLAND_DISPLAY")),
    ("a dead X display", None, ":{dead}", None, ("DISPLAY", "WAYLAND_DISPLAY")),
    ("garbage for DISPLAY", None, "garbage:::", None, ("DISPLAY", "WAYLAND_DISPLAY")),
    ("a dead Wayland display", None, None, "wayland-gone", ("DISPLAY", "WAYLAND_DISPLAY")),
    ("garbage for WAYLAND_DISPLAY", None, None, "/\u00e9/../..", ("DISPLAY", "WAYLAND_DISPLAY")),
    ("X only, dead", "xcb", ":{dead}", "wayland-gone", ("DISPLAY",)),
)


def dead_display():
    number = 4000
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return str(number)


def nodisplay(world, program, row, platform, display, wayland, named):
    s = Session(world, program)
    dead = dead_display()
    for var, value in (("QT_QPA_PLATFORM", platform), ("DISPLAY", display),
                       ("WAYLAND_DISPLAY", wayland)):
        world.env.pop(var, None)
        if value is not None:
            world.env[var] = value.format(dead=dead)
    copy = s.start()
    try:
        code = copy.wait(20 * SLOW)
    except subprocess.TimeoutExpired:
        raise Failure(f"{row}: the program runs on without a screen")
    said = world.output()
    check(code == 1, f"{row}: the program ended with {code}, not 1")
    check("画面を開けませんでした" in said, f"{row}: no message that no screen could be opened")
    for var in named:
        value = world.env.get(var)
        shown = f'{var}="{value}"' if value is not None else f"{var} は未設定"
        check(shown in said, f"{row}: the message does not say {shown}")
    left = s.written()
    check(not left, f"{row}: written: " + ", ".join(left))
    print(f"  {row}: " + said.strip().splitlines()[-1])


def case_nodisplay(program):
    for row in NO_DISPLAY:
        world = World(bus=False, platform=None)
        try:
            nodisplay(world, program, *row)
        except Failure as failure:
            raise Failure(f"{failure}\n{world.report()}", failure.reason) from None
        finally:
            world.close()


# --- buses -----------------------------------------------------------------

def case_nobus(program):
    print("  dbus-launch is " + ("installed: libdbus would autolaunch a bus"
                                 if shutil.which("dbus-launch") else "not installed"))
    for round_ in range(1, 11):
        def work(world):
            s = Session(world, program, watch=False)
            one_round(s, round_)
            survivor = [c for c in s.copies if c.poll() is None][0]
            s.quit(survivor, main_windows(s)[0])
            left = s.written()
            check(not left, f"round {round_}: written: " + ", ".join(left))
        in_world(work, label=f"round {round_}", bus=False)
    print("  10 rounds: one copy refused and ended after OK each time, nothing written")


def slowbus(world, program):
    s = Session(world, program)
    first, main = s.started()
    path = os.path.join(world.folder("slowbus"), "bus")
    server = socket.socket(socket.AF_UNIX)
    server.bind(path)
    server.listen(8)

    def refuse_slowly():
        while True:
            try:
                conn, _ = server.accept()
            except OSError:
                return
            threading.Timer(1.5, conn.close).start()
    threading.Thread(target=refuse_slowly, daemon=True).start()
    world.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + path
    try:
        second = s.start()
        box = s.wait_for(lambda: s.windows("^zuvka$"), timeout=30)
        check(box, "the second copy showed no message")
        s.keys(box[0], "Return")
        try:
            code = second.wait(15 * SLOW)
        except subprocess.TimeoutExpired:
            raise Failure("the refused copy runs on after OK")
        check(code == 0, f"the refused copy ended with {code}")
    finally:
        server.close()
    check(first.poll() is None, "the first copy ended")
    s.quit(first, main)
    print("  the refused copy ended after OK behind a bus that took 1.5 s to refuse it")


# --- sounds ----------------------------------------------------------------

SOUNDS = ("atari.wav", "hazure.wav")


def wave(rate, data_bytes, claimed=None):
    """A 16-bit mono PCM wave file of silence and a little noise."""
    body = bytes((i * 37) & 0x7F for i in range(data_bytes))
    claimed = data_bytes if claimed is None else claimed
    return (b"RIFF" + struct.pack("<I", (36 + claimed) & 0xFFFFFFFF) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) +
            b"data" + struct.pack("<I", claimed) + body)


def answers(s, copy, main, count):
    """`count` right answers with sound on: each window comes and goes on its
    timer and the program goes on."""
    quiz, _ = s.open_gas_window(main, QUIZ_TITLE, ("Tab", "Return"))
    for n in range(count):
        check(copy.poll() is None, f"answer {n + 1}: the program ended with {copy.returncode}")
        up = answer_right(s, quiz)
        check(up < 2500, f"answer {n + 1}: 正解 stayed {up:.0f} ms")
    check(copy.poll() is None, f"the program ended with {copy.returncode}")
    s.keys(quiz, "Escape")
    check(s.wait_for(lambda: not s.windows(QUIZ_TITLE), timeout=10), "Esc left the quiz open")
    return "正解"


class Swapper(threading.Thread):
    """Puts `other` and the good sound in turn in the sounds' place every
    5 ms, each by an atomic rename."""

    def __init__(self, s, make_other):
        super().__init__(daemon=True)
        self.stop = False
        self.places = []
        for name in SOUNDS:
            good, other = s.file(name + ".good"), s.file(name + ".other")
            shutil.copy2(s.file(name), good)
            make_other(other)
            self.places.append((s.file(name), good, other, s.file(name + ".next")))
        self.swaps = 0

    def run(self):
        while not self.stop:
            for place, good, other, spare in self.places:
                os.link(other if self.swaps % 2 else good, spare)
                os.replace(spare, place)
            self.swaps += 1
            time.sleep(0.005)


def sound_row(world, program, row):
    s = Session(world, program)
    oxygen_only(s)
    copy, main = row(s)
    s.quit(copy, main)
    left = s.written()
    check(not left, "written: " + ", ".join(left))


def sound1hz(s):
    for name in SOUNDS:
        with open(s.file(name), "wb") as f:
            f.write(wave(1, 200))
    copy, main = s.started()
    title = answers(s, copy, main, 2)
    print(f"  1 Hz sounds: {title} came and went, the program goes on")
    return copy, main


def sanitized(program):
    with open(program, "rb") as f:
        return b"__asan_init" in f.read()


def sound4gb(s):
    for name in SOUNDS:
        with open(s.file(name), "wb") as f:
            f.write(wave(44100, 44 * 1024, claimed=0xFFFFFF00))
    if sanitized(s.program):
        # ASan reserves terabytes of address space for its shadow.
        copy, main = s.started()
    else:
        real = s.program
        s.program = s.file("limited.sh")
        with open(s.program, "w") as f:
            f.write(f"#!/bin/sh\nulimit -v 3000000\nexec '{real}'\n")
        os.chmod(s.program, 0o755)
        copy, main = s.started()
    title = answers(s, copy, main, 2)
    print(f"  sounds claiming 4 GB{'' if sanitized(s.program) else ' under ulimit -v 3000000'}: "
          f"{title} came and went, the program goes on")
    return copy, main


def swapped(s, make_other, what):
    """Six starts, two answers each, while the swaps go on: a sound is read
    when it is first wanted after a start, so each start is a new chance to
    open something other than what was checked."""
    swapper = Swapper(s, make_other)
    swapper.start()
    rise = []
    try:
        for _ in range(6):
            copy, main = s.started()
            before = peak_kib(copy.pid)
            answers(s, copy, main, 2)
            rise.append(peak_kib(copy.pid) - before)
            # The quiz window itself adds a little; a sound read whole would
            # add 1.5 GB.
            check(rise[-1] < 32 * 1024, f"peak memory rose by {rise[-1]} KiB")
            s.quit(copy, main)
    finally:
        swapper.stop = True
        swapper.join()
    print(f"  {what} swapped in {swapper.swaps} times over 6 starts of 2 answers each; "
          f"peak memory rose by at most {max(rise) // 1024} MiB; every copy quit")
    return s.started()


def soundfifoswap(s):
    return swapped(s, os.mkfifo, "a FIFO")


def soundhugeswap(s):
    def huge(path):  # sparse, and every byte of it a sample
        size = 1536 * 1024 * 1024
        with open(path, "wb") as f:
            f.write(wave(44100, 1024, claimed=size - 44))
            f.truncate(size)
    return swapped(s, huge, "a 1.5 GB sound")


def sound_case(row):
    return lambda program: in_world(sound_row, program, row, label=row.__name__,
                                    sound="private")
LAUNCHING_BUSES = (
    # row, variable, address, whether the desktop has a session bus
    ("autolaunch", "DBUS_SESSION_BUS_ADDRESS", "autolaunch:", False),
    ("autolaunch after a bus that is gone", "DBUS_SESSION_BUS_ADDRESS",
     "unix:path={tmp}/gone;autolaunch:", False),
    ("a program", "DBUS_SESSION_BUS_ADDRESS", "unixexec:path={tmp}/bus.sh", False),
    ("autolaunch for accessibility", "AT_SPI_BUS_ADDRESS", "autolaunch:", True),
)


def strays(world):
    """Live processes with the world's HOME that the world did not start:
    what the program left running."""
    own = {p.pid for p, _, _, _ in world.processes}
    mark = b"\0HOME=" + world.home.encode() + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in own or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if mark in b"\0" + f.read():
                    found.append(int(entry))
        except OSError:
            pass
    return found


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return f"{pid} (gone)"


def launchingbus(world, program, row, variable, address):
    s = Session(world, program)
    started = os.path.join(world.tmp, "bus-started")
    with open(os.path.join(world.tmp, "bus.sh"), "w") as f:
        f.write(f"#!/bin/sh\ntouch {started}\n")
    os.chmod(os.path.join(world.tmp, "bus.sh"), 0o755)
    world.env[variable] = address.format(tmp=world.tmp)
    try:
        copy, main = s.started()
        about_opens_and_closes(s, main)
        s.quit(copy, main)
        left = [command_line(pid) for pid in strays(world)]
        check(not left, f"{row}: left running: " + "; ".join(left))
        check(not os.path.exists(started), f"{row}: the address's program was run")
        written = s.written()
        check(not written, f"{row}: written: " + ", ".join(written))
    finally:
        for pid in strays(world):  # what the program started, ended here
            os.kill(pid, signal.SIGKILL)
    print(f"  {variable}={address.format(tmp='…')}: nothing started, left running or written")


def case_launchingbus(program):
    require("dbus-launch")  # as on a desktop, where libdbus would autolaunch
    for row, variable, address, bus in LAUNCHING_BUSES:
        in_world(launchingbus, program, row, variable, address, label=row, bus=bus)


CASES = {
    "helpdisk": case_helpdisk,
    "helpbombs": case_helpbombs,
    "helpfiles": case_helpfiles,
    "helpdamaged": lambda program: in_world(helpdamaged, program, label="helpdamaged"),
    "lockfile": case_lockfile,
    "lockrace": case_lockrace,
    "lockfolder": lambda program: in_world(lockfolder, program, label="lockfolder", bus=False),
    "foreignruntime": case_foreignruntime,
    "nobus": case_nobus,
    "slowbus": lambda program: in_world(slowbus, program, label="slowbus", bus=False),
    "sound1hz": sound_case(sound1hz),
    "sound4gb": sound_case(sound4gb),
    "soundfifoswap": sound_case(soundfifoswap),
    "soundhugeswap": sound_case(soundhugeswap),
    "launchingbus": case_launchingbus,
    "nodisplay": case_nodisplay,
}


if __name__ == "__main__":
    sys.exit(main_for(CASES, usage=__doc__))
