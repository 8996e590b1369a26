#!/usr/bin/env python3
"""What world.py promises every end-to-end test: a tool that outlives its
time-out fails the case by the tool's name, with what the programs said,
in place of a traceback.

Usage: world_test.py timeout
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from world import Failure, check, in_world, main_for  # noqa: E402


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
        return
    raise Failure("a tool's time-out went unreported")


if __name__ == "__main__":
    sys.argv[2:] = sys.argv[2:] or ["-"]
    sys.exit(main_for({"timeout": case_timeout}, tools=("Xvfb", "dbus-daemon")))
