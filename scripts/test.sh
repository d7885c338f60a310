#!/usr/bin/env bash
# Sets up what is missing, builds and runs every test. The tests start their
# own throw-away database cluster. Pass --sanitize for the sanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build=$(bash "$root/scripts/build.sh" "$@" | tail -n 1)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
