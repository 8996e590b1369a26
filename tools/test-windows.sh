#!/usr/bin/env bash
# Tests the Windows build (tools/build-windows.sh) under Wine: the headless
# and widget suites through CTest's emulator, then the real zuvka.exe, the
# installer and zuvka-check.exe end to end (tests/windows/e2e_wine.py). All
# in a private Wine prefix and on private X servers in a scratch folder.
# Needs root on a Debian 12 machine (apt-get).
# Usage: tools/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
[ "$(id -u)" -eq 0 ] || { echo "test-windows.sh: needs root (apt-get)" >&2; exit 1; }
zuvka_install "${ZUVKA_WINDOWS_TEST_PACKAGES[@]}"
build=$PWD/build/windows
[ -x "$build/wine-run.sh" ] && [ -e "$build/zuvka-1.20-setup.exe" ] ||
    { echo "test-windows.sh: run tools/build-windows.sh first" >&2; exit 1; }

# The Linux build's windows, which the Windows build's are compared with.
cmake --preset dev >/dev/null
cmake --build --preset dev --target zuvka screenshots >/dev/null
export ZUVKA_LINUX_BUILD=$PWD/build/dev ZUVKA_LINUX_SCREENSHOTS=$PWD/build/dev/screenshots

work=$(mktemp -d /tmp/zuvka-wine.XXXXXX)
xvfb=
soak=
cleanup() {
    [ -n "$soak" ] && kill "$soak" 2>/dev/null || true
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$work/soak/prefix wineserver -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill $xvfb 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Nothing of the caller's desktop or Wine reaches the tests.
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS
while read -r name; do unset "$name"; done < <(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p')
export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all
mkdir -p "$HOME"

# The prefix: Windows' MS fonts mapped to the IPA fonts (regedit reads
# UTF-16).
started=$SECONDS
"$build/wine-run.sh" cmd /c exit >/dev/null 2>&1
iconv -f UTF-8 -t UTF-16 tests/windows/fonts.reg >"$work/fonts.reg"
"$build/wine-run.sh" regedit /S "$(winepath -w "$work/fonts.reg")" >/dev/null 2>&1
wineserver -w
echo "Wine prefix made in $((SECONDS - started)) s"

# The suites, on the windows platform on an X server of their own, inside
# Wine's own desktop, which frames, places and focuses windows as Windows
# does; on a bare X server a timer inside QDialog::exec() runs some three
# times late.
# Big enough for the windows at twice their size.
xserver() { # xserver FOLDER: an X server of its own, its display in FOLDER/display
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 2560x1600x24 3>"$1/display" \
        >/dev/null 2>&1 &
    xvfb="$xvfb $!"
    for _ in $(seq 300); do [ -s "$1/display" ] && break; sleep 0.1; done
}
xserver "$work"
export DISPLAY=:$(cat "$work/display")
wine_reg() { "$build/wine-run.sh" reg "$@" >/dev/null 2>&1; }
wine_reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
wine_reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 2560x1600 /f
# The tests start a session of their own, whose desktop has the X server.
wineserver -w
export QT_FORCE_STDERR_LOGGING=1 # Qt Test's log reaches CTest only so
started=$SECONDS
status=0
# tst_soak, half of the suites' time, beside them in a copy of the prefix on
# an X server of its own: a Wine session and a desktop to itself.
mkdir "$work/soak"
cp -a "$work/prefix" "$work/soak/prefix"
xserver "$work/soak"
(
    export WINEPREFIX=$work/soak/prefix DISPLAY=:$(cat "$work/soak/display")
    ctest --test-dir "$build" --output-on-failure -R '^tst_soak$' >"$work/soak/log" 2>&1
) &
soak=$!
# One at a time: in one Wine desktop, tests side by side take each other's
# focus, and wait on each other (in parallel they took longer).
ctest --test-dir "$build" --output-on-failure --label-exclude wine-e2e -E '^tst_soak$' ||
    status=1
wait "$soak" || status=1
soak=
cat "$work/soak/log"
echo "Windows suites under Wine: $((SECONDS - started)) s"
wineserver -k || true # the session may have ended already
WINEPREFIX=$work/soak/prefix wineserver -k 2>/dev/null || true
kill $xvfb
xvfb=
unset DISPLAY QT_FORCE_STDERR_LOGGING
# The end-to-end cases find the program's windows on their X servers.
wine_reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f
wineserver -w

# The real program, the installer and zuvka-check, one case after another
# in the same prefix: copies in one Wine session see each other's lock.
started=$SECONDS
ctest --test-dir "$build" --output-on-failure --label-regex wine-e2e || status=1
echo "Windows end to end under Wine: $((SECONDS - started)) s"
exit $status
