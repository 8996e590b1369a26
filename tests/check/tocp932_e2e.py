#!/usr/bin/env python3
"""zuvka-check --to-cp932 against what a teacher's disk holds, through the
real command.

Usage: tocp932_e2e.py CASE PATH/TO/zuvka-check

  fulldisk      OUT on a full file system (a tmpfs of 64 KiB, mounted in a
                mount namespace of the test's own): OUT stays as it was,
                nothing else is left, 「ディスクがいっぱいです」, exit 2
  devicenode    OUT a character device (the kernel's full device, made with
                mknod in the test's folder): refused before anything is
                written, the node still there
  fifo          OUT a FIFO: refused at once, still a FIFO
  bindmount     OUT the same file as IN through a bind mount: refused, IN
                intact
  folder        OUT a folder: 「フォルダーです」
  readonly      OUT read-only: refused, unchanged
  missingfolder OUT in a folder that does not exist: refused, in Japanese
  samefile      OUT = IN through ./, an absolute path, ../, a symlink either
                side and a hard link: refused, IN intact
  replaces      an existing OUT is replaced with the CP932 text byte for
                byte, its mode kept, nothing else left beside it

Every refusal leaves the folders exactly as they were and exits 2. Exit 77:
what the case needs (mount namespaces, mknod) is not allowed here; CTest
reports it as skipped, with the reason.
"""

import contextlib
import os
import re
import stat
import subprocess
import sys
import tempfile

SKIP = 77
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
UTF8 = open(os.path.join(SOURCE, "assets", "zuvkadata.utf8.csv"), "rb").read()
CP932 = UTF8.decode("utf-8").encode("cp932")
OLD = b"old,contents\r\n"  # what an existing OUT holds before
# Names a Japanese message may hold: paths are in 「」.
WORDS = {"Shift_JIS", "JIS", "Shift", "CP932", "UTF", "BOM", "USB", "zuvka", "check", "cp932"}


class Failure(Exception):
    pass


class Skip(Exception):
    pass


def check(ok, what):
    if not ok:
        raise Failure(what)


def run(program, *args):
    done = subprocess.run([program, "--to-cp932", *args], capture_output=True, timeout=30)
    return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(
        errors="replace")


def snapshot(*folders):
    """Every entry under the folders: its type and, for files, its bytes."""
    seen = {}
    for folder in folders:
        for root, dirs, files in os.walk(folder):
            for name in sorted(dirs + files):
                path = os.path.join(root, name)
                info = os.lstat(path)
                content = None
                if stat.S_ISREG(info.st_mode):
                    content = open(path, "rb").read()
                seen[path] = (stat.S_IFMT(info.st_mode), stat.S_IMODE(info.st_mode), content)
    return seen


def refused(program, args, folders, message, what):
    """The command refuses, says `message`, and nothing changes."""
    before = snapshot(*folders)
    code, out, err = run(program, *args)
    shown = f"{what}: exit {code}\nstdout: {out}\nstderr: {err}"
    check(code == 2, shown)
    check(message in err, f"{shown}\n(expected 「{message}」)")
    english = set(re.findall(r"[A-Za-z]{3,}", re.sub(r"「[^」]*」", "", err))) - WORDS
    check(not english, f"{shown}\n(English in the message: {sorted(english)})")
    after = snapshot(*folders)
    check(after == before, f"{shown}\nchanged: "
          f"{sorted(set(after.items()) ^ set(before.items()))}")
    print(f"  {what}: refused, exit 2, 「{message}」, nothing changed")


def write(path, data, mode=0o644):
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, mode)


def in_namespace(inner):
    """Runs this script's `inner` case in a mount namespace of its own."""
    unshare = ["unshare", "-m", "--propagation", "private"]
    if os.geteuid() != 0:
        unshare.insert(1, "-r")
    probe = subprocess.run(unshare + ["true"], capture_output=True, text=True)
    if probe.returncode != 0:
        raise Skip(f"no mount namespace here ({probe.stderr.strip()})")
    done = subprocess.run(unshare + [sys.executable, os.path.abspath(__file__), inner,
                                     *sys.argv[2:]])
    if done.returncode == SKIP:
        raise Skip("mounting is not allowed in a mount namespace here")
    check(done.returncode == 0, f"{inner} failed in its namespace")


@contextlib.contextmanager
def mounted(*args):
    """Mounts (the last argument is the mount point) for the block's time."""
    done = subprocess.run(["mount", *args], capture_output=True, text=True)
    if done.returncode != 0:
        print(f"mount {' '.join(args)}: {done.stderr.strip()}")
        sys.exit(SKIP)
    try:
        yield
    finally:
        subprocess.run(["umount", args[-1]], check=True)


def fulldisk(program):
    in_namespace("fulldisk-inner")


def fulldisk_inner(program):
    with tempfile.TemporaryDirectory() as d:
        source = os.path.join(d, "in.csv")
        write(source, UTF8)  # within the write buffer: only the flush can fail
        stick = os.path.join(d, "stick")
        os.mkdir(stick)
        with mounted("-t", "tmpfs", "-o", "size=64k", "tmpfs", stick):
            out = os.path.join(stick, "zuvkadata.csv")
            write(out, CP932)
            try:
                with open(os.path.join(stick, "filler"), "wb") as f:
                    while True:
                        f.write(b"\0" * 4096)
                        f.flush()
            except OSError:
                pass
            refused(program, [source, out], [stick], "ディスクがいっぱいです",
                    "OUT on a full disk")


def devicenode(program):
    with tempfile.TemporaryDirectory() as d:
        source = os.path.join(d, "in.csv")
        write(source, UTF8)
        device = os.path.join(d, "full")
        try:
            os.mknod(device, 0o666 | stat.S_IFCHR, os.makedev(1, 7))
        except PermissionError as e:
            raise Skip(f"cannot make a device node here ({e})")
        refused(program, [source, device], [d], "デバイス", "OUT a device node")
        check(stat.S_ISCHR(os.lstat(device).st_mode), "the device node is gone")


def fifo(program):
    with tempfile.TemporaryDirectory() as d:
        source = os.path.join(d, "in.csv")
        write(source, UTF8)
        pipe = os.path.join(d, "pipe.csv")
        os.mkfifo(pipe)
        refused(program, [source, pipe], [d], "名前付きパイプ", "OUT a FIFO")


def bindmount(program):
    in_namespace("bindmount-inner")


def bindmount_inner(program):
    with tempfile.TemporaryDirectory() as d:
        real, other = os.path.join(d, "real"), os.path.join(d, "other")
        os.mkdir(real)
        os.mkdir(other)
        write(os.path.join(real, "zuvkadata.csv"), UTF8)
        with mounted("--bind", real, other):
            refused(program, [os.path.join(real, "zuvkadata.csv"),
                              os.path.join(other, "zuvkadata.csv")],
                    [real], "上書きしません", "OUT = IN through a bind mount")


def folder(program):
    with tempfile.TemporaryDirectory() as d:
        source = os.path.join(d, "in.csv")
        write(source, UTF8)
        os.mkdir(os.path.join(d, "outdir"))
        refused(program, [source, os.path.join(d, "outdir")], [d], "フォルダーです",
                "OUT a folder")


def readonly(program):
    with tempfile.TemporaryDirectory() as d:
        source = os.path.join(d, "in.csv")
        write(source, UTF8)
        out = os.path.join(d, "zuvkadata.csv")
        write(out, OLD, 0o444)
        refused(program, [source, out], [d], "読み取り専用", "OUT read-only")


def missingfolder(program):
    with tempfile.TemporaryDirectory() as d:
        source = os.path.join(d, "in.csv")
        write(source, UTF8)
        refused(program, [source, os.path.join(d, "nofolder", "zuvkadata.csv")], [d],
                "フォルダー「", "OUT in a missing folder")


def samefile(program):
    with tempfile.TemporaryDirectory() as d:
        sub = os.path.join(d, "sub")
        os.mkdir(sub)
        source = os.path.join(sub, "in.csv")
        write(source, UTF8)
        os.symlink(source, os.path.join(sub, "link.csv"))
        os.link(source, os.path.join(sub, "hard.csv"))
        cwd = os.getcwd()
        os.chdir(sub)
        try:
            for what, a, b in (
                    ("./", "in.csv", "./in.csv"),
                    ("absolute", "in.csv", source),
                    ("../", "in.csv", "../sub/in.csv"),
                    ("symlink as OUT", "in.csv", "link.csv"),
                    ("symlink as IN", "link.csv", "in.csv"),
                    ("hard link", "in.csv", "hard.csv")):
                refused(program, [a, b], [d], "上書きしません", f"OUT = IN, {what}")
        finally:
            os.chdir(cwd)


def replaces(program):
    with tempfile.TemporaryDirectory() as d:
        source = os.path.join(d, "in.csv")
        write(source, b"\xEF\xBB\xBF" + UTF8)
        out = os.path.join(d, "zuvkadata.csv")
        write(out, OLD, 0o640)
        code, stdout, err = run(program, source, out)
        check(code == 0, f"exit {code}\n{stdout}{err}")
        check(open(out, "rb").read() == CP932, "OUT is not the CP932 text byte for byte")
        check(stat.S_IMODE(os.stat(out).st_mode) == 0o640, "OUT's mode was not kept")
        check(sorted(os.listdir(d)) == ["in.csv", "zuvkadata.csv"],
              f"left beside it: {os.listdir(d)}")
        print("  an existing OUT replaced byte for byte, its mode kept, nothing left")


CASES = {f.__name__: f for f in (fulldisk, devicenode, fifo, bindmount, folder, readonly,
                                 missingfolder, samefile, replaces)}
INNER = {"fulldisk-inner": fulldisk_inner, "bindmount-inner": bindmount_inner}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in {**CASES, **INNER}:
        print(__doc__, file=sys.stderr)
        return 2
    case = {**CASES, **INNER}[sys.argv[1]]
    try:
        case(os.path.abspath(sys.argv[2]))
    except Skip as e:
        print(f"SKIP: {e}")
        return SKIP
    except Failure as e:
        print(f"FAIL: {e}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
