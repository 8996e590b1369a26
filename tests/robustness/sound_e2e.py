#!/usr/bin/env python3
"""Sound through the built program, on Xvfb, driven with xdotool: the sound
module is loaded on first use, sound files or a module that cannot be used
leave the feedback windows silent and on time, and every answer's sound is
heard.

Usage: sound_e2e.py sounds PATH/TO/zuvka [ROW ...]
       sound_e2e.py heard PATH/TO/zuvka

heard: 40 answers in a row, wrong and right in turn, half of them given as
soon as the last window has gone, on a private sound server whose null sink
is recorded: every window's sound is heard once, whole, starting about when
the window is mapped, and no stream is left behind.

  firstuse   no audio library is mapped while the main window is idle; the
             quiz window, opened with its sound box checked, maps the module
  hugesound  atari.wav and hazure.wav 1.5 GB (sparse) with headers claiming
             4 GB: peak memory does not rise
  fifosound  atari.wav and hazure.wav are FIFOs: nothing blocks
  nomodule   the sound module missing, or not a library: silence

Every row answers a question with the sound box checked and no sound
server: the feedback window comes and goes on its timer, no message, the
program goes on and quits normally. Exit 77: tools missing (skipped).
"""

import os
import subprocess
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
from world import SLOW, Failure, MapWatch, check, in_world, main_for  # noqa: E402
from soundsink import (AHEAD, KIND, Recorder, pieces, runs, unwhole,  # noqa: E402
                       wave_runs, wave_samples)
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


# --- heard -----------------------------------------------------------------

HEADINGS = "気体,化学式,色,におい,空気と比べた時,水に対する溶け方,集め方,その他の性質"
# Client-area centres: スタート and the hint buttons share one place.
MIDDLE = (388, 200)
RIGHT = (88, 404)   # Command1, 酸素: every gas of the file below is 酸素
WRONG = (688, 404)  # Command6, 塩素
ANSWERS = 40
# Onset after the map, in ms. The program starts the sound at its window's
# first frame, after the map; earlier than that is only the recording's
# clock (within 10 ms) and the sink mixing ahead. What the program cannot
# control is how soon a loaded machine's X server maps the window and the
# sound server mixes the sound in. A sound that waited for the audio stack
# to start (0.6 s) or for the next play falls far outside.
EARLIEST, LATEST = -60, 250
# How much of a sound PipeWire on a busy machine may lose or delay at one
# place, ms: a few of its cycles in a row now and then (6 ms each with the
# program's stream, 12 with the recorder's alone).
MISSED_MS = 24


def oxygen_only(s):
    """A data file whose every gas is 酸素: 酸素 is always right."""
    text = HEADINGS + "\r\n" + ("酸素," + ",".join(f"酸素{c}" for c in range(2, 9)) + "\r\n") * 6
    with open(s.file("zuvkadata.csv"), "wb") as f:
        f.write(text.encode("cp932"))


def answer_right(s, quiz):
    """スタート, the first hint, 酸素: returns how long 正解 was up, in ms,
    from its first look to its going. Not from the click: on two busy cores
    that once came to 2.8 s for a window whose timer is 1.2 s, the rest
    being how late a loaded machine delivers a click and maps a window."""
    s.click(quiz, MIDDLE)
    s.click(quiz, MIDDLE)
    s.click(quiz, RIGHT, settle=0)
    check(s.wait_for(lambda: s.windows("^正解$"), timeout=10, poll=0.005), "no 正解 window")
    seen = time.monotonic()
    check(s.wait_for(lambda: not s.windows("^正解$"), timeout=10, poll=0.005),
          "the 正解 window stays")
    return (time.monotonic() - seen) * 1000


def forty_answers(s, quiz, world, latency_msec="default", look=None):
    """ANSWERS answers in the quiz window, wrong and right in turn, every
    other wrong one's next given as soon as its window has gone, while
    world.sound's sink is recorded (a Recorder of latency_msec); look() is
    called while each window is up. Returns (title, map time) of each
    answer's window and the Recorder."""
    s.focus(quiz)
    # Ahead of the machine's other work as the recorder is, so that
    # neither clock of an onset lags the other.
    maps = MapWatch(world.env, prefix=AHEAD)
    recording = Recorder(world.sound, latency_msec)
    asked = []  # (title, monotonic time of the click)
    try:
        for k in range(ANSWERS):
            wrong = k % 2 == 0
            if wrong:
                s.click(quiz, MIDDLE)  # スタート, then the first hint
                s.click(quiz, MIDDLE)
            else:
                s.click(quiz, MIDDLE, settle=0 if k % 4 == 1 else 0.15)  # the second hint
            title = "残念" if wrong else "正解"
            asked.append((title, time.monotonic()))
            s.click(quiz, WRONG if wrong else RIGHT, settle=0)
            shown = s.wait_for(lambda: s.windows(f"^{title}$"), timeout=10, poll=0.005)
            check(shown, f"answer {k + 1}: no {title} window")
            if look:
                look()
            check(s.wait_for(lambda: not s.windows(f"^{title}$"), timeout=10, poll=0.005),
                  f"answer {k + 1}: the {title} window stays")
            # Every other wrong answer's next one comes at once.
            if k % 4 == 3:
                time.sleep(0.3)
        time.sleep(1.0)  # the last sound's end
    finally:
        maps.close()
        recording.stop()
    mapped = [t for t, _ in maps.maps]
    shown = []
    for k, (title, clicked) in enumerate(asked):
        after = [t for t in mapped if t > clicked]
        check(after, f"answer {k + 1}: no map seen")
        shown.append((title, after[0]))
    return shown, recording


def percentiles(values, form="+.1f"):
    ordered = sorted(values)
    return ", ".join(f"{name} {v:{form}}" for name, v in (
        ("p50", ordered[len(ordered) // 2]), ("p95", ordered[int(len(ordered) * 0.95)]),
        ("min", ordered[0]), ("max", ordered[-1])))


def sound_of(path):
    """The samples of the sound in a WAV file, silence before and after it
    left out."""
    data = wave_samples(path)
    a, b = runs(data)[0]
    return data[a:b]


def described(found):
    """pieces() of a sound, as words."""
    return ", ".join(f"{at} ms: " + ("not the file's" if of is None else f"its {of}-{of + n}")
                     for at, of, n in found)


def judged(shown, recording, length, earliest, latest, audible=False, sources=None,
           missed_ms=None):
    """Each window's sound in the recording: the failures, each answer's
    that was not heard once, whole (within 15 ms of `length[title]`
    seconds; audible: within 25 ms, gaps of silence inside it not counted,
    their edges blurred; missed_ms: all of `sources[title]`, its samples, in
    order but for up to that many ms here and there, which the server lost
    or delayed) and `earliest` to `latest` ms after its window's map;
    a wrong length said with what of the source was heard. Prints the
    figures."""
    sounds = recording.sounds(audible=audible)
    samples = recording.sound_samples()
    onsets, failures, breaks = [], [], 0
    heard = {title: [] for title in length}
    # Each sound belongs to the window mapped nearest before it, give or
    # take the bounds; windows are 0.7 s apart at least.
    for k, (title, mapped) in enumerate(shown):
        begin = mapped + earliest / 1000 - 0.1
        end = shown[k + 1][1] + earliest / 1000 - 0.1 if k + 1 < len(shown) else mapped + 3
        own = [(start, n, i) for i, (start, n) in enumerate(sounds) if begin <= start < end]
        if len(own) != 1:
            failures.append(f"answer {k + 1} ({title}): {len(own)} sounds, at " + ", ".join(
                f"{(start - mapped) * 1000:+.0f} ms for {n * 1000:.0f} ms" for start, n, _ in own))
            continue
        start, n, i = own[0]
        onset = (start - mapped) * 1000
        onsets.append(onset)
        heard[title].append(n * 1000)
        if missed_ms:
            found = pieces(samples[i], sources[title])
            breaks += len(found) - 1
            why = unwhole(found, sources[title], missed_ms)
            if why:
                failures.append(f"answer {k + 1} ({title}): {why} ({described(found)})")
        elif abs(n - length[title]) > (0.025 if audible else 0.015):
            failures.append(f"answer {k + 1} ({title}): {n * 1000:.0f} ms of "
                            f"{length[title] * 1000:.0f}" + (
                                f" ({described(pieces(samples[i], sources[title]))})"
                                if sources else ""))
        if not earliest <= onset <= latest:
            failures.append(f"answer {k + 1} ({title}): onset {onset:+.0f} ms after the map")
    if onsets:
        print(f"  {len(sounds)} sounds heard for {len(shown)} answers; onset after the map "
              f"{percentiles(onsets)} ms; the recording's clock within "
              f"{recording.slack() * 1000:.1f} ms")
    for title, lengths in heard.items():
        if lengths:
            print(f"  {title}: heard {percentiles(lengths, '.0f')} ms of {length[title] * 1000:.0f} ms")
    if missed_ms:
        print(f"  {breaks} breaks inside the sounds, where the server missed a cycle")
    if len(sounds) != len(shown):
        failures.append(f"{len(sounds)} sounds for {len(shown)} answers")
    return failures


def heard(world, program):
    s = Session(world, program)
    oxygen_only(s)
    pipewire = KIND == "pipewire"
    sources, length = {}, {}
    for title, name in (("残念", "hazure.wav"), ("正解", "atari.wav")):
        sources[title] = sound_of(s.file(name))
        length[title] = wave_runs(s.file(name))[0][1]
    copy, main = s.started()
    quiz, _ = s.open_gas_window(main, QUIZ_TITLE, ("Tab", "Return"))
    cycles = []
    shown, recording = forty_answers(
        s, quiz, world, look=lambda: cycles.extend(world.sound.stream_cycles()))
    check(copy.poll() is None, "the program ended")
    s.keys(quiz, "Escape")
    left = world.sound.streams()
    check(not left, f"streams left on the server: {left}")
    if pipewire:
        # PipeWire runs the whole graph in the shortest cycle a stream asks
        # for; at 5 ms a busy machine misses many, for every sound playing.
        check(cycles, "no stream of the program seen while its windows were up")
        check(min(cycles) >= 0.008, "the program's stream asked PipeWire for cycles of "
              f"{min(cycles) * 1000:.1f} ms")
    # Even so, on a busy machine PipeWire misses a cycle now and then, and
    # loses or delays that much of a sound: judged by its samples there.
    failures = judged(shown, recording, length, EARLIEST, LATEST * SLOW,
                      sources=sources, missed_ms=MISSED_MS if pipewire else None)
    check(not failures, "; ".join(failures))
    s.quit(copy, main)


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
            failed.append(f"{name} ({failure.reason.splitlines()[0]})")
    check(not failed, "rows failed: " + "; ".join(failed))


def case_heard(program):
    in_world(heard, program, label="heard", sound="private")


if __name__ == "__main__":
    sys.exit(main_for({"sounds": case_sounds, "heard": case_heard}, usage=__doc__,
                      tools=("Xvfb", "xdotool", "dbus-daemon", "xev", "xprop")))
