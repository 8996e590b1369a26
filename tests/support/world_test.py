#!/usr/bin/env python3
"""What world.py promises every end-to-end test: a tool that outlives its
time-out fails the case by the tool's name, with what the programs said
and the reason again below it, in place of a traceback; a window that
stays up is seen at every look while others come and go; and a process's
wait for a CPU, which a server that does not start is reported with, is
read right.

Usage: world_test.py timeout|churn|queued
"""

import contextlib
import io
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from world import Failure, _schedstat, check, in_world, main_for, print_failure  # noqa: E402


def case_timeout(_):
    def work(w):
        w.start(["sh", "-c", "echo the program said this; sleep 30"], name="zuvka")
        w.wait_for(lambda: "said this" in w.output(), timeout=10)
        subprocess.run(["sleep", "30"], timeout=0.2)
    try:
        in_world(work)
    except Failure as failure:
        said = str(failure)
        check("sleep 30 did not finish within 0.2 s" in said, f"not named: {said}")
        check("the program said this" in said, f"without the output: {said}")
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            print_failure(failure)
        last = printed.getvalue().splitlines()[-1]
        check(last == "FAIL: sleep 30 did not finish within 0.2 s",
              f"the printed failure does not end with its reason: {last!r}")
        return
    raise Failure("a tool's time-out went unreported")


def case_churn(_):
    """Looks for a window that stays, while others are made and destroyed
    (xdotool's search ended with BadWindow at about 1 look in 100)."""
    looks = 600

    def work(w):
        w.start(["xmessage", "-title", "KEEPME", "keep"], name="xmessage", program=False)
        check(w.wait_for(lambda: w.windows("^KEEPME$"), timeout=10), "the window did not show")
        stop = threading.Event()

        def churn():
            while not stop.is_set():
                p = subprocess.Popen(["xmessage", "-title", "churn", "x"], env=w.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(0.02)
                p.kill()
                p.wait()

        threads = [threading.Thread(target=churn, daemon=True) for _ in range(3)]
        for thread in threads:
            thread.start()
        try:
            missed = sum(not w.windows("^KEEPME$") for _ in range(looks))
        finally:
            stop.set()
            for thread in threads:
                thread.join()
        check(missed == 0, f"{missed} of {looks} looks missed the window that stayed")
    in_world(work, bus=False)


def case_queued(_):
    """A process behind a busy one on the same CPU, at the lowest priority:
    it runs a little and waits the most."""
    cpu = min(os.sched_getaffinity(0))
    pin = f"import os; os.sched_setaffinity(0, {{{cpu}}}); "
    busy = subprocess.Popen([sys.executable, "-c", pin + "\nwhile True: pass"])
    starved = None
    try:
        # Each starts in its own time on a busy machine; the starved one
        # only once the busy one spins.
        end = time.monotonic() + 30  # within its time-out, to say its figures
        while _schedstat(busy.pid)[0] < 0.2 and time.monotonic() < end:
            time.sleep(0.05)
        starved = subprocess.Popen([sys.executable, "-c", pin + "os.nice(19)\nwhile True: pass"])
        while _schedstat(starved.pid)[1] < 1 and time.monotonic() < end:
            time.sleep(0.05)
        used, waited = _schedstat(starved.pid)
    finally:
        for p in (busy, starved):
            if p:
                p.kill()
                p.wait()
    check(waited >= 1 and waited > 3 * used, f"waited {waited:.2f} s, ran {used:.2f} s")
    check(_schedstat(starved.pid) == (0, 0), "a process that is gone ran and waited")


if __name__ == "__main__":
    sys.argv[2:] = sys.argv[2:] or ["-"]
    sys.exit(main_for({"timeout": case_timeout, "churn": case_churn,
                       "queued": case_queued},
                      tools=("Xvfb", "dbus-daemon")))
