#!/usr/bin/env bash
# Sets up what is missing, builds Brindle and runs it on ROOT
# (by default the sample site bundled in examples/).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
brindle_install_missing

root="${1:-examples/index.html}"
cmake -S . -B build -G Ninja -DBRINDLE_BUILD_TESTS=OFF -DBRINDLE_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
echo "Built brindle_core. The application is not there yet; nothing to open for $root."
