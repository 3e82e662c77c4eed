#!/usr/bin/env bash
# Sets up what is missing, builds Brindle and runs every test.
#   ./test.sh              release build with warnings as errors, all tests
#   ./test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build, all tests
#                          but the large fault tests (too slow there)
#   ./test.sh --threads    ThreadSanitizer build of the core and its tests (the
#                          exploration shares the options with the window thread)
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
brindle_install_missing

# Every cache option a mode depends on is stated, so that a tree configured
# otherwise before (by run.sh, say, or by hand) is set right again.
build_dir=build
cmake_args=(-DBRINDLE_WERROR=ON -DBRINDLE_BUILD_TESTS=ON -DBRINDLE_FUZZ=OFF)
ctest_args=(--no-tests=error)
case "${1:-}" in
    --sanitize)
        build_dir=build-sanitize
        cmake_args+=(-DBRINDLE_SANITIZE=ON -DBRINDLE_TSAN=OFF -DCMAKE_BUILD_TYPE=Debug
                     -DBRINDLE_BUILD_APP=ON -DBRINDLE_BUILD_BENCH=OFF)
        ctest_args+=(-E Large_Site_Faults) ;;
    --threads)
        build_dir=build-tsan
        cmake_args+=(-DBRINDLE_TSAN=ON -DBRINDLE_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
                     -DBRINDLE_BUILD_APP=OFF -DBRINDLE_BUILD_BENCH=OFF)
        ctest_args+=(-E Large_Site_Faults) ;;
    "")
        cmake_args+=(-DBRINDLE_SANITIZE=OFF -DBRINDLE_TSAN=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
                     -DBRINDLE_BUILD_APP=ON -DBRINDLE_BUILD_BENCH=ON) ;;
    *) echo "test.sh: unknown argument '$1'" >&2; exit 2 ;;
esac

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}"
cmake --build "$build_dir" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" "${ctest_args[@]}"
