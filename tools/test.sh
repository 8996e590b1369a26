#!/usr/bin/env bash
# Installs what is missing, builds zuvka and runs every test.
# Usage: tools/test.sh [dev|dev-asan]   (default: dev)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
source tools/deps.sh
zuvka_install "${ZUVKA_TEST_PACKAGES[@]}"
cmake --preset "$preset" -DZUVKA_BUILD_TESTS=ON
cmake --build --preset "$preset"
ctest --preset "$preset"
