# Settings shared by the whole-run benchmark scripts, so that they build the same way and measure
# the same tree. Sourced with `repo` set to the repository; each value may be set beforehand.
BUILD_DIR=${BUILD_DIR:-$repo/build-bench}
BENCH_DIR=${BENCH_DIR:-/tmp/moss-bench}
REPS=${REPS:-5}
FILES=${FILES:-1000000}
DIRS=${DIRS:-100000}
SEED=${SEED:-20261214}
MOSS_TIMEOUT=${MOSS_TIMEOUT:-600}
