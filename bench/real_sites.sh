#!/usr/bin/env bash
# Runs brindle-check beside linklint on HTML documentation trees that Debian
# packages ship (hand-written help pages of the 1990s, library manuals of the
# 2000s, generated HTML5 manuals, a manual in many languages), and compares the
# broken links each of them finds.
#
# For every site it prints the pages each tool read, the broken targets each
# found (missing files, and names missing in the pages linked to), and the
# targets only one of them found. Each such disagreement is looked up on disk
# and put in a kind the script knows, with the side that is right for it; the
# kinds it does not know are listed for a person to look at.
#
# Usage: bench/real_sites.sh [--check PROGRAM] [--work DIR] [--no-install] [--list N] [SITE...]
#   --check PROGRAM  brindle-check to run (default: build/src/brindle-check)
#   --work DIR       where the copies of the sites and the outputs go
#                    (default: a temporary folder, removed at the end)
#   --no-install     do not install missing packages (sites whose package is
#                    missing are skipped)
#   --list N         show up to N examples of each kind of disagreement (default 3)
#   SITE             the sites to run (default: all): lynx debref sqlite
#                    postgresql python apache
#
# The packages are installed with apt-get when missing (this needs root). The
# sites are copied first, so that compressed pages can be unpacked and both
# tools read the same files; "/" in a link means the copy's top folder for
# both (linklint's -root, brindle-check's --site-root). brindle-check runs at
# depth 9 with broken links reported; linklint follows every link from the
# root page and from the top folder's index page.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
check="$here/../build/src/brindle-check"
work=""
install=1
list=3
wanted=()
while [ $# -gt 0 ]; do
    case "$1" in
        --check) check=$2; shift 2 ;;
        --work) work=$2; shift 2 ;;
        --no-install) install=0; shift ;;
        --list) list=$2; shift 2 ;;
        -h|--help) sed -n '2,28p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "real_sites.sh: unknown option $1" >&2; exit 2 ;;
        *) wanted+=("$1"); shift ;;
    esac
done
[ -x "$check" ] || { echo "real_sites.sh: no brindle-check at $check (build it first)" >&2; exit 2; }
check=$(cd "$(dirname "$check")" && pwd)/$(basename "$check")

# name | package | top folder of the site | root page, under the top folder | what it is
sites=(
    "lynx|lynx-common|/usr/share/doc/lynx-common/lynx_help|lynx_help_main.html|Lynx help: hand-written 1990s pages"
    "debref|debian-reference-en|/usr/share/doc/debian-reference-en/docs|index.en.html|Debian Reference: DocBook XHTML, a few large pages"
    "sqlite|sqlite3-doc|/usr/share/doc/sqlite3|index.html|SQLite: hand-written and generated 2000s pages"
    "postgresql|postgresql-doc-15|/usr/share/doc/postgresql-doc-15/html|index.html|PostgreSQL 15: DocBook-generated manual"
    "python|python3-doc|/usr/share/doc/python3-doc/html|index.html|Python 3: Sphinx-generated HTML5 manual"
    "apache|apache2-doc|/usr/share/doc/apache2-doc/manual|index.html|Apache httpd 2.4: one manual in many languages"
)

if [ -z "$work" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
work=$(cd "$work" && pwd)

command -v python3 >/dev/null || { echo "real_sites.sh: python3 is needed" >&2; exit 2; }
need=()
command -v linklint >/dev/null || need+=(linklint)
for row in "${sites[@]}"; do
    IFS='|' read -r name package top root what <<<"$row"
    if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
    dpkg -s "$package" >/dev/null 2>&1 || need+=("$package")
done
if [ ${#need[@]} -gt 0 ]; then
    if [ $install -eq 1 ]; then
        echo "Installing ${need[*]} ..."
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 \
            "${need[@]}" >"$work/apt.log" 2>&1 || {
            echo "real_sites.sh: apt-get failed, see $work/apt.log" >&2
            exit 2
        }
    fi
    command -v linklint >/dev/null || { echo "real_sites.sh: linklint is not installed" >&2; exit 2; }
fi

# brindle-check's options: depth 9, broken links reported and nothing else,
# so that the 99 messages a page may log are left to its broken links.
cat >"$work/brindle.ini" <<'EOF'
[Exploration]
Depth=9
Expand=0
[HTML]
Inspection=1
Errors=0
Warnings=0
Hints=0
Links=1
ErrorLimit=99
EOF

echo "brindle-check: $check"
echo "linklint: $(command -v linklint)"
echo

for row in "${sites[@]}"; do
    IFS='|' read -r name package top root what <<<"$row"
    if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
    if ! dpkg -s "$package" >/dev/null 2>&1 || [ ! -d "$top" ]; then
        echo "== $name: skipped ($package is not installed)"
        echo
        continue
    fi
    copy="$work/sites/$name"
    rm -rf "$copy"
    mkdir -p "$copy"
    # Symbolic links to shared files (scripts, style sheets) are copied as files.
    cp -rL "$top/." "$copy/" 2>/dev/null || true
    # Pages shipped compressed are unpacked, and the links to them (which a
    # browser that unpacks pages follows) now name the unpacked files.
    if [ -n "$(find "$copy" -name '*.html.gz' -print -quit)" ]; then
        find "$copy" -name '*.html.gz' -exec gunzip -f {} + 2>/dev/null || true
        find "$copy" -name '*.html' -exec sed -i 's/\.html\.gz\b/.html/g' {} +
    fi

    out="$work/out/$name"
    rm -rf "$out"
    mkdir -p "$out/linklint"
    start=$(date +%s.%N)
    XDG_CONFIG_HOME="$work/config" "$check" --options "$work/brindle.ini" --format json --fail-on never \
        --site-root "$copy" "$copy/$root" >"$out/brindle.json" 2>"$out/brindle.err" || true
    middle=$(date +%s.%N)
    (cd "$out" && linklint -root "$copy" -limit 1000000 -doc "$out/linklint" "/$root" /@ >"$out/linklint.log" 2>&1) || true
    end=$(date +%s.%N)

    python3 - "$name" "$what" "$copy" "$out" "$list" "$start" "$middle" "$end" <<'PY'
import json, os, re, sys, urllib.parse

name, what, site, out, shown = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
start, middle, end = (float(x) for x in sys.argv[6:9])

def site_path(absolute):
    """The path of a file as linklint writes it: from the copy's top folder
    ("/../x" above it)."""
    return "/" + os.path.relpath(absolute, site)

def decoded(text):
    return urllib.parse.unquote(text, errors="surrogateescape")

def target_of(page, ref):
    """The file and the name a link written as ref on page leads to, as brindle-check reads it."""
    ref = ref.strip(" ")
    cut = min([i for i in (ref.find("?"), ref.find("#")) if i >= 0], default=len(ref))
    anchor = ref[ref.find("#") + 1:] if "#" in ref and ref.find("#") == cut else None
    path = ref[:cut]
    if path[:5].lower() == "file:":
        full = "/" + re.sub(r"^file:/*(localhost/)?", "", path, flags=re.I)
    elif path.startswith("/"):
        full = site + path
    else:
        full = os.path.join(os.path.dirname(page), path)
    full = os.path.normpath(decoded(full)) + ("/" if path.endswith("/") else "")
    if full.endswith("/"):
        full += "index.html"
    return site_path(full), anchor

# --- brindle-check
with open(os.path.join(out, "brindle.json"), encoding="utf-8", errors="replace") as f:
    report = json.load(f)
b_pages = {site_path(p["path"]) for p in report["pages"]}
# Pages whose log is full: a page keeps 99 messages, then one notice.
b_full = {site_path(p["path"]) for p in report["pages"] if len(p["messages"]) > 99}
b_files, b_anchors = {}, {}
quoted = re.compile(r'^(URL Not Found: URL|Anchor name not found in page at URL) "(.*)"$')
for page in report["pages"]:
    for message in page["messages"]:
        m = quoted.match(message["text"])
        if not m:
            continue
        target, anchor = target_of(page["path"], m.group(2))
        where = site_path(page["path"])
        if m.group(1).startswith("URL"):
            b_files.setdefault(target, set()).add((where, m.group(2)))
        else:
            b_anchors.setdefault(target + "#" + (anchor or ""), set()).add((where, m.group(2)))

# --- linklint
def cross_referenced(file):
    """Entries of a linklint cross-reference list: target -> pages that use it."""
    entries, current = {}, None
    path = os.path.join(out, "linklint", file)
    if not os.path.exists(path):
        return entries
    for line in open(path, encoding="latin-1"):
        line = line.rstrip("\n")
        if line.startswith("/"):
            current = line
            entries[current] = set()
        elif line.startswith("    /") and current is not None:
            entries[current].add(line.strip())
    return entries

l_raw_files = cross_referenced("errorX.txt")
l_raw_anchors = cross_referenced("errorAX.txt")
summary = open(os.path.join(out, "linklint", "summary.txt"), encoding="latin-1").read() \
    if os.path.exists(os.path.join(out, "linklint", "summary.txt")) else ""
m = re.search(r"checked (\d+) html files?", summary)
l_pages_read = int(m.group(1)) if m else 0

def l_key(raw):
    """linklint's target as a decoded path; "/dir/" is the folder's index page."""
    path = decoded(raw)
    return path + "index.html" if path.endswith("/") else path
# Every file linklint found (it reads every HTML file it finds).
l_found = set()
if os.path.exists(os.path.join(out, "linklint", "file.txt")):
    for line in open(os.path.join(out, "linklint", "file.txt"), encoding="latin-1"):
        if line.startswith("/"):
            l_found.add(l_key(line.strip()))
l_files = {l_key(k): (k, v) for k, v in l_raw_files.items()}
l_anchors = {}
for k, v in l_raw_anchors.items():
    file, _, anchor = k.partition("#")
    l_anchors[l_key(file) + "#" + anchor] = (k, v)

# --- what the disk says
def on_disk(path):
    full = site + path
    if os.path.isfile(full):
        return "file"
    if os.path.isdir(full) and os.path.isfile(os.path.join(full, "index.html")):
        return "folder"
    return None

names_cache = {}
def names_in(path):
    if path not in names_cache:
        try:
            text = open(site + path, encoding="latin-1").read()
        except OSError:
            names_cache[path] = None
            return None
        names = {}
        for attr, v1, v2, v3 in re.findall(r'''\b(name|id)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+))''', text, re.I):
            names.setdefault(v1 or v2 or v3, set()).add(attr.lower())
        names_cache[path] = names
    return names_cache[path]

def quoted_away(path, name, link=False):
    """True when the page defines name (or, with link, links to a file of
    that name) only after an odd number of double quotes in its text and
    comments, where a tokenizer that takes a quote in text as the start of a
    quoted string no longer sees the tags."""
    try:
        text = open(site + path, encoding="latin-1").read()
    except OSError:
        return False
    if link:
        pattern = r'''\b(?:href|src)\s*=\s*["']?[^"'\s>]*''' + re.escape(name) + r'''[#?"'\s>]'''
    else:
        pattern = r'''\b(?:name|id)\s*=\s*["']?''' + re.escape(name) + r'''["'\s>]'''
    m = re.search(pattern, text)
    if not m:
        return False
    quotes, i, in_tag, in_value = 0, 0, False, False
    while i < m.start():
        if not in_tag and text.startswith("<!--", i):
            j = text.find("-->", i)
            j = len(text) if j < 0 else j + 3
            quotes += text.count('"', i, min(j, m.start()))
            i = j
            continue
        c = text[i]
        if in_tag:
            if c == '"':
                in_value = not in_value
            elif c == ">" and not in_value:
                in_tag = False
        elif c == "<":
            in_tag = True
        elif c == '"':
            quotes += 1
        i += 1
    return quotes % 2 == 1

def other_extension(path):
    root, ext = os.path.splitext(path)
    return os.path.isfile(site + root + (".html" if ext == ".htm" else ".htm"))

# Kinds of disagreement: (text, side that is right)
kinds = {}
def note(kind, right, example):
    kinds.setdefault((kind, right), []).append(example)

for target in sorted(set(b_files) - set(l_files)):
    uses = sorted(b_files[target])
    example = f"{target}  (from {uses[0][0]} as \"{uses[0][1]}\")"
    if on_disk(target):
        note("brindle-check says missing, the file is there", "linklint", example)
    elif any(s in u[1] for u in uses for s in ("%00", "%2F", "%2f")):
        note("escape for NUL or \"/\" in a file name", "both (linklint: missing file)", example)
    elif not any(u[0] in l_found for u in uses):
        note("linking page not read by linklint", "brindle-check", example)
    else:
        note("missing on disk; linklint did not report it", "brindle-check", example)

for target in sorted(set(l_files) - set(b_files)):
    raw, users = l_files[target]
    example = f"{raw}  (from {sorted(users)[0] if users else '?'})"
    state = on_disk(target)
    if state == "file" and "%" in raw:
        note("escaped file name (%XX): the file is there", "brindle-check", example)
    elif state == "folder":
        note("folder named without its \"/\": its index page is there", "brindle-check", example)
    elif state == "file":
        note("the file is there", "brindle-check", example)
    elif target.endswith((".htm", ".html")) and other_extension(target):
        note("only the other HTML extension is there (brindle-check's rule finds it)", "linklint", example)
    elif not any(decoded(u) in b_pages or decoded(u) + "index.html" in b_pages for u in users):
        note("linking pages not read by brindle-check (beyond depth 9 or not linked as pages)", "linklint", example)
    elif all(decoded(u) in b_full or decoded(u) + "index.html" in b_full for u in users):
        note("linking pages' logs full (99 messages): brindle-check logs no more", "linklint", example)
    elif all(quoted_away(decoded(u), os.path.basename(raw), link=True) for u in users):
        note("links after an odd double quote in the page's text (this tokenizer's quote rule)", "linklint", example)
    else:
        note("missing on disk; brindle-check did not report it", "linklint", example)

for key in sorted(set(b_anchors) - set(l_anchors)):
    file, _, anchor = key.partition("#")
    uses = sorted(b_anchors[key])
    example = f"{key}  (from {uses[0][0]})"
    names = names_in(file)
    if names is not None and anchor in names and quoted_away(file, anchor):
        note("the page defines the name after an odd double quote in its text (this tokenizer's quote rule)",
             "linklint", example)
    elif names is not None and anchor in names:
        note("brindle-check says the name is missing, the page defines it", "linklint", example)
    elif names is not None and any(n.lower() == anchor.lower() for n in names):
        note("name defined in another letter case", "linklint (browsers compare exactly... both miss it)", example)
    else:
        note("name not in the page; linklint did not report it", "brindle-check", example)

for key in sorted(set(l_anchors) - set(b_anchors)):
    file, _, anchor = key.partition("#")
    raw, users = l_anchors[key]
    example = f"{raw}  (from {sorted(users)[0] if users else '?'})"
    names = names_in(file)
    if anchor == "":
        note("bare \"#\" (the top of the page)", "brindle-check", example)
    elif names is not None and anchor not in names and all(decoded(u) == file for u in users):
        note("name missing in the linking page itself: brindle-check crosses the link out in the tree, "
             "logs no message", "both", example)
    elif names is not None and "id" in names.get(anchor, set()):
        note("name defined by an ID attribute", "brindle-check", example)
    elif names is not None and anchor in names:
        note("name defined by NAME", "brindle-check", example)
    elif names is not None and any(n.lower() == anchor.lower() for n in names):
        note("name defined in another letter case (brindle-check compares without case)", "linklint", example)
    elif "%" in anchor:
        note("escaped name (%XX)", "unknown", example)
    elif not any(decoded(u) in b_pages or decoded(u) + "index.html" in b_pages for u in users):
        note("linking pages not read by brindle-check (beyond depth 9 or not linked as pages)", "linklint", example)
    elif all(decoded(u) in b_full or decoded(u) + "index.html" in b_full for u in users):
        note("linking pages' logs full (99 messages): brindle-check logs no more", "linklint", example)
    elif names is None:
        note("page linked to is not there", "both (brindle-check reports the file)", example)
    else:
        note("name missing; brindle-check did not report it", "linklint", example)

agree_files = len(set(b_files) & set(l_files))
agree_anchors = len(set(b_anchors) & set(l_anchors))
print(f"== {name}: {what}")
print(f"   site: {site}")
print(f"   {'':34} {'brindle-check':>14} {'linklint':>10}")
print(f"   {'pages read':34} {len(b_pages):>14} {l_pages_read:>10}")
print(f"   {'missing files':34} {len(b_files):>14} {len(l_files):>10}   both: {agree_files}")
print(f"   {'missing names in pages':34} {len(b_anchors):>14} {len(l_anchors):>10}   both: {agree_anchors}")
print(f"   {'seconds':34} {middle - start:>14.2f} {end - middle:>10.2f}")
if not kinds:
    print("   no disagreements")
for (kind, right), examples in sorted(kinds.items(), key=lambda item: -len(item[1])):
    print(f"   {len(examples):6}  {kind}  -> right: {right}")
    for example in examples[:shown]:
        print(f"              {example}")
print()
PY
done
