#!/bin/sh
# The desktop application from its start until it is idle, beside
# brindle-check on the same site, run alternately.
#
# Usage: bench/app_start_to_idle.sh [--runs N] [--brindle BIN] [--check BIN] SITE/index.html
#
# Each run starts `brindle ROOT` on a display of its own (Xvfb) with options
# of its own (depth 9, the tree open one level, as explore_bench has them),
# and reads the processor time of the process every 10 ms. The program is
# idle once its processor time has not grown for 1.5 s; its time is from the
# start until the last growth. Then it is ended and brindle-check
# (`--depth 9 --quiet`) runs on the same root. Prints one line per run and
# the ratio.
set -eu

runs=3
brindle=build/src/app/brindle
check=build/src/brindle-check
while [ $# -gt 1 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --brindle) brindle=$2; shift 2 ;;
        --check) check=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--runs N] [--brindle BIN] [--check BIN] ROOT" >&2; exit 2; }
root=$1

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
printf '[Exploration]\nDepth=9\nExpand=1\n' > "$work/Brindle.Ini"
display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    DISPLAY=$display XDG_CONFIG_HOME=$work XDG_RUNTIME_DIR=$work python3 - "$brindle" "$root" <<'EOF' > "$work/app"
import os, signal, subprocess, sys, time
start = time.monotonic()
app = subprocess.Popen([sys.argv[1], sys.argv[2]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
def ticks():
    with open(f"/proc/{app.pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])
last, last_change = -1, start
while app.poll() is None:
    now = time.monotonic()
    used = ticks()
    if used != last:
        last, last_change = used, now
    elif now - last_change > 1.5:
        break
    time.sleep(0.01)
peak = 0
with open(f"/proc/{app.pid}/status") as status:
    for line in status:
        if line.startswith("VmHWM:"):
            peak = int(line.split()[1])
app.send_signal(signal.SIGTERM)
try:
    app.wait(5)
except subprocess.TimeoutExpired:
    app.kill()
print(f"{last_change - start:.2f} {last / os.sysconf('SC_CLK_TCK'):.2f} {peak / 1024:.1f}")
EOF
    read -r app_s app_cpu app_mb < "$work/app"
    check_s=$(python3 -c '
import subprocess, sys, time
start = time.monotonic()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(f"{time.monotonic() - start:.2f}")' "$check" --depth 9 --quiet "$root")
    echo "run $i: brindle $app_s s to idle ($app_cpu s processor, peak $app_mb MB), brindle-check $check_s s, ratio $(python3 -c "print(f'{$app_s / max($check_s, 0.01):.2f}')")"
done
