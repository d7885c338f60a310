#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build/). Pass --sanitize for
# an AddressSanitizer and UndefinedBehaviorSanitizer build in build-asan/.
# The build's own output goes to stderr, so a failed build shows why; the
# last line on stdout is the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build="${BUILD_DIR:-$root/build-asan}"
  extra+=(-DSUPRIMENTOS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
# Cache hits across checkouts in different folders (CI clones anew), and
# through the precompiled headers, which ccache refuses without these.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# Shared machines cap the jobs with SUPRIMENTOS_JOBS.
jobs="${SUPRIMENTOS_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja "${extra[@]}" >&2
cmake --build "$build" -j"$jobs" >&2
echo "$build"
