#!/usr/bin/env bash
# Sets up what is missing, builds Brindle and runs every test.
#   ./test.sh              release build with warnings as errors, all tests
#   ./test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build, all tests
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
brindle_install_missing

build_dir=build
cmake_args=(-DBRINDLE_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
    build_dir=build-sanitize
    cmake_args+=(-DBRINDLE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DBRINDLE_BUILD_BENCH=OFF)
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}"
cmake --build "$build_dir" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
