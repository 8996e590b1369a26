#!/usr/bin/env python3
"""clock: how a recording's samples are tied to our clock, from made-up
reads: samples lost while the server was held up, and reads that came late,
must not move any sample's time by more than the reads' own lateness.
pieces: what of a sound a recording holds, for sounds cut, stretched and
damaged in the ways a busy server can.

Usage: soundsink_test.py clock|pieces
"""

import array
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from soundsink import RATE, Recorder, pieces, unwhole  # noqa: E402
from world import check, main_for  # noqa: E402

READ = 2048  # samples a read brings


def recording(gaps, late_reads, seed):
    """A Recorder whose reads came as from a server that heard nothing for
    each (from sample, seconds) in gaps, with reads held up as late_reads
    (every read, seconds) says. Returns it and each sample's true time."""
    shuffle = random.Random(seed)
    gaps = dict(gaps)

    def heard(a):
        return 100.0 + a / RATE + sum(s for at, s in gaps.items() if at <= a)

    rec = Recorder.__new__(Recorder)
    rec.chunks = []
    held = 0.0
    for n in range(READ, 20 * RATE, READ):
        late = shuffle.uniform(0, 0.002) + late_reads.get(n // READ, 0)
        held = max(held, heard(n - 1) + late)  # reads come in order
        rec.chunks.append((held, n))
    return rec, heard


def case_clock(_):
    cases = {
        "steady": ([], {}),
        "samples lost twice": ([(5 * RATE, 0.15), (12 * RATE + 77, 0.3)], {}),
        "a reader held up, then a burst": ([], {k: 0.4 for k in range(100, 104)}),
        "both": ([(3 * RATE, 0.2)], {k: 0.25 for k in range(40, 60, 3)}),
    }
    for name, (gaps, late_reads) in cases.items():
        rec, heard = recording(gaps, late_reads, seed=len(name))
        for a in range(RATE // 10, 19 * RATE, RATE // 7):
            off = (rec.time_of(a) - heard(a)) * 1000
            # A gap in the read that brought a delays every bound on it.
            unknowable = sum(s for at, s in gaps if a < at < a + READ) * 1000
            check(-0.05 <= off <= 2.05 + unknowable,
                  f"{name}: sample {a} placed {off:+.1f} ms from when it was heard")
        check(rec.slack() * 1000 <= 3, f"{name}: slack {rec.slack() * 1000:.1f} ms")
    print(f"PASS: {len(cases)} recordings")


def case_pieces(_):
    # 0.5 s of a falling tone with a quiet stretch in the middle, as the
    # feedback sounds have.
    tone = array.array("h", (
        0 if 9000 <= i < 11000 else int(12000 * math.sin(i * (0.05 + i / 2e6)))
        for i in range(RATE // 2)))
    ms = RATE // 1000

    def silence(n):
        return array.array("h", [0] * (n * ms))

    jitter = random.Random(1)
    cases = {  # name: (what was heard, the pieces it is)
        "whole": (tone, [(0, 0, 500)]),
        "the end cut": (tone[:-65 * ms], [(0, 0, 435)]),
        "the start cut": (tone[40 * ms:], [(0, 40, 460)]),
        "a gap inside": (tone[:300 * ms] + silence(20) + tone[300 * ms:],
                         [(0, 0, 300), (320, 300, 200)]),
        "50 ms dropped": (tone[:300 * ms] + tone[350 * ms:], [(0, 0, 300), (300, 350, 150)]),
        "off by one here and there": (
            array.array("h", (v + jitter.choice((-1, 0, 1)) for v in tone)), [(0, 0, 500)]),
        "the same 100 ms twice": (tone[:200 * ms] + tone[100 * ms:],
                                  [(0, 0, 200), (200, 100, 400)]),
        "noise first": (array.array("h", (jitter.randint(5000, 9000) for _ in range(10 * ms)))
                        + tone, [(0, None, 10), (10, 0, 500)]),
    }
    def near(a, b):  # a piece's edges blur by a sample near a zero crossing
        return a == b or None not in (a, b) and abs(a - b) <= 1

    for name, (heard, want) in cases.items():
        got = pieces(heard, tone)
        check(len(got) == len(want) and all(near(x, y) for g, w in zip(got, want)
                                            for x, y in zip(g, w)), f"{name}: {got}, not {want}")
    # Each row: the pieces, and whether the sound counts as whole when a
    # server may lose or delay 12 ms at a time. The tone is quiet from 204
    # to 249 ms.
    verdicts = {
        "whole": ([(0, 0, 500)], True),
        "one cycle lost inside": ([(0, 0, 300), (312, 312, 188)], True),
        "one cycle of silence added": ([(0, 0, 300), (312, 300, 200)], True),
        "one cycle lost, no silence for it": ([(0, 0, 300), (300, 312, 188)], True),
        "the first cycle lost": ([(0, 11, 489)], True),
        "a cycle lost in the quiet stretch": ([(0, 0, 200), (250, 250, 250)], True),
        "30 ms lost inside": ([(0, 0, 300), (330, 330, 170)], False),
        "30 ms of silence added": ([(0, 0, 300), (330, 300, 200)], False),
        "the end cut by 40 ms": ([(0, 0, 460)], False),
        "the start cut by 30 ms": ([(0, 30, 470)], False),
        "100 ms twice": ([(0, 0, 200), (200, 100, 400)], False),
        "not the file's": ([(0, None, 10), (10, 0, 500)], False),
        "nothing": ([], False),
    }
    for name, (heard, whole) in verdicts.items():
        why = unwhole(heard, tone, 12)
        check((why is None) == whole, f"{name}: {why or 'whole'}")
    print(f"PASS: {len(cases)} sounds, {len(verdicts)} verdicts")


if __name__ == "__main__":
    sys.argv[2:] = sys.argv[2:] or ["-"]
    sys.exit(main_for({"clock": case_clock, "pieces": case_pieces}, tools=()))
