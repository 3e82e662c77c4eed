#!/usr/bin/env bash
# Times brindle-check and its peers, side by side, on one generated site.
#
# Generates a synthetic late-1990s site (bench/site_generator, 10,000 pages of
# about 10 KB by default), reads every page once so that all tools find them in
# the page cache, then times on it:
#   brindle-check --depth 9 --quiet   the site explored from index.html
#   brindle-check --format text/json  the same with the whole report written
#                                     (the JSON run should peak within 10 % of
#                                     the text run: it is written page by page)
#   xmllint --html --noout            every page
#   tidy -q -e                        every page
#   linklint                          the site
#   wc -l                             every page: the floor of reading the files
# Each is run --runs times (default 3) and its fastest run is shown: wall time,
# CPU time (user + system), megabytes of HTML per second (1 MB = 10^6 bytes),
# peak memory (GNU time's maximum resident set size; for the tools run through
# xargs, that of the largest process) and how its wall time compares with
# brindle-check's. Peers whose package is missing and cannot be installed are
# skipped, and the table says so.
#
# Usage: bench/run_benchmarks.sh [--pages N] [--seed S] [--runs R] [--keep DIR]
#   --keep DIR   write the site into DIR and leave it there
# Environment: BRINDLE_CHECK=PATH times that brindle-check instead of the one
# built here (to compare two builds on the same site).
set -euo pipefail
cd "$(dirname "$0")/.."

pages=10000
seed=1
runs=3
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
        --pages) pages="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --keep) keep="$2"; shift 2 ;;
        -h|--help) sed -n '2,24p' "$0"; exit 0 ;;
        *) echo "run_benchmarks.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
updated=""

# Installs the Debian packages given that are missing; false when one of them
# could not be installed.
install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    if [ -z "$updated" ]; then
        $sudo apt-get update -q >/dev/null || true
        updated=yes
    fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

install_missing build-essential cmake ninja-build libgtest-dev libbenchmark-dev nlohmann-json3-dev libjemalloc-dev time
# A peer that cannot be installed is skipped below.
for pkg in libxml2-utils tidy linklint; do
    install_missing "$pkg" || echo "warning: could not install $pkg"
done

echo "Building (Release) ..."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLE_BUILD_TESTS=OFF \
    -DBRINDLE_BUILD_APP=OFF >/dev/null
cmake --build build-bench -j 2 --target brindle-check site_generator >/dev/null
checker="${BRINDLE_CHECK:-build-bench/src/brindle-check}"

work="$(mktemp -d "${TMPDIR:-/tmp}/brindle-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
site="${keep:-$work/site}"
build-bench/bench/site_generator --pages "$pages" --seed "$seed" --out "$site"
site="$(cd "$site" && pwd)"
find "$site" -type f \( -name '*.htm' -o -name '*.html' \) -print0 | sort -z >"$work/pages"
bytes=$(xargs -0 cat <"$work/pages" | wc -c)  # also brings every page into the page cache
count=$(tr -cd '\0' <"$work/pages" | wc -c)

# measure NAME COMMAND...: runs the command $runs times (output dropped, exit
# status ignored: finding faults is what the checkers are for) and keeps the
# fastest run's "wall cpu peak" in $work/NAME.
measure() {
    local name="$1" best="" run line
    shift
    for ((run = 0; run < runs; ++run)); do
        /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
        line=$(tail -n 1 "$work/time")
        read -r wall user system peak <<<"$line"
        if [ -z "$best" ] || awk -v a="$wall" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
            best="$wall $(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }') $peak"
        fi
    done
    echo "$best" >"$work/$name"
}

tools=(brindle brindle_text brindle_json xmllint tidy linklint wc)
declare -A label=(
    [brindle]="brindle-check --depth 9 --quiet"
    [brindle_text]="brindle-check --depth 9 (text)"
    [brindle_json]="brindle-check --depth 9 --format json"
    [xmllint]="xmllint --html --noout"
    [tidy]="tidy -q -e"
    [linklint]="linklint -root SITE /@"
    [wc]="wc -l (floor)"
)
declare -A skipped=()

echo "Timing on $count pages, $bytes bytes of HTML, best of $runs runs ..."
measure brindle "$checker" --depth 9 --quiet "$site/index.html"
measure brindle_text "$checker" --depth 9 "$site/index.html"
measure brindle_json "$checker" --depth 9 --format json "$site/index.html"
if command -v xmllint >/dev/null; then
    measure xmllint xargs -0 -a "$work/pages" xmllint --html --noout
else skipped[xmllint]="not installed"; fi
if command -v tidy >/dev/null; then
    measure tidy xargs -0 -a "$work/pages" tidy -q -e
else skipped[tidy]="not installed"; fi
if command -v linklint >/dev/null; then
    measure linklint linklint -root "$site" -limit 1000000 -quiet -silent -error -out "$work/linklint.txt" /@
else skipped[linklint]="not installed"; fi
measure wc xargs -0 -a "$work/pages" wc -l

echo
echo "Site: $count pages, $(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB of HTML (--pages $pages --seed $seed)"
echo "Machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "brindle-check: $checker"
echo
read -r brindle_wall _ <"$work/brindle"
printf '%-34s %8s %8s %9s %9s %14s\n' "tool" "wall s" "CPU s" "MB/s" "peak MB" "wall/brindle"
for tool in "${tools[@]}"; do
    if [ -n "${skipped[$tool]:-}" ]; then
        printf '%-34s %s\n' "${label[$tool]}" "skipped: ${skipped[$tool]}"
        continue
    fi
    read -r wall cpu peak <"$work/$tool"
    awk -v name="${label[$tool]}" -v wall="$wall" -v cpu="$cpu" -v peak="$peak" -v bytes="$bytes" \
        -v base="$brindle_wall" 'BEGIN {
            speed = wall > 0 ? bytes / 1e6 / wall : 0
            ratio = base > 0 ? wall / base : 0
            printf "%-34s %8.2f %8.2f %9.1f %9.1f %14.2f\n", name, wall, cpu, speed, peak / 1024, ratio
        }'
done
