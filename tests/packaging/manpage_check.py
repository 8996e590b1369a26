#!/usr/bin/env python3
"""A manual page as man shows it at 80 columns: no line wider, no troff
warning, and no space that the source's line ends put between two Japanese
characters.

Usage: manpage_check.py PAGE
Exit 77: man is not installed.
"""

import os
import re
import shutil
import subprocess
import sys
import unicodedata


def wide(c):
    return unicodedata.east_asian_width(c) in "WF"


def main():
    if not shutil.which("man"):
        print("SKIP: man is not installed")
        return 77
    source = open(sys.argv[1], encoding="utf-8").read()
    env = dict(os.environ, LANG="C.UTF-8", MANWIDTH="80", MAN_KEEP_FORMATTING="")
    done = subprocess.run(["man", "--warnings", "-l", sys.argv[1]], capture_output=True,
                          text=True, env=env)
    faults = [line for line in done.stderr.splitlines() if "warning" in line]
    for n, line in enumerate(done.stdout.splitlines(), 1):
        columns = sum(2 if wide(c) else 1 for c in line)
        if columns > 80:
            faults.append(f"line {n} is {columns} columns wide: {line}")
        for i in range(1, len(line) - 1):
            if line[i] != " " or not wide(line[i - 1]) or not wide(line[i + 1]):
                continue
            before = re.search(r"\S*$", line[:i]).group()
            after = re.match(r"\S*", line[i + 1:]).group()
            # A space the source asks for ("\0") between two words is meant.
            if before + "\\0" + after not in source:
                faults.append(f"line {n}, a space between {before} and {after}: {line}")
    if done.returncode != 0:
        faults.append(f"man exited {done.returncode}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
