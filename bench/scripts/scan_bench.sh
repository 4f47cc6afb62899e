#!/usr/bin/env bash
# Whole-run scan benchmark: times `moss-grange --cli -f summary TREE` against a minimal parallel
# walker (bench/tools/min_walker.cpp) and `du -s` on one synthetic tree, warm cache, in the same
# run, and reports ratios and peak RSS. See bench/README.md.
#
#   bench/scripts/scan_bench.sh [--no-build] [--no-moss]
#
# Environment: BENCH_DIR (where the tree lives, default /tmp/moss-bench), BUILD_DIR (default
# build-bench in the repository), REPS (timed repetitions, default 5), FILES, DIRS, SEED (tree
# shape, default 1000000 files in 100000 folders), MOSS_TIMEOUT (seconds per moss-grange run),
# HUGE_FILES (empty files of the one-folder memory figure, default 1000000; 0 leaves it out).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$repo/bench/scripts/bench_settings.sh"
HUGE_FILES=${HUGE_FILES:-1000000}

build=1
use_moss=1
for arg in "$@"; do
    case "$arg" in
        --no-build) build=0 ;;
        --no-moss) use_moss=0 ;;
        -h | --help)
            sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "unknown argument: $arg" >&2
            exit 2
            ;;
    esac
done

log() { printf '== %s\n' "$*" >&2; }

# --- build ---------------------------------------------------------------------------------------
tools_dir=$BUILD_DIR/bench
moss=$BUILD_DIR/moss-grange
if [ "$build" = 1 ]; then
    log "building release in $BUILD_DIR"
    cmake -S "$repo" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR" -j3 --target make_tree make_flat min_walker peak_rss
    if [ "$use_moss" = 1 ] && ! cmake --build "$BUILD_DIR" -j3 --target moss-grange; then
        log "moss-grange does not build; measuring the baselines only"
        use_moss=0
    fi
fi
for t in make_tree make_flat min_walker peak_rss; do
    [ -x "$tools_dir/$t" ] || {
        echo "missing $tools_dir/$t (run without --no-build)" >&2
        exit 1
    }
done

# --- tree ----------------------------------------------------------------------------------------
mkdir -p "$BENCH_DIR"
tree=$BENCH_DIR/tree
marker=$BENCH_DIR/tree.done
if ! grep -qx "make_tree files=$FILES dirs=$DIRS seed=$SEED" "$marker" 2>/dev/null; then
    # Room for the data (about 2.3 GB at the default shape) and one inode per entry, with margin.
    need_kb=$((FILES * 4))
    need_inodes=$((FILES + DIRS + DIRS / 10))
    free_kb=$(df -Pk "$BENCH_DIR" | awk 'NR == 2 { print $4 }')
    free_inodes=$(df -Pi "$BENCH_DIR" | awk 'NR == 2 { print $4 }')
    if [ "$free_kb" -lt "$need_kb" ] || { [ "$free_inodes" != "-" ] && [ "$free_inodes" -lt "$need_inodes" ]; }; then
        echo "not enough room in $BENCH_DIR: ${free_kb} KiB and ${free_inodes} inodes free," \
            "need ${need_kb} KiB and ${need_inodes} inodes (set BENCH_DIR)" >&2
        exit 1
    fi
    if [ -e "$tree" ] && [ -e "$marker" ]; then
        log "removing the tree made with other parameters"
        rm -rf "$tree" "$marker"
    fi
fi
log "making the tree in $tree (skipped when it exists)"
"$tools_dir/make_tree" --files "$FILES" --dirs "$DIRS" --seed "$SEED" "$BENCH_DIR" >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- console mode present? -----------------------------------------------------------------------
# The first run doubles as moss-grange's cache warm-up.
if [ "$use_moss" = 1 ]; then
    if [ ! -x "$moss" ]; then
        log "no $moss; measuring the baselines only"
        use_moss=0
    elif ! timeout "$MOSS_TIMEOUT" "$moss" --cli -f summary "$tree" </dev/null >"$work/probe.out" 2>&1 ||
        ! grep -q '^  Files: ' "$work/probe.out"; then
        log "moss-grange --cli -f summary prints no summary yet; measuring the baselines only"
        head -5 "$work/probe.out" >&2 || true
        use_moss=0
    fi
fi

# --- warm-up -------------------------------------------------------------------------------------
log "warming the cache"
"$tools_dir/min_walker" "$tree" >"$work/walker.warm"
du -s "$tree" >/dev/null

# --- timed runs ----------------------------------------------------------------------------------
# Interleaved, so a drift of the machine's load hits every tool alike.
# walker4 is a reference only: the walker held to as many threads as moss-grange has directory
# workers, which list small folders and read their files' metadata themselves.
tools=(walker walker4 du)
[ "$use_moss" = 1 ] && tools=(moss walker walker4 du)
run_tool() {
    local tool=$1 rep=$2
    local stat=$work/$tool.$rep.stat out=$work/$tool.$rep.out
    case "$tool" in
        moss) "$tools_dir/peak_rss" -o "$stat" -- timeout "$MOSS_TIMEOUT" "$moss" --cli -f summary "$tree" </dev/null >"$out" ;;
        walker) "$tools_dir/peak_rss" -o "$stat" -- timeout "$MOSS_TIMEOUT" "$tools_dir/min_walker" "$tree" >"$out" ;;
        walker4) "$tools_dir/peak_rss" -o "$stat" -- timeout "$MOSS_TIMEOUT" "$tools_dir/min_walker" -j 4 "$tree" >"$out" ;;
        du) "$tools_dir/peak_rss" -o "$stat" -- timeout "$MOSS_TIMEOUT" du -s "$tree" >"$out" ;;
    esac
}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for rep in $(seq 1 "$REPS"); do
    for tool in "${tools[@]}"; do
        log "run $rep/$REPS: $tool"
        if ! run_tool "$tool" "$rep"; then
            echo "$tool failed in run $rep:" >&2
            cat "$work/$tool.$rep.stat" "$work/$tool.$rep.out" >&2 || true
            exit 1
        fi
    done
done

load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Every tool runs under `timeout` alike. wait4 on `timeout` reports the larger of its own RSS
# (tiny) and that of the child it waited for, so max_rss_kb is the tool's own.
stat_of() { awk -v k="$2" '$1 == k { print $2 }' "$1"; }
median_wall() {
    for rep in $(seq 1 "$REPS"); do stat_of "$work/$1.$rep.stat" wall_seconds; done |
        sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
all_walls() {
    for rep in $(seq 1 "$REPS"); do stat_of "$work/$1.$rep.stat" wall_seconds; done | xargs printf '%.3f ' 
}
max_rss_kb() {
    for rep in $(seq 1 "$REPS"); do stat_of "$work/$1.$rep.stat" max_rss_kb; done | sort -n | tail -1
}
value_of() { awk -v k="$2" '$1 == k { print $2 }' "$1"; }

# --- totals check --------------------------------------------------------------------------------
status=0
w_files=$(value_of "$work/walker.1.out" files)
w_dirs=$(value_of "$work/walker.1.out" dirs)
w_bytes=$(value_of "$work/walker.1.out" bytes)
w_disk=$(value_of "$work/walker.1.out" disk_bytes)
nodes=$((w_files + w_dirs))
check() { # label got want
    if [ "$2" = "$3" ]; then
        printf '  ok    %-34s %s\n' "$1" "$2"
    else
        printf '  FAIL  %-34s %s, expected %s\n' "$1" "$2" "$3"
        status=1
    fi
}
echo
echo "Totals"
check "walker files = tree files" "$w_files" "$(value_of "$marker" files)"
check "walker dirs = tree dirs" "$w_dirs" "$(value_of "$marker" dirs)"
check "walker bytes = tree bytes" "$w_bytes" "$(value_of "$marker" bytes)"
if [ "$use_moss" = 1 ]; then
    s_files=$(sed -n 's/^  Files: *//p' "$work/moss.1.out")
    s_dirs=$(sed -n 's/^  Directories: *//p' "$work/moss.1.out")
    check "moss-grange summary files" "$s_files" "$w_files"
    check "moss-grange summary directories" "$s_dirs" "$w_dirs"
    # The summary shows sizes only in human form; the JSON output has them in bytes.
    if timeout "$MOSS_TIMEOUT" "$moss" --cli -f json "$tree" </dev/null >"$work/moss.json" 2>"$work/moss.json.err"; then
        read -r j_files j_dirs j_bytes j_disk < <(python3 -c '
import json, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
# The console run writes a "Scanning: ..." header and an empty line before the document.
d = json.loads(text[text.index("\n{") + 1 if not text.startswith("{") else 0:])
print(d["file_count"], d["dir_count"], d["total_size"], d["total_disk_size"])' "$work/moss.json") || true
        check "moss-grange json file_count" "$j_files" "$w_files"
        check "moss-grange json dir_count" "$j_dirs" "$w_dirs"
        check "moss-grange json total_size" "$j_bytes" "$w_bytes"
        check "moss-grange json total_disk_size" "$j_disk" "$w_disk"
    else
        echo "  FAIL  moss-grange --cli -f json failed: $(head -3 "$work/moss.json.err")"
        status=1
    fi
fi

# --- table ---------------------------------------------------------------------------------------
walker_wall=$(median_wall walker)
du_wall=$(median_wall du)
echo
echo "Tree: $tree: $w_files files, $w_dirs folders (root included), $nodes nodes," \
    "$w_bytes bytes, $w_disk bytes on disk"
echo "Machine: $(nproc) logical processors; min_walker threads: $(value_of "$work/walker.1.out" threads);" \
    "moss-grange SSD mode: 4 directory + $((3 * $(nproc))) metadata workers"
echo "Warm cache, $REPS timed runs each, median wall time; load average $load_before before," \
    "$load_after after (other work on the machine widens the spread of the runs)."
echo
printf '%-12s %8s %9s %9s %12s %11s  %s\n' tool "wall s" "/ walker" "du /" "peak RSS" "B per node" "runs (s)"
row() { # tool label
    local wall rss
    wall=$(median_wall "$1")
    rss=$(max_rss_kb "$1")
    awk -v l="$2" -v w="$wall" -v runs="$(all_walls "$1")" -v ww="$walker_wall" -v dw="$du_wall" \
        -v rss="$rss" -v n="$nodes" 'BEGIN {
        printf "%-12s %8.3f %8.2fx %8.2fx %9.1f MB %11.1f  %s\n",
               l, w, w / ww, dw / w, rss / 1024, rss * 1024 / n, runs }'
}
[ "$use_moss" = 1 ] && row moss moss-grange
row walker min_walker
row walker4 "walker -j 4"
row du "du -s"

# --- one huge folder ------------------------------------------------------------------------------
# Memory only: a folder of HUGE_FILES empty files queues one file job per file at once.
if [ "$use_moss" = 1 ] && [ "$HUGE_FILES" -gt 0 ]; then
    log "making $HUGE_FILES empty files in $BENCH_DIR/huge (skipped when it exists)"
    "$tools_dir/make_flat" --files "$HUGE_FILES" "$BENCH_DIR" >&2
    timeout "$MOSS_TIMEOUT" "$moss" --cli -f summary "$BENCH_DIR/huge" </dev/null >/dev/null
    for rep in $(seq 1 "$REPS"); do
        log "huge folder run $rep/$REPS"
        "$tools_dir/peak_rss" -o "$work/huge.$rep.stat" -- timeout "$MOSS_TIMEOUT" "$moss" --cli -f summary \
            "$BENCH_DIR/huge" </dev/null >"$work/huge.$rep.out"
    done
    h_files=$(sed -n 's/^  Files: *//p' "$work/huge.1.out")
    h_rss=$(max_rss_kb huge)
    echo
    echo "One folder of $HUGE_FILES empty files: moss-grange median $(median_wall huge) s," \
        "peak RSS $(awk -v r="$h_rss" 'BEGIN { printf "%.1f", r / 1024 }') MB"
    check "moss-grange files in the huge folder" "$h_files" "$HUGE_FILES"
    awk -v rss="$h_rss" -v n="$((HUGE_FILES + 1))" 'BEGIN { b = rss * 1024 / n
        printf "  %-4s peak RSS per node        = %.1f bytes (at most 200)\n", (b <= 200 ? "ok" : "MISS"), b
        exit b <= 200 ? 0 : 1 }' || status=1
fi

if [ "$use_moss" = 1 ]; then
    moss_wall=$(median_wall moss)
    moss_rss=$(max_rss_kb moss)
    echo
    echo "Targets"
    awk -v m="$moss_wall" -v w="$walker_wall" -v d="$du_wall" -v rss="$moss_rss" -v n="$nodes" 'BEGIN {
        r1 = m / w; r2 = d / m; b = rss * 1024 / n
        printf "  %-4s moss-grange / min_walker = %.2f (at most 1.5)\n", (r1 <= 1.5 ? "ok" : "MISS"), r1
        printf "  %-4s du -s / moss-grange      = %.2f (at least 3)\n", (r2 >= 3 ? "ok" : "MISS"), r2
        printf "  %-4s peak RSS per node        = %.1f bytes (at most 200)\n", (b <= 200 ? "ok" : "MISS"), b
        exit (r1 <= 1.5 && r2 >= 3 && b <= 200) ? 0 : 1 }' || status=1
else
    echo
    echo "moss-grange was not measured (no console mode yet); du -s / min_walker =" \
        "$(awk -v d="$du_wall" -v w="$walker_wall" 'BEGIN { printf "%.2f", d / w }')"
fi
exit "$status"
