#!/usr/bin/env python3
"""Runs a validator on a file and fails on any error or warning it reports,
not only on its exit status: desktop-file-validate exits 0 after warnings.
Hints and informational notes are shown but pass, and so do the warnings
named with --allow (the validator then exits non-zero for them alone).
Usage: validate.py [--allow TAG]... VALIDATOR [ARGS...] FILE"""
import re
import shutil
import subprocess
import sys

args = sys.argv[1:]
allowed = set()
while len(args) >= 2 and args[0] == "--allow":
    allowed.add(args[1])
    args = args[2:]
cmd = args
if len(cmd) < 2:
    sys.exit("usage: validate.py [--allow TAG]... VALIDATOR [ARGS...] FILE")
if shutil.which(cmd[0]) is None:
    sys.exit(f"{cmd[0]} is not installed (desktop-file-utils / appstream)")

run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                     text=True, timeout=60)
print(run.stdout, end="")
# desktop-file-validate: "FILE: error: ..."; appstreamcli: "E: id:line: tag".
bad = [line for line in run.stdout.splitlines()
       if re.search(r": (error|warning): ", line) or re.match(r"[EW]: ", line)]
excused = [line for line in bad
           if line.startswith("W: ") and line.split()[-1] in allowed]
bad = [line for line in bad if line not in excused]
if bad or (run.returncode != 0 and not excused):
    sys.exit(f"{cmd[0]} found problems (exit status {run.returncode})")
