#!/usr/bin/env python3
"""Sound through the built program, on Xvfb, driven with xdotool: the sound
module is loaded on first use, and sound files or a module that cannot be
used leave the feedback windows silent and on time.

Usage: sound_e2e.py sounds PATH/TO/zuvka [ROW ...]

  firstuse   no audio library is mapped while the main window is idle; the
             first answer with the sound box checked maps the sound module
  hugesound  atari.wav and hazure.wav 1.5 GB (sparse) with headers claiming
             4 GB: peak memory does not rise, the module is not even loaded
  fifosound  atari.wav and hazure.wav are FIFOs: nothing blocks
  nomodule   the sound module missing, or not a library: silence

Every row answers a question with the sound box checked and no sound
server: the feedback window comes and goes on its timer, no message, the
program goes on and quits normally. Exit 77: tools missing (skipped).
"""

import os
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
from world import Failure, check, in_world, main_for  # noqa: E402
from robust_e2e import (QUIZ_TITLE, Session, answer_once,  # noqa: E402
                        unexpected_windows)

MODULE = "libzuvka_sound.so"
SOUNDS = ("atari.wav", "hazure.wav")
AUDIO = ("libQt6Multimedia", "libpulse", "libsndfile", MODULE)


def mapped(pid):
    """The audio libraries the process has mapped."""
    with open(f"/proc/{pid}/maps") as f:
        return sorted({line.split()[-1].rsplit("/", 1)[-1] for line in f
                       if any(name in line for name in AUDIO)})


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise Failure("no VmHWM in /proc")


def play_a_question(s, copy, main):
    """The quiz, one answer with sound on, Esc: returns the feedback window's
    title and the time from the click to its going, in ms."""
    quiz, _ = s.open_gas_window(main, QUIZ_TITLE, ("Tab", "Return"))
    title, up = answer_once(s, quiz)
    # Its timer is 1200 or 700 ms; past 2.5 s something held it up.
    check(up < 2500, f"{title} stayed {up:.0f} ms")
    check(copy.poll() is None, "the program ended")
    s.keys(quiz, "Escape")
    check(s.wait_for(lambda: not s.windows(QUIZ_TITLE), timeout=10), "Esc left the quiz open")
    return title, up


def finish(s, copy, main):
    check(not unexpected_windows(s, ()), f"unexpected windows: {unexpected_windows(s, ())}")
    s.quit(copy, main)


def row_firstuse(s):
    copy, main = s.started()
    time.sleep(0.5)  # idle
    idle = mapped(copy.pid)
    check(not idle, f"mapped at idle: {', '.join(idle)}")
    title, up = play_a_question(s, copy, main)
    loaded = s.wait_for(lambda: MODULE in mapped(copy.pid), timeout=10)
    check(loaded, f"no sound module after an answer; mapped: {mapped(copy.pid)}")
    print(f"  {title} up for {up:.0f} ms; then mapped: {', '.join(mapped(copy.pid))}")
    finish(s, copy, main)


def wave_header(data_bytes):
    return (b"RIFF" + struct.pack("<I", (data_bytes + 36) & 0xFFFFFFFF) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, 44100, 88200, 2, 16) +
            b"data" + struct.pack("<I", data_bytes))


def row_hugesound(s):
    for name in SOUNDS:
        with open(s.file(name), "wb") as f:
            f.write(wave_header(0xFFFFFF00))
            f.truncate(1536 * 1024 * 1024)
    copy, main = s.started()
    before = peak_kib(copy.pid)
    title, up = play_a_question(s, copy, main)
    time.sleep(0.5)
    after = peak_kib(copy.pid)
    print(f"  {title} up for {up:.0f} ms; peak memory {before // 1024} MiB before the"
          f" answer, {after // 1024} MiB after")
    # The quiz window itself adds a little; a sound read whole would add 1.5 GB.
    check(after - before < 32 * 1024, f"peak memory rose from {before} to {after} KiB")
    check(MODULE not in mapped(copy.pid), "the sound module was loaded for a refused file")
    finish(s, copy, main)


def row_fifosound(s):
    for name in SOUNDS:
        os.remove(s.file(name))
        os.mkfifo(s.file(name), 0o600)
    copy, main = s.started()
    title, up = play_a_question(s, copy, main)
    print(f"  {title} up for {up:.0f} ms with FIFOs for sounds")
    finish(s, copy, main)


def row_nomodule(s):
    os.remove(s.file(MODULE))
    copy, main = s.started()
    title, up = play_a_question(s, copy, main)
    print(f"  no module: {title} up for {up:.0f} ms")
    finish(s, copy, main)
    with open(s.file(MODULE), "wb") as f:
        f.write(b"\x7fELF, but not a library")
    copy, main = s.started()
    title, up = play_a_question(s, copy, main)
    print(f"  a module that is not a library: {title} up for {up:.0f} ms")
    finish(s, copy, main)


ROWS = {
    "firstuse": row_firstuse,
    "hugesound": row_hugesound,
    "fifosound": row_fifosound,
    "nomodule": row_nomodule,
}


def row(world, program, name):
    s = Session(world, program)
    check(os.path.exists(s.file(MODULE)), f"{MODULE} is not beside {program}")
    ROWS[name](s)
    left = s.written(allow_sound_dir=True)
    check(not left, "written: " + ", ".join(left))


def case_sounds(program, *rows):
    failed = []
    for name in rows or ROWS:
        begin = time.monotonic()
        try:
            in_world(row, program, name, label=name)
            print(f"PASS {name} ({time.monotonic() - begin:.1f} s)")
        except Failure as failure:
            print(f"FAIL {name}: {failure}")
            failed.append(name)
    check(not failed, "rows failed: " + ", ".join(failed))


if __name__ == "__main__":
    sys.exit(main_for({"sounds": case_sounds}, usage=__doc__))
