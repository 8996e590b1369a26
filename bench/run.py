#!/usr/bin/env python3
"""Builds the benchmarks, runs them and prints one table of figures beside
their targets, all measured in this run.

    bench/run.py [BUILD_DIR] [--runs N] [--clicks N] [--repetitions N] [--shots DIR]

BUILD_DIR defaults to build/bench in the source tree and is configured if it
has never been. The start-up and click benchmarks run under Xvfb servers of
their own. A missed target is reported, not failed: the exit status is 0
whenever the figures could be measured, and non-zero only when something
could not be built or run.
"""

import argparse
import json
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(SOURCE / "tests" / "support"))
from soundsink import Recorder, SoundServer, SoundServerError, tools_missing  # noqa: E402
TARGETS = ["zuvka", "zuvka_minimal", "zuvka_assets", "zuvka_bench_startup",
           "zuvka_bench_readdata", "zuvka_bench_check", "zuvka_bench_clicks",
           "zuvka_bench_pixmapcache"]


class CannotRun(Exception):
    pass


def build(build_dir):
    if not (build_dir / "CMakeCache.txt").exists():
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        run(["cmake", "-S", str(SOURCE), "-B", str(build_dir), *generator,
             "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], "configuring")
    run(["cmake", "--build", str(build_dir), "--target", *TARGETS], "building")


def run(command, what, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
        raise CannotRun(f"{what} failed: {' '.join(command)}")
    return result.stdout


# Reading the data file: Google Benchmark's own repetitions, in microseconds.
def readdata(build_dir, repetitions):
    out = run([str(build_dir / "bench" / "zuvka_bench_readdata"),
               "--benchmark_filter=sevenRecords|28Records|100MB",
               f"--benchmark_repetitions={repetitions}", "--benchmark_format=json",
               # Repetitions of the three in random turns, so that a change in
               # the machine's load does not fall on one of them alone.
               "--benchmark_enable_random_interleaving=true"],
              "zuvka_bench_readdata")
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration" and not b.get("error_occurred"):
            name = b["run_name"].removeprefix("BM_readdata_")
            times.setdefault(name, []).append(b["real_time"] * scale[b["time_unit"]])
    return {name: (statistics.median(v), statistics.stdev(v) if len(v) > 1 else 0.0)
            for name, v in times.items()}


# zuvka-check, report included: Google Benchmark's repetitions, in milliseconds.
def datacheck(build_dir, repetitions):
    out = run([str(build_dir / "bench" / "zuvka_bench_check"),
               f"--benchmark_repetitions={repetitions}", "--benchmark_format=json",
               "--benchmark_enable_random_interleaving=true"], "zuvka_bench_check")
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration" and not b.get("error_occurred"):
            name = b["run_name"].removeprefix("BM_check_")
            times.setdefault(name, []).append(b["real_time"] * scale[b["time_unit"]])
    return {name: (statistics.median(v), statistics.stdev(v) if len(v) > 1 else 0.0)
            for name, v in times.items()}


# Start-up and memory: the lines zuvka_bench_startup prints, medians over runs.
def startup(build_dir, runs):
    out = run([str(build_dir / "bench" / "zuvka_bench_startup"),
               str(build_dir / "bin" / "zuvka"), str(build_dir / "bench" / "zuvka_minimal"),
               str(runs)], "zuvka_bench_startup")
    figures = {}
    for line in out.splitlines():
        m = re.match(r"(\S+)\s+first frame of (.+?)\s+median\s+(-?[\d.]+) ms\s+min\s+(-?[\d.]+) ms"
                     r"\s+\((\d+) runs\)", line)
        if m and int(m.group(5)) > 0:
            figures[(m.group(1), m.group(2))] = (float(m.group(3)), float(m.group(4)),
                                                 int(m.group(5)))
        m = re.match(r"(\S+)\s+peak memory \(VmHWM\), idle\s+median\s+(-?[\d.]+) MiB", line)
        if m and float(m.group(2)) > 0:
            figures[(m.group(1), "memory")] = float(m.group(2))
        m = re.match(r"(\S+)\s+shared objects mapped at idle\s+(\d+), for sound (\d+)", line)
        if m and int(m.group(2)) > 0:
            figures[(m.group(1), "mapped")] = (int(m.group(2)), int(m.group(3)))
    return figures, out


def xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        raise CannotRun("Xvfb did not start")
    return server, ":" + number


# Click to frame and the feedback windows: "name p50=… p95=… …" lines. The
# feedback sounds go to a private PulseAudio server whose null sink is
# recorded; each window's first frame comes as a "feedback.frame SECONDS"
# line on the same clock.
def clicks(build_dir, count, shots):
    server, display = xvfb()
    sound = recording = None
    try:
        with tempfile.TemporaryDirectory(prefix="zuvka-bench-") as runtime:
            os.chmod(runtime, 0o700)
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                       XDG_RUNTIME_DIR=runtime, PULSE_SERVER="unix:/nonexistent/zuvka-bench")
            env.pop("QT_SCALE_FACTOR", None)
            if not tools_missing():
                try:
                    sound = SoundServer(os.path.join(runtime, "sound"))
                    env["PULSE_SERVER"] = sound.address
                    recording = Recorder(sound)
                except SoundServerError as e:
                    print(f"bench/run.py: no sound server, sounds not measured: {e}",
                          file=sys.stderr)
            bindir = build_dir / "bin"
            command = [str(build_dir / "bench" / "zuvka_bench_clicks"),
                       str(bindir / "zuvkadata.csv"), str(count)]
            if shots:
                Path(shots).mkdir(parents=True, exist_ok=True)
                command.append(str(Path(shots).resolve()))
            out = run(command, "zuvka_bench_clicks", env=env, cwd=bindir)
            if recording:
                recording.stop()
    finally:
        if sound:
            sound.close()
        server.terminate()
        server.wait()
    figures = {}
    frames = []
    for line in out.splitlines():
        name, *pairs = line.split()
        values = dict(p.split("=", 1) for p in pairs if "=" in p)
        if "p50" in values:
            figures[name] = {k: float(v) for k, v in values.items()}
        if name == "feedback.frame" and pairs:
            frames.append(float(pairs[0]))
    if recording and frames:
        figures["feedback.sound"] = onsets(frames, recording)
    return figures, out


def onsets(frames, recording):
    """Each window's sound onset after its first frame, in ms, from the
    sounds that start between 0.3 s before it and the next window (the
    windows the benchmark closes at once come after the timed ones)."""
    sounds = recording.sounds()
    found = []
    for k, frame in enumerate(frames):
        end = frames[k + 1] - 0.3 if k + 1 < len(frames) else frame + 1.0
        own = [start for start, _ in sounds if frame - 0.3 <= start < end]
        if len(own) == 1:
            found.append((own[0] - frame) * 1000)
    found.sort()
    pick = lambda q: found[min(len(found) - 1, int(q * len(found)))] if found else float("nan")
    return {"n": len(frames), "heard": len(found), "sounds": len(sounds), "p50": pick(0.5),
            "p95": pick(0.95), "max": found[-1] if found else float("nan"),
            "min": found[0] if found else float("nan"), "slack": recording.slack() * 1000}


# The style's pixmap cache over window openings: "growth ... N MiB".
def pixmapcache(build_dir, openings):
    bindir = build_dir / "bin"
    out = run([str(build_dir / "bench" / "zuvka_bench_pixmapcache"), str(bindir / "zuvkadata.csv"),
               str(openings)], "zuvka_bench_pixmapcache", cwd=bindir)
    m = re.search(r"growth from opening 10 to (\d+): (-?\d+) MiB", out)
    used = re.findall(r"openings=\d+ used=(\d+) MiB", out)
    return (int(m.group(2)), int(used[-1]) if used else None) if m else None


class Table:
    def __init__(self):
        self.rows = []
        self.missing = False

    def add(self, figure, measured, anchor, within, miss=""):
        if measured is None:
            self.missing = True
            self.rows.append((figure, "not measured", anchor, "?"))
            return
        self.rows.append((figure, measured, anchor, "yes" if within else f"NO ({miss})"))

    def print(self):
        head = ("figure", "measured", "anchor", "within?")
        widths = [max(len(r[i]) for r in [head, *self.rows]) for i in range(4)]
        line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
        print(line(head))
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
        for r in self.rows:
            print(line(r))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir", nargs="?", default=str(SOURCE / "build" / "bench"))
    parser.add_argument("--runs", type=int, default=11, help="program starts per program")
    parser.add_argument("--clicks", type=int, default=200, help="timed clicks per window")
    parser.add_argument("--repetitions", type=int, default=10, help="of each reader benchmark")
    parser.add_argument("--shots", help="save the screen after the clicks here")
    args = parser.parse_args()
    build_dir = Path(args.build_dir).resolve()

    try:
        build(build_dir)
        read = readdata(build_dir, args.repetitions)
        checked = datacheck(build_dir, args.repetitions)
        start, start_out = startup(build_dir, args.runs)
        click, click_out = clicks(build_dir, args.clicks, args.shots)
        cache = pixmapcache(build_dir, 1000)
    except CannotRun as e:
        print(f"bench/run.py: {e}", file=sys.stderr)
        return 2

    t = Table()
    minimal = start.get(("zuvka_minimal", "its window"))
    # Each against the minimal program's median of the same run; the
    # stretch goal, where there is one, is shown beside the target.
    for label, key, extra, factor, stretch in (
            ("start to the splash's first frame", "the splash", 0, 1.1, None),
            ("start to the main window's first frame", "main window", 500, 1.1, 1.02)):
        got = start.get(("zuvka", key))
        if got is None or minimal is None:
            t.add(label, None, "", False)
            continue
        limit = extra + factor * minimal[0]
        rule = f"{extra} + {factor} x" if extra else f"{factor} x"
        anchor = f"<= {limit:.1f} ms ({rule} minimal {minimal[0]:.1f})"
        if stretch:
            goal = extra + stretch * minimal[0]
            anchor += f"; stretch {goal:.1f} ({stretch} x): {'met' if got[0] <= goal else 'not met'}"
        t.add(f"{label} (median of {got[2]})", f"{got[0]:.1f} ms ({(got[0] - extra) / minimal[0]:.2f} x)",
              anchor, got[0] <= limit, f"+{got[0] - limit:.1f} ms")
    mem, mem_min = start.get(("zuvka", "memory")), start.get(("zuvka_minimal", "memory"))
    if mem is None or mem_min is None:
        t.add("peak memory, main window idle", None, "", False)
    else:
        limit, goal = 1.2 * mem_min, 1.1 * mem_min
        t.add("peak memory (VmHWM), main window idle", f"{mem:.1f} MiB ({mem / mem_min:.2f} x)",
              f"<= {limit:.1f} MiB (1.2 x minimal {mem_min:.1f}); stretch {goal:.1f} (1.1 x): "
              f"{'met' if mem <= goal else 'not met'}", mem <= limit,
              f"+{mem - limit:.1f} MiB")

    libs, libs_min = start.get(("zuvka", "mapped")), start.get(("zuvka_minimal", "mapped"))
    if libs is None or libs_min is None:
        t.add("sound libraries mapped, main window idle", None, "none", False)
    else:
        t.add("sound libraries mapped, main window idle",
              f"{libs[1]} (of {libs[0]} shared objects; minimal {libs_min[0]})", "none",
              libs[1] == 0, f"{libs[1]} mapped")

    for label, key in (("practice gas button: click to frame", "practice.click"),
                       ("quiz start (Command10): click to frame", "quiz.start")):
        f = click.get(key)
        if f is None or f["missed"] > 0:
            t.add(label, None, "p99 <= 12 ms", False)
            continue
        t.add(f"{label}, p50 / p99 of {f['n']:.0f}", f"{f['p50']:.2f} / {f['p99']:.2f} ms",
              "p99 <= 12 ms", f["p99"] <= 12, f"+{f['p99'] - 12:.2f} ms")

    seven = read.get("sevenRecords")
    if seven is None:
        t.add("read the data file, 7 records", None, "<= 50 us", False)
    else:
        t.add(f"read the data file, 7 records (median of {args.repetitions})",
              f"{seven[0]:.1f} us (sd {seven[1]:.1f})", "<= 50 us", seven[0] <= 50,
              f"+{seven[0] - 50:.1f} us")
    # Every 100 MB file, well-formed or not, costs no more than its first
    # 1 MiB and one 64 KiB field.
    for name in sorted(n for n in read if n.startswith("100MB")):
        median, sd = read[name]
        kind = name.removeprefix("100MB").lstrip("_") or "well-formed"
        t.add(f"read a 100 MB data file, {kind} (median of {args.repetitions})",
              f"{median / 1000:.3f} ms (sd {sd / 1000:.3f})", "<= 5 ms", median <= 5000,
              f"+{median / 1000 - 5:.3f} ms")
    if not any(n.startswith("100MB") for n in read):
        t.add("read a 100 MB data file", None, "<= 5 ms", False)

    # The teachers' check reads what the program reads: the first 1 MiB.
    for name in ("shipped", *sorted(n for n in checked if n.startswith("100MB"))):
        label = ("zuvka-check, the shipped data file" if name == "shipped" else
                 f"zuvka-check, a 100 MB file, {name.removeprefix('100MB').lstrip('_') or 'well-formed'}")
        if name not in checked:
            t.add(label, None, "<= 50 ms", False)
            continue
        median, sd = checked[name]
        t.add(f"{label} (median of {args.repetitions})", f"{median:.2f} ms (sd {sd:.2f})",
              "<= 50 ms", median <= 50, f"+{median - 50:.2f} ms")

    if cache is None:
        t.add("style's pixmap cache, 1,000 window openings", None, "flat", False)
    else:
        t.add("style's pixmap cache, growth over 1,000 window openings",
              f"{cache[0]} MiB (at {cache[1]} MiB)", "flat: 0 MiB (whole MiB)", cache[0] <= 0,
              f"+{cache[0]} MiB")

    for name, target in (("atari", 1200), ("hazure", 700)):
        f = click.get(f"{name}.open")
        label = f"{name} on screen, p50 / p95 / max"
        if f is None or f["n"] == 0:
            t.add(label, None, f"p95 in {target} +- 20 ms", False)
            continue
        t.add(f"{label} of {f['n']:.0f}", f"{f['p50']:.1f} / {f['p95']:.1f} / {f['max']:.1f} ms",
              f"p95 in {target} +- 20 ms", abs(f["p95"] - target) <= 20,
              f"{f['p95'] - target:+.1f} ms")

    f = click.get("feedback.sound")
    label = "feedback sound onset after the window's first frame, p50 / p95 / max"
    if f is None or f["heard"] == 0:
        t.add(label, None, "within 30 ms", False)
    else:
        worst = max(abs(f["min"]), abs(f["max"]))
        t.add(f"{label} of {f['heard']:.0f} heard of {f['n']:.0f}",
              f"{f['p50']:+.1f} / {f['p95']:+.1f} / {f['max']:+.1f} ms",
              "all heard, within 30 ms", f["heard"] == f["n"] and worst <= 30,
              f"{f['n'] - f['heard']:.0f} lost, worst {worst:.1f} ms")

    t.print()
    print()
    print("Details:")
    if minimal:
        print(f"  zuvka_minimal first frame: median {minimal[0]:.1f} ms, min {minimal[1]:.1f} ms")
    for key in ("the splash", "main window"):
        if ("zuvka", key) in start:
            print(f"  zuvka first frame of {key}: min {start[('zuvka', key)][1]:.1f} ms")
    if "28Records" in read:
        r = read["28Records"]
        print(f"  read of a small file with the same first 22 records as the 100 MB one: "
              f"{r[0]:.1f} us (sd {r[1]:.1f})")
    shown, first = click.get("feedback.shown"), click.get("feedback.first")
    if shown and first:
        print(f"  answer to the feedback window's first frame, with sound on: p50 "
              f"{shown['p50']:.1f} / max {shown['max']:.1f} ms of {shown['n']:.0f}; the first, "
              f"which loads the sound module: {first['p50']:.1f} ms")
    if f:
        print(f"  feedback sounds: {f['sounds']:.0f} found in the recording for {f['n']:.0f} "
              f"windows; earliest onset {f['min']:+.1f} ms; the recording's clock within "
              f"{f['slack']:.1f} ms (a null sink mixes up to its latency ahead)")
    for key in ("practice.click", "quiz.start"):
        parts = [(p, click.get(f"{key}.{p}")) for p in ("handler", "wait", "paint")]
        if all(v for _, v in parts):
            print(f"  {key}: " + ", ".join(f"{p} p50 {v['p50']:.2f} / p99 {v['p99']:.2f} ms"
                                           for p, v in parts)
                  + f", max {click[key]['max']:.2f} ms")
    return 2 if t.missing else 0


if __name__ == "__main__":
    sys.exit(main())
