#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the program with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >&2
cmake --preset release >&2
cmake --build build/release --target moss-grange >&2
exec build/release/moss-grange "$@"
