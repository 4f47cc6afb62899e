#!/usr/bin/env bash
# Window scan benchmark: how much longer a scan takes in the window than in the console, on the
# tree of scan_bench.sh. See bench/README.md.
#
#   DISPLAY=:N bench/scripts/window_scan_bench.sh [--no-build] [MOSS...]
#
# A run of the window ends when its history index lists the scan (the result is shown and saved);
# a console run when `--cli -f summary` exits. Each run is timed from launch, and start-up is taken
# out by subtracting the median of the same kind of run on a folder of one file. Both kinds run
# interleaved, REPS times, with the cache warm. Several MOSS binaries may be given (e.g. a build
# before and after a change); each is measured in the same interleaved series.
#
# Environment: DISPLAY (an X display for the window, e.g. a private Xvfb), BENCH_DIR (default
# /tmp/moss-bench), BUILD_DIR (default build-bench), REPS (default 5), FILES, DIRS, SEED (tree
# shape, as scan_bench.sh), MOSS_TIMEOUT (seconds per run, default 600).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$repo/bench/scripts/bench_settings.sh"

build=1
binaries=()
for arg in "$@"; do
    case "$arg" in
        --no-build) build=0 ;;
        -h | --help)
            sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        -*)
            echo "unknown argument: $arg" >&2
            exit 2
            ;;
        *) binaries+=("$(realpath "$arg")") ;;
    esac
done
if [ -z "${DISPLAY:-}" ]; then
    echo "DISPLAY is not set: start a virtual display (Xvfb :N) and pass DISPLAY=:N" >&2
    exit 2
fi

log() { printf '== %s\n' "$*" >&2; }

if [ "$build" = 1 ]; then
    log "building release in $BUILD_DIR"
    cmake -S "$repo" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR" -j3 --target make_tree moss-grange
fi
[ "${#binaries[@]}" -gt 0 ] || binaries=("$BUILD_DIR/moss-grange")
for b in "${binaries[@]}"; do
    [ -x "$b" ] || {
        echo "missing $b" >&2
        exit 1
    }
done

mkdir -p "$BENCH_DIR"
log "making the tree in $BENCH_DIR/tree (skipped when it exists)"
"$BUILD_DIR/bench/make_tree" --files "$FILES" --dirs "$DIRS" --seed "$SEED" "$BENCH_DIR" >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tiny"
echo x >"$work/tiny/one-file"

python3 - "$BENCH_DIR/tree" "$work" "$REPS" "$MOSS_TIMEOUT" "${binaries[@]}" <<'PY'
import os, shutil, signal, statistics, subprocess, sys, tempfile, time

tree, work, reps, limit = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
binaries = sys.argv[5:]
tiny = os.path.join(work, "tiny")


def private_env():
    home = tempfile.mkdtemp(dir=work)
    env = dict(os.environ)
    env["HOME"] = home
    env["XDG_CONFIG_HOME"] = os.path.join(home, "config")
    env["XDG_DATA_HOME"] = os.path.join(home, "data")
    return home, env


def console(binary, folder):
    home, env = private_env()
    start = time.monotonic()
    done = subprocess.run([binary, "--cli", "-f", "summary", folder], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=limit)
    took = time.monotonic() - start
    shutil.rmtree(home)
    if done.returncode != 0:
        sys.exit(f"{binary} --cli failed on {folder}")
    return took


def window(binary, folder):
    """From launch until the history index names the folder: the scan is shown and saved."""
    home, env = private_env()
    index = os.path.join(env["XDG_DATA_HOME"], "mossgrange", "history", "index.json")
    start = time.monotonic()
    proc = subprocess.Popen([binary, folder], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    took = None
    while time.monotonic() - start < limit:
        try:
            with open(index, encoding="utf-8", errors="replace") as f:
                if folder in f.read():
                    took = time.monotonic() - start
                    break
        except OSError:
            pass
        if proc.poll() is not None:
            break
        time.sleep(0.005)
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    shutil.rmtree(home)
    if took is None:
        sys.exit(f"{binary}: the window never saved the scan of {folder}")
    return took


# Warm the cache and the binaries.
for b in binaries:
    console(b, tree)
    window(b, tiny)

runs = {(b, kind, folder): [] for b in binaries for kind in ("console", "window")
        for folder in (tree, tiny)}
load_before = open("/proc/loadavg").read().split()[:3]
for rep in range(reps):
    for b in binaries:
        for kind, measure in (("console", console), ("window", window)):
            for folder in (tree, tiny):
                t = measure(b, folder)
                runs[(b, kind, folder)].append(t)
                print(f"== run {rep + 1}/{reps} {os.path.basename(os.path.dirname(b)) or b} "
                      f"{kind} {'tree' if folder == tree else 'one file'}: {t:.3f} s",
                      file=sys.stderr)
load_after = open("/proc/loadavg").read().split()[:3]

print(f"Tree: {tree}; {reps} interleaved runs of each; load average {' '.join(load_before)} "
      f"before, {' '.join(load_after)} after")
print("Times are medians from launch; 'scan' is tree minus one-file folder (start-up taken out).")
print(f"{'binary':<40} {'console s':>10} {'window s':>10} {'console scan':>13} {'window scan':>12} "
      f"{'window/console':>15}")
status = 0
for b in binaries:
    med = {k: statistics.median(v) for k, v in runs.items() if k[0] == b}
    c_tree, c_tiny = med[(b, "console", tree)], med[(b, "console", tiny)]
    w_tree, w_tiny = med[(b, "window", tree)], med[(b, "window", tiny)]
    c_scan, w_scan = c_tree - c_tiny, w_tree - w_tiny
    ratio = w_scan / c_scan if c_scan > 0 else float("inf")
    print(f"{b[-40:]:<40} {c_tree:>10.3f} {w_tree:>10.3f} {c_scan:>13.3f} {w_scan:>12.3f} "
          f"{ratio:>14.2f}x")
    print("  window runs (s): " + " ".join(f"{t:.3f}" for t in runs[(b, 'window', tree)]))
    print("  console runs (s): " + " ".join(f"{t:.3f}" for t in runs[(b, 'console', tree)]))
    if ratio > 1.3:
        status = 1
print("Target: window scan at most 1.3x the console scan.")
sys.exit(status)
PY
