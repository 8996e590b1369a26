#!/usr/bin/env bash
# Installs what is missing, builds zuvka and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
zuvka_install "${ZUVKA_RUN_PACKAGES[@]}"
cmake --preset dev -DZUVKA_BUILD_TESTS=OFF -DZUVKA_BUILD_BENCH=OFF
cmake --build --preset dev --target zuvka
# The sounds and the help file are found by bare name in the current directory.
cd build/dev/bin
exec ./zuvka
