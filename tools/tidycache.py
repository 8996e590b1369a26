#!/usr/bin/env python3
"""Which sources clang-tidy must read again: those whose check, from this
tree or any earlier one, is not in CACHE. A source's key is what clang-tidy
sees of it: its preprocessed text (every header it includes, the project's
and Qt's), its compile flags and the clang-tidy version and checks, with
the tree's own path taken out so that clones elsewhere share it.

  tidycache.py todo CACHE COMPILE_COMMANDS KEYS FILE...   prints the files to check
  tidycache.py clean CACHE KEYS                           all of them were clean
"""

import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys


def key(entry, root, common):
    argv = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    # The object file and the mode go; the rest decides what the file means.
    kept, skip = [], False
    for a in argv:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a != "-c":
            kept.append(a)
    text = subprocess.run(kept + ["-E", "-P"], cwd=entry["directory"], check=True,
                          capture_output=True).stdout
    h = hashlib.sha256(common)
    for part in (" ".join(kept[1:]).encode(), text):
        h.update(part.replace(root.encode(), b"@TREE@"))
        h.update(b"\0")
    return h.hexdigest()


def todo(cache, commands, keys_file, files):
    root = os.getcwd()
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout
    with open(".clang-tidy", "rb") as f:
        common = version + b"\0" + f.read() + b"\0"
    with open(commands) as f:
        entries = {os.path.realpath(e["file"]): e for e in json.load(f)}
    wanted = [entries[os.path.realpath(f)] for f in files]
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        keys = list(pool.map(lambda e: key(e, root, common), wanted))
    with open(keys_file, "w") as out:
        for f, k in zip(files, keys):
            out.write(f"{k} {f}\n")
            try:
                os.utime(os.path.join(cache, k))  # kept while it is in use
            except FileNotFoundError:
                print(f)


def clean(cache, keys_file):
    os.makedirs(cache, exist_ok=True)
    with open(keys_file) as f:
        for line in f:
            with open(os.path.join(cache, line.split()[0]), "w"):
                pass


if __name__ == "__main__":
    if len(sys.argv) >= 5 and sys.argv[1] == "todo":
        todo(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
    elif len(sys.argv) == 4 and sys.argv[1] == "clean":
        clean(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
