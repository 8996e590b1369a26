#!/usr/bin/env python3
"""A CPU profile of one start of the program on a private Xvfb, with perf
(Debian linux-perf; software clock samples, so it works in virtual machines
without hardware counters). Prints where the process's CPU time went before
the splash's timer and after it: by shared object of the innermost frame,
and the inclusive time of the program's and Qt's functions.

    bench/profile_startup.py PROGRAM [OUT_DIR]
"""

import collections
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "support"))
from world import World  # noqa: E402

FREQUENCY = 10000  # samples per second of CPU time


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = Path(sys.argv[1]).resolve()
    out = Path(sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="zuvka-prof-"))
    out.mkdir(parents=True, exist_ok=True)
    data = out / "perf.data"
    world = World(bus=False)  # no sound server either
    try:
        perf = world.start(["perf", "record", "-q", "-e", "cpu-clock", "-F", str(FREQUENCY),
                            "--call-graph", "dwarf,32768", "-o", str(data), "--", str(program)], cwd=program.parent)
        time.sleep(1.5)  # the splash, the main window and a moment idle
        subprocess.run(["pkill", "-TERM", "-P", str(perf.pid)])
        perf.wait(timeout=30)
    finally:
        world.close()

    script = subprocess.run(["perf", "script", "-i", str(data), "-F", "comm,time,ip,sym,dso"],
                            capture_output=True, text=True).stdout
    # A sample: a line "comm time:", then one line per frame, innermost first.
    samples = []  # (time, [(symbol, shared object), ...] innermost first)
    frame = re.compile(r"^\s+[0-9a-f]+\s+(.*?)\s+\((.*)\)$")
    for line in script.splitlines():
        m = re.match(r"^\S.*?\s([0-9.]+):\s*$", line)
        if m:
            samples.append((float(m.group(1)), []))
            continue
        m = frame.match(line)
        if m and samples:
            samples[-1][1].append((m.group(1), m.group(2).rsplit("/", 1)[-1]))
    samples = [s for s in samples if s[1]]
    if not samples:
        sys.exit("perf recorded nothing")
    # The splash's timer: the first sample inside the host's dispatch of an
    # element's action; nothing else is clicked or timed before it.
    t0 = samples[0][0]
    timer = next((t for t, frames in samples
                  if any(sym.startswith("zuvka::QtHost::activate") for sym, _ in frames)), None)
    if timer is None:
        sys.exit("no sample inside the host's activate(); is the program built with symbols?")
    ms = 1000.0 / FREQUENCY
    print(f"the splash's timer ran {(timer - t0) * 1000:.0f} ms after the first sample")
    for name, part in ((f"start to the splash's timer", [s for s in samples if s[0] < timer]),
                       ("the timer to idle", [s for s in samples if s[0] >= timer])):
        print(f"{name}: {len(part) * ms:.1f} ms of CPU")
        counts = collections.Counter(frames[0][1] for _, frames in part)
        for key, n in counts.most_common(8):
            print(f"    {n * ms:6.1f} ms  {key}")
        # Inclusive time of the program's own functions and Qt's entry points.
        inclusive = collections.Counter()
        for _, frames in part:
            for sym in {sym for sym, dso in frames
                        if dso.startswith(("zuvka", "libQt6")) and "::" in sym}:
                inclusive[sym] += 1
        print("  inclusive:")
        for key, n in inclusive.most_common(14):
            print(f"    {n * ms:6.1f} ms  {key[:110]}")
        print()
    print(f"perf data: {data}")


if __name__ == "__main__":
    main()
