#!/usr/bin/env bash
# Sets up what is missing, builds Brindle and opens ROOT in it (by default the
# sample site bundled in examples/). Without a display, says so and shows the
# site with the command-line checker instead.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
brindle_install_missing

root="${1:-examples/index.html}"
# The same tree as test.sh's: only the options this script needs are set, and
# only the program it runs is built, so the two scripts may run in any order
# without undoing each other.
cmake -S . -B build -G Ninja -DBRINDLE_BUILD_APP=ON -DBRINDLE_SANITIZE=OFF -DBRINDLE_TSAN=OFF \
    -DBRINDLE_FUZZ=OFF >/dev/null
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target brindle >/dev/null
    exec build/src/app/brindle "$root"
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): showing the site with brindle-check instead."
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target brindle-check >/dev/null
exec build/src/brindle-check --depth 9 --fail-on never "$root"
