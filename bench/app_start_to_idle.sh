#!/usr/bin/env bash
# The whole desktop program against brindle-check on one generated site, run
# by turns: the program from its start, with the site's root on its command
# line, until it has gone idle, against brindle-check --depth 9 --quiet.
#
# The program runs on an X display (an Xvfb of its own when DISPLAY is not
# set) with an options file of its own that sets Depth=9, as brindle-check
# has. It counts as idle from the moment after which its processor time stays
# still for --still seconds (default 0.5): the exploration has ended and the
# windows are drawn. The time to idle leaves that stillness out. Its peak
# memory is the kernel's peak resident size (VmHWM) at that moment.
#
# Usage: bench/app_start_to_idle.sh [--pages N] [--seed S] [--runs R]
#                                   [--still SECONDS] [--keep DIR]
#   --keep DIR   write the site into DIR and leave it there
# Environment: BRINDLE=PATH and BRINDLE_CHECK=PATH time those programs instead
# of the ones in build/ (build them first: cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."

pages=10000
seed=1
runs=3
still=0.5
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
        --pages) pages="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --still) still="$2"; shift 2 ;;
        --keep) keep="$2"; shift 2 ;;
        -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
        *) echo "app_start_to_idle.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
done

app="${BRINDLE:-build/src/app/brindle}"
check="${BRINDLE_CHECK:-build/src/brindle-check}"
generator="build/bench/site_generator"
for program in "$app" "$check" "$generator"; do
    if [ ! -x "$program" ]; then
        echo "app_start_to_idle.sh: $program is not built (cmake --build build)" >&2
        exit 2
    fi
done

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

site="${keep:-$work/site}"
"$generator" --pages "$pages" --seed "$seed" --out "$site" >/dev/null
# Every page read once, so that both programs find them in the page cache.
find "$site" -type f -exec cat {} + >/dev/null

if [ -z "${DISPLAY:-}" ]; then
    command -v Xvfb >/dev/null || { echo "app_start_to_idle.sh: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
    display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    export DISPLAY="$display"
fi

# The options the program reads: its own file, so that no user's settings count.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
printf '[Exploration]\nDepth=9\n' >"$XDG_CONFIG_HOME/Brindle.Ini"

clock_ticks="$(getconf CLK_TCK)"

# Processor time (user + system) of a process, in clock ticks.
cpu_ticks() {
    local fields
    read -r -a fields <"/proc/$1/stat" || return 1
    # The command name (field 2) has no blank here, so the fields count from 1.
    echo $((fields[13] + fields[14]))
}

# Seconds since the epoch, with nanoseconds.
now() { date +%s.%N; }

# Runs the program on the site until it is idle; prints "seconds peak_MB".
time_app() {
    local start pid last ticks last_change
    start="$(now)"
    "$app" "$site/index.html" >/dev/null 2>&1 &
    pid=$!
    last=-1
    last_change="$start"
    while kill -0 "$pid" 2>/dev/null; do
        ticks="$(cpu_ticks "$pid")" || break
        if [ "$ticks" != "$last" ]; then
            last="$ticks"
            last_change="$(now)"
        elif awk -v now="$(now)" -v since="$last_change" -v still="$still" 'BEGIN { exit !(now - since >= still) }'; then
            break
        fi
        sleep 0.02
    done
    local peak_kb
    peak_kb="$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v a="$start" -v b="$last_change" -v kb="$peak_kb" 'BEGIN { printf "%.2f %.1f\n", b - a, kb / 1024 }'
}

# Runs brindle-check on the site; prints its wall seconds.
time_check() {
    local start end
    start="$(now)"
    "$check" --depth 9 --quiet "$site/index.html" >/dev/null || true
    end="$(now)"
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", b - a }'
}

echo "Site: $pages pages (--pages $pages --seed $seed); clock $clock_ticks ticks/s; idle after ${still} s still"
echo "Machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $(date -u '+%Y-%m-%d %H:%M UTC')"
printf '%-5s %16s %20s %8s %16s\n' run "brindle-check s" "program to idle s" ratio "program peak MB"
for run in $(seq 1 "$runs"); do
    check_s="$(time_check)"
    read -r app_s app_mb <<<"$(time_app)"
    ratio="$(awk -v a="$app_s" -v c="$check_s" 'BEGIN { printf "%.2f", a / c }')"
    printf '%-5s %16s %20s %8s %16s\n' "$run" "$check_s" "$app_s" "$ratio" "$app_mb"
done
