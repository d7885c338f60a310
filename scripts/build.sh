#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build/). Pass --sanitize for
# an AddressSanitizer and UndefinedBehaviorSanitizer build in build-asan/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build="${BUILD_DIR:-$root/build-asan}"
  extra+=(-DSUPRIMENTOS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
# Cache hits across checkouts in different folders (CI clones anew).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S "$root" -B "$build" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
echo "$build"
