#!/usr/bin/env bash
# Installs brindle-check into a temporary prefix and reads its manual page
# there with man -l: it must format without a warning and name every option
# that --help lists.
# Usage: man_page_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
program="$prefix/bin/brindle-check"
page="$prefix/share/man/man1/brindle-check.1"
[ -x "$program" ] || { echo "brindle-check not installed in $prefix/bin"; exit 1; }
[ -f "$page" ] || { echo "manual page not installed at $page"; exit 1; }
text="$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>"$prefix/warnings")"
if [ -s "$prefix/warnings" ]; then
    echo "man -l warned:"; cat "$prefix/warnings"; exit 1
fi
grep -q "brindle-check - check a web site" <<<"$text" || { echo "no NAME line"; exit 1; }
status=0
for option in $("$program" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
    grep -q -- "^       $option\b" <<<"$text" || { echo "the manual page does not describe $option"; status=1; }
done
for code in 0 1 2 3 4; do
    grep -q "^       $code  " <<<"$text" || { echo "the manual page lacks exit status $code"; status=1; }
done
exit $status
