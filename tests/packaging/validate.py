#!/usr/bin/env python3
"""Runs a validator on a file and fails on any error or warning it reports,
not only on its exit status: desktop-file-validate exits 0 after warnings.
Hints and informational notes are shown but pass.
Usage: validate.py VALIDATOR [ARGS...] FILE"""
import re
import shutil
import subprocess
import sys

cmd = sys.argv[1:]
if len(cmd) < 2:
    sys.exit("usage: validate.py VALIDATOR [ARGS...] FILE")
if shutil.which(cmd[0]) is None:
    sys.exit(f"{cmd[0]} is not installed (desktop-file-utils / appstream)")

run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                     text=True, timeout=60)
print(run.stdout, end="")
# desktop-file-validate: "FILE: error: ..."; appstreamcli: "E: id:line: tag".
bad = [line for line in run.stdout.splitlines()
       if re.search(r": (error|warning): ", line) or re.match(r"[EW]: ", line)]
if run.returncode != 0 or bad:
    sys.exit(f"{cmd[0]} found problems (exit status {run.returncode})")
