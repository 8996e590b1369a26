#!/usr/bin/env python3
"""The built program with damaged data files, on Xvfb, driven with xdotool.

Usage: datafile_e2e.py CASE PATH/TO/zuvka

  fifo       a FIFO as zuvkadata.csv: opening the quiz or the practice shows
             the missing-file message and the program ends; nothing waits
  fiforefill the file becomes a FIFO while the practice is open: the next
             gas choice reports the failure and the program ends
  longfield  an 80 KB value in the oxygen row: the chlorine row is still
             read and shown exactly as with the shipped file

Exit 77 means the tools are missing (CTest reports it as skipped).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from world import Failure, SLOW, check, in_world, main_for, require  # noqa: E402
from robust_e2e import PRACTICE_OXYGEN, PRACTICE_TITLE, QUIZ_TITLE, Session  # noqa: E402

# Client-area centres, in pixels, of the practice's 塩素 and its seven "→".
PRACTICE_CHLORINE = (68, 316)
PRACTICE_ARROWS = [(336, y) for y in (120, 152, 184, 216, 248, 280, 336)]
# A point of the last cover (Text17), and its grey.
LAST_COVER = (700, 360)
COVER_GREY = bytes([0xE0, 0xE0, 0xE0])


def ends_after_message(s, copy, what, opening=True):
    """A message titled zuvka, then Return ends the program with code 0.
    opening: the message comes as a window opens, which is then not shown."""
    box = s.wait_for(lambda: s.windows("^zuvka$"), timeout=10)
    check(box, f"{what}: no message titled zuvka (windows: {s.describe()})")
    if opening:
        check(not s.windows(QUIZ_TITLE) and not s.windows(PRACTICE_TITLE),
              f"{what}: the window was shown")
    s.keys(box[0], "Return")
    try:
        code = copy.wait(15 * SLOW)
    except subprocess.TimeoutExpired:
        raise Failure(f"{what}: the program went on after the message")
    check(code == 0, f"{what}: the program ended with {code}")
    return box[0]


def fifo(world, program):
    s = Session(world, program)
    data = s.file("zuvkadata.csv")
    os.remove(data)
    os.mkfifo(data)
    for what, keys in (("quiz", ("Tab", "Return")), ("practice", ("Return",))):
        copy, main = s.started()
        s.keys(main, *keys)
        ends_after_message(s, copy, f"opening the {what}")
        print(f"  {what}: message titled zuvka, then the end (code 0)")


def fiforefill(world, program):
    s = Session(world, program)
    copy, main = s.started()
    practice, _ = s.open_gas_window(main, PRACTICE_TITLE, ("Return",))
    data = s.file("zuvkadata.csv")
    os.remove(data)
    os.mkfifo(data)
    s.click(practice, PRACTICE_OXYGEN)
    ends_after_message(s, copy, "choosing 酸素", opening=False)
    print("  choosing 酸素: the report titled zuvka, then the end (code 0)")


def chlorine_shown(world, program, data, png):
    """The practice with `data`, 塩素 chosen and every value uncovered."""
    s = Session(world, program)
    with open(s.file("zuvkadata.csv"), "wb") as f:
        f.write(data)
    copy, main = s.started()
    practice, _ = s.open_gas_window(main, PRACTICE_TITLE, ("Return",))
    s.click(practice, PRACTICE_CHLORINE)
    for arrow in PRACTICE_ARROWS:
        s.click(practice, arrow)
    # Under load the clicks may be handled late: the picture counts once the
    # last cover is gone (the clicks are handled in order) and two grabs in a
    # row agree.
    last = None
    for _ in range(int(40 * SLOW)):
        s.screenshot(png, practice)
        grab = subprocess.run(["convert", png, "rgb:-"], capture_output=True, timeout=30)
        corner = subprocess.run(["convert", png, "-crop", "1x1+%d+%d" % LAST_COVER, "-depth", "8",
                                 "rgb:-"], capture_output=True, timeout=30)
        check(grab.returncode == 0 and grab.stdout, f"cannot read {png}")
        if corner.stdout != COVER_GREY and grab.stdout == last:
            break
        last = grab.stdout
        time.sleep(0.25)
    else:
        raise Failure("the last value stayed covered, or the practice never stopped changing")
    s.keys(practice, "Escape")
    s.quit(copy, main)
    return last


def longfield(program):
    require("import", "convert")
    with open(os.path.join(os.path.dirname(os.path.abspath(program)), "zuvkadata.csv"),
              "rb") as f:
        shipped = f.read()
    lines = shipped.split(b"\r\n")
    oxygen = lines[1].split(b",")
    oxygen[1] = b"O" * 80000
    damaged = b"\r\n".join([lines[0], b",".join(oxygen)] + lines[2:])
    # What a read that ends at the long field leaves: no row after it.
    cut = b"\r\n".join([lines[0], b",".join(oxygen)]) + b"\r\n"

    out = tempfile.mkdtemp(prefix="zuvka-longfield-")
    shots = {}
    for name, data in (("shipped", shipped), ("damaged", damaged), ("cut", cut)):
        png = os.path.join(out, f"{name}.png")
        shots[name] = in_world(chlorine_shown, program, data, png, label=name)
    check(shots["cut"] != shots["shipped"], "塩素 looks the same with no chlorine row at all")
    check(shots["damaged"] == shots["shipped"],
          f"塩素 is not shown as with the shipped file after an 80 KB value (see {out})")
    shutil.rmtree(out)  # kept only to look at after a failure
    print("  塩素 shown as with the shipped file, pixel for pixel")


CASES = {
    "fifo": lambda program: in_world(fifo, program, label="fifo"),
    "fiforefill": lambda program: in_world(fiforefill, program, label="fiforefill"),
    "longfield": longfield,
}


if __name__ == "__main__":
    sys.exit(main_for(CASES, usage=__doc__))
