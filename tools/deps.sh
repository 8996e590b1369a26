# Installs the Debian packages that zuvka needs, skipping those already there.
# Sourced by run.sh and test.sh; runs apt-get as root or through sudo.
# Debian 12 and 13; names that differ between them are chosen by release.

ZUVKA_DEBIAN=$(. /etc/os-release 2>/dev/null && echo "${VERSION_ID:-}")
# Debian 13's desktops play through PipeWire's pulse server, so the sound
# tests run on it there as well as on PulseAudio.
case $ZUVKA_DEBIAN in
    12) zuvka_clang_rt=libclang-rt-14-dev zuvka_pipewire=() ;;
    *) # 13: the default clang's, 19
        zuvka_clang_rt=libclang-rt-dev
        zuvka_pipewire=(pipewire pipewire-pulse wireplumber) ;;
esac

# To build and run the program.
ZUVKA_RUN_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libpulse-dev libgl-dev
    qt6-translations-l10n fonts-ipafont-gothic
    libmspack-dev fp-utils
)

# To run every test and benchmark as well.
ZUVKA_TEST_PACKAGES=(
    "${ZUVKA_RUN_PACKAGES[@]}"
    libbenchmark-dev clang "$zuvka_clang_rt"
    xvfb xauth xdotool x11-utils xclip imagemagick
    pulseaudio pulseaudio-utils sox "${zuvka_pipewire[@]}"
    python3 desktop-file-utils appstream dpkg-dev file libxcb1-dev
    lintian # Debian's own check of the package
    dbus at-spi2-core python3-pyatspi
    dbus-x11 # dbus-launch, as on a desktop: libdbus can autolaunch a bus
    strace # stops a copy at a chosen moment of its start
    weston xwayland qt6-wayland openbox
    libqt6svg6 # as on a desktop: SVG pictures inside a help file must stay unread
)

# To cross-build for Windows and test it under Wine (tools/build-windows.sh,
# tools/test-windows.sh; Debian 12).
ZUVKA_WINDOWS_PACKAGES=(
    cmake ninja-build make dpkg-dev g++-mingw-w64-x86-64-posix
    gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n fp-utils
    wine wine64 nsis
)
ZUVKA_WINDOWS_TEST_PACKAGES=(
    "${ZUVKA_WINDOWS_PACKAGES[@]}" "${ZUVKA_RUN_PACKAGES[@]}"
    xvfb xauth xdotool x11-utils imagemagick twm fonts-ipafont-gothic
    pulseaudio pulseaudio-utils python3
)

zuvka_install() {
    local missing=() p
    for p in "$@"; do
        # Another suite's dpkg run leaves packages triggers-pending for a while.
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null |
            grep -Eq "install ok (installed|triggers-pending|triggers-awaited)" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    # Waits for a dpkg that another suite's package test runs.
    local wait=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait[@]}" update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -q \
        --no-install-recommends "${missing[@]}"
}
