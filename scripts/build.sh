#!/usr/bin/env bash
# Configures and builds with a preset of CMakePresets.json: default (build/),
# --sanitize for sanitizers (AddressSanitizer and UndefinedBehaviorSanitizer,
# build-asan/), --ci for ci (as CI builds: warnings are errors, every header
# compiled alone; build-ci/). BUILD_DIR overrides the folder. Shared machines
# cap the jobs with SUPRIMENTOS_JOBS. The build's own output goes to stderr,
# so a failed build shows why; the last line on stdout is the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=default
for arg in "$@"; do
  case "$arg" in
    --sanitize) preset=sanitizers ;;
    --ci) preset=ci ;;
    *) echo "build.sh: unknown argument $arg" >&2; exit 2 ;;
  esac
done
case "$preset" in
  sanitizers) build="${BUILD_DIR:-$root/build-asan}" ;;
  ci) build="${BUILD_DIR:-$root/build-ci}" ;;
  *) build="${BUILD_DIR:-$root/build}" ;;
esac
jobs="${SUPRIMENTOS_JOBS:-$(nproc)}"
(cd "$root" && cmake --preset "$preset" -B "$build") >&2
cmake --build "$build" -j"$jobs" >&2
echo "$build"
