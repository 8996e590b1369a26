#!/usr/bin/env python3
"""Installs the build into scratch trees and checks what lands where.

1. DESTDIR install with the configured prefix: the program's own directory
   (executable, data, sounds, help), the launcher, the desktop entry, the
   AppStream metainfo and the icons.
2. DESTDIR install with another prefix given at install time: the launcher and
   the desktop entry must name that prefix, as they do when cpack installs
   under /usr from a build configured for /usr/local.
3. A real install under a prefix with a space and a quote in it, the
   executable swapped for a stub: the launcher, started from elsewhere, must
   run ./zuvka in the program's directory and pass its arguments on.
"""
import argparse
import os
import stat
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print(f"FAIL: {what}")


def install(args, destdir=None, prefix=None):
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir is not None:
        env["DESTDIR"] = str(destdir)
    cmd = [args.cmake, "--install", args.build]
    if prefix is not None:
        cmd += ["--prefix", str(prefix)]
    run = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, timeout=120)
    if run.returncode != 0:
        print(run.stdout)
        sys.exit(f"cmake --install failed (exit status {run.returncode})")


def app_dir(prefix, appdir):
    return Path(appdir) if os.path.isabs(appdir) else Path(prefix) / appdir


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    values = {}
    group = None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("["):
            group = line.strip("[]")
        elif "=" in line and group == "Desktop Entry":
            key, value = line.split("=", 1)
            values[key] = value
    return values


def is_executable(path):
    mode = path.stat().st_mode
    return stat.S_ISREG(mode) and mode & 0o111 == 0o111


def check_tree(args, root, prefix):
    """root: the DESTDIR; prefix: the install prefix inside it."""
    base = root / Path(prefix).relative_to("/")
    appdir = app_dir(prefix, args.appdir)
    own = root / appdir.relative_to("/")

    if args.expect_program:
        exe = own / "zuvka"
        check(exe.is_file() and is_executable(exe), f"{exe} is an executable")
        if exe.is_file():
            check(exe.read_bytes()[:4] == b"\x7fELF", f"{exe} is an ELF binary, not a script")
        # Sound comes from a module that the program loads from its own directory.
        module = own / "libzuvka_sound.so"
        check(module.is_file() and module.read_bytes()[:4] == b"\x7fELF",
              f"{module} is an ELF module")
    checker = own / "zuvka-check"
    check(checker.is_file() and checker.read_bytes()[:4] == b"\x7fELF" and is_executable(checker),
          f"{checker} is an executable beside the program")
    for command in ("zuvka", "zuvka-check"):
        manpage = base / args.datadir / "man" / "man1" / f"{command}.1.gz"
        check(manpage.is_file() and manpage.read_bytes()[:2] == b"\x1f\x8b",
              f"{manpage} is a compressed manual page")
    for name in ["zuvkadata.csv", "atari.wav", "hazure.wav"] + (
            ["zuvka.chm"] if args.expect_help else []):
        f = own / name
        check(f.is_file() and f.stat().st_size > 0, f"{f} is a non-empty file")
    for name in ["atari.wav", "hazure.wav"]:
        f = own / name
        if f.is_file():
            head = f.read_bytes()[:12]
            check(head[:4] == b"RIFF" and head[8:12] == b"WAVE", f"{f} is a RIFF WAVE file")

    launcher = base / args.bindir / "zuvka"
    check(launcher.is_file() and is_executable(launcher), f"{launcher} is executable")
    if launcher.is_file():
        text = launcher.read_text(encoding="utf-8")
        check(text.startswith("#!/bin/sh\n"), f"{launcher} is a POSIX shell script")
        check(f"cd '{appdir}'" in text, f"{launcher} changes to {appdir}")
        sh = subprocess.run(["sh", "-n", str(launcher)], capture_output=True, text=True)
        check(sh.returncode == 0, f"{launcher} parses as sh: {sh.stderr.strip()}")

    launcher = base / args.bindir / "zuvka-check"
    check(launcher.is_file() and is_executable(launcher), f"{launcher} is executable")
    if launcher.is_file():
        text = launcher.read_text(encoding="utf-8")
        check(f"exec '{appdir}/zuvka-check' \"$@\"" in text, f"{launcher} runs {appdir}/zuvka-check")
        check("cd " not in text, f"{launcher} stays in the caller's directory")

    desktop = base / args.datadir / "applications" / "zuvka.desktop"
    check(desktop.is_file(), f"{desktop} is installed")
    if desktop.is_file():
        entry = desktop_entry(desktop)
        for key, want in [("Exec", "zuvka"), ("Path", str(appdir)), ("Icon", "zuvka"),
                          ("Terminal", "false"), ("Name", "ソルメナ")]:
            check(entry.get(key) == want, f"{desktop}: {key}={entry.get(key)!r}, want {want!r}")

    metainfo = base / args.datadir / "metainfo" / f"{args.appstream_id}.metainfo.xml"
    check(metainfo.is_file(), f"{metainfo} is installed")
    if metainfo.is_file():
        text = metainfo.read_text(encoding="utf-8")
        check(f"<id>{args.appstream_id}</id>" in text, f"{metainfo} carries its own id")
        check('<launchable type="desktop-id">zuvka.desktop</launchable>' in text,
              f"{metainfo} launches zuvka.desktop")

    icons = base / args.datadir / "icons" / "hicolor"
    for size in (32, 256):
        icon = icons / f"{size}x{size}" / "apps" / "zuvka.png"
        check(icon.is_file() and png_size(icon) == (size, size),
              f"{icon} is a {size}x{size} PNG (found {png_size(icon) if icon.is_file() else None})")
    svg = icons / "scalable" / "apps" / "zuvka.svg"
    check(svg.is_file() and b"<svg" in svg.read_bytes(), f"{svg} is an SVG")


def check_launcher_runs(args, scratch):
    prefix = scratch / "it's a prefix"
    install(args, prefix=prefix)
    own = app_dir(prefix, args.appdir)
    if os.path.isabs(args.appdir):
        print("ZUVKA_INSTALL_DATADIR is absolute: launcher run not checked")
        return
    stub = own / "zuvka"
    if stub.exists():
        stub.unlink()
    stub.write_text('#!/bin/sh\npwd\nprintf "[%s]" "$@"\n', encoding="utf-8")
    stub.chmod(0o755)
    elsewhere = scratch / "elsewhere"
    elsewhere.mkdir()
    run = subprocess.run([str(prefix / args.bindir / "zuvka"), "a b", "c"], cwd=elsewhere,
                         capture_output=True, text=True, timeout=30)
    check(run.returncode == 0, f"launcher exit status {run.returncode}: {run.stderr.strip()}")
    lines = run.stdout.splitlines()
    check(lines[:1] == [str(own)], f"launcher ran the program in {lines[:1]}, want {own}")
    check(lines[1:2] == ["[a b][c]"], f"launcher passed {lines[1:2]}, want ['[a b][c]']")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", required=True)
    p.add_argument("--cmake", required=True)
    p.add_argument("--prefix", required=True)
    p.add_argument("--appdir", required=True, help="ZUVKA_INSTALL_DATADIR")
    p.add_argument("--bindir", required=True)
    p.add_argument("--datadir", required=True)
    p.add_argument("--appstream-id", required=True)
    p.add_argument("--expect-program", action="store_true")
    p.add_argument("--expect-help", action="store_true")
    args = p.parse_args()

    with tempfile.TemporaryDirectory(prefix="zuvka-install-") as tmp:
        scratch = Path(tmp)
        configured = scratch / "configured"
        install(args, destdir=configured)
        check_tree(args, configured, args.prefix)

        other = "/opt/zuvka-elsewhere"
        moved = scratch / "moved"
        install(args, destdir=moved, prefix=other)
        check_tree(args, moved, other)

        check_launcher_runs(args, scratch)

    if failures:
        sys.exit(f"{len(failures)} install check(s) failed")
    print("install tree as expected")


if __name__ == "__main__":
    main()
