#!/usr/bin/env bash
# Cross-builds zuvka for Windows x86-64 on Debian 12 and lays out the
# portable zip and the installer in build/windows.
#
# The Windows Qt and libmspack are built from Debian's own sources (apt-get
# source) once into a cache that is kept between runs and rebuilt only when
# its recipe changes: the Qt version, the compiler, the switches below or the
# toolchain file. Needs root on a Debian 12 machine (apt-get).
# Usage: tools/build-windows.sh [--prefix-only]
#   --prefix-only: build or find the cached Qt and libmspack, print their
#                  prefix, and stop
# Environment: ZUVKA_WIN_CACHE (default /var/cache/zuvka), ZUVKA_WIN_JOBS
#              (default 8, the Qt build's parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
prefix_only=false
[ "${1:-}" = --prefix-only ] && prefix_only=true

[ "$(id -u)" -eq 0 ] || { echo "build-windows.sh: needs root (apt-get)" >&2; exit 1; }
cache=${ZUVKA_WIN_CACHE:-/var/cache/zuvka}
jobs=${ZUVKA_WIN_JOBS:-8}

# apt-get source needs the archive's source entries.
add_deb_src() {
    if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return 0
    fi
    echo "Adding the archive's deb-src entries"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        grep -q '^Types:.*\bdeb\b' "$f" || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" >"/etc/apt/sources.list.d/zuvka-src-$(basename "$f")"
    done
    if [ -s /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/zuvka-src.list
    fi
    apt-get -o DPkg::Lock::Timeout=600 update -q
}
add_deb_src
zuvka_install "${ZUVKA_WINDOWS_PACKAGES[@]}"

# The recipe of the cached prefix: what changes the built Qt and libmspack.
qt_switches=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF -DFEATURE_pkg_config=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_png=OFF
)
mspack_switches=(--host=x86_64-w64-mingw32 --disable-static)
source_version() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n 1; }
qt_version=$(source_version qt6-base)
mspack_version=$(source_version libmspack)
recipe() {
    printf '%s\n' "qt6-base $qt_version" "libmspack $mspack_version" "${qt_switches[@]}" \
        "${mspack_switches[@]}"
    x86_64-w64-mingw32-g++-posix --version | head -n 1
    cat cmake/mingw-w64-x86_64.cmake
}
hash=$(recipe | sha256sum | cut -c1-12)
prefix=$cache/win64-$hash
export ZUVKA_WIN_PREFIX=$prefix

build_prefix() {
    local work=$prefix.work
    rm -rf "$prefix" "$work"
    mkdir -p "$work"
    echo "Building the Windows Qt $qt_version and libmspack $mspack_version into $prefix"
    (cd "$work" && apt-get source -q --download-only=no qt6-base="$qt_version" \
        libmspack="$mspack_version" >/dev/null)
    local started=$SECONDS
    (
        cd "$work"/libmspack-*/
        ./configure -q "${mspack_switches[@]}" --prefix="$prefix" \
            CC=x86_64-w64-mingw32-gcc-posix
        make -s -j"$jobs"
        make -s install
    )
    echo "libmspack: $((SECONDS - started)) s"
    started=$SECONDS
    local qtsrc
    qtsrc=$(echo "$work"/qt6-base-*/)
    cmake -S "$qtsrc" -B "$work/qt-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${qt_switches[@]}" >"$work/qt-configure.log"
    cmake --build "$work/qt-build" --parallel "$jobs" >"$work/qt-build.log" ||
        { tail -n 40 "$work/qt-build.log"; return 1; }
    cmake --install "$work/qt-build" >/dev/null
    echo "Qt: $((SECONDS - started)) s"
    recipe >"$prefix/recipe.txt"
    rm -rf "$work"
    touch "$prefix/.complete"
}

# One build of the cache at a time; a run cut short leaves no .complete and
# is built again.
mkdir -p "$cache"
exec 9>"$cache/win64.lock"
flock 9
if [ ! -e "$prefix/.complete" ]; then
    build_prefix
    # Caches of other recipes are no longer used.
    find "$cache" -maxdepth 1 -name 'win64-*' ! -name "win64-$hash" ! -name '*.lock' \
        -exec rm -rf {} +
fi
ln -sfn "win64-$hash" "$cache/win64"
# Qt's own texts in Japanese (はい/いいえ), as the tests find them through the
# Windows Qt; Debian's file serves every platform, so it is no part of the recipe.
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_ja.qm "$prefix/translations/"
exec 9>&-
if $prefix_only; then
    echo "$prefix"
    exit 0
fi

# The project, with the tests for tools/test-windows.sh; its own tools run
# under Wine in the build's prefix while it builds.
cmake --preset windows -DZUVKA_BUILD_TESTS=ON >/dev/null
cmake --build --preset windows -j"$jobs"
cmake --build --preset windows --target windows_package
ls -l build/windows/zuvka-*-win64.zip build/windows/zuvka-*-setup.exe
