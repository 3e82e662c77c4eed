#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (default 60 s) from the seed corpora. Any crash, leak, time-out or sanitizer
# report fails the run; the input that caused it is left in build-fuzz/crashes/.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
brindle_install_missing clang libclang-rt-14-dev

seconds="${1:-60}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRINDLE_FUZZ=ON -DBRINDLE_BUILD_APP=OFF -DBRINDLE_BUILD_TESTS=OFF -DBRINDLE_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" --target page_fuzz link_fuzz options_fuzz lexer_walk_fuzz

mkdir -p build-fuzz/crashes
run() {
    local target="$1"; shift
    local corpus="build-fuzz/corpus/$target"
    mkdir -p "$corpus"
    echo "fuzzing $target for ${seconds}s"
    "build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build-fuzz/crashes/$target-" -print_final_stats=1 "$corpus" "$@" 2>&1 | tail -n 12
}
run page_fuzz examples examples/news examples/plots fuzz/seeds/pages
run link_fuzz fuzz/seeds/links
run options_fuzz fuzz/seeds/options
run lexer_walk_fuzz examples examples/news fuzz/seeds/pages
