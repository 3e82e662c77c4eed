#!/usr/bin/env bash
# Sets up what is missing, builds Brindle and runs it on ROOT
# (by default the sample site bundled in examples/).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
brindle_install_missing

root="${1:-examples/index.html}"
cmake -S . -B build -G Ninja -DBRINDLE_BUILD_TESTS=OFF -DBRINDLE_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target brindle-check >/dev/null
# Until the desktop application is there, the checker shows the site.
exec build/src/brindle-check --depth 9 --fail-on never "$root"
