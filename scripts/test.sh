#!/usr/bin/env bash
# Sets up what is missing, builds and runs every test; the tests start their
# own throw-away database cluster. --sanitize or --ci choose the build (see
# build.sh); every other argument goes to ctest, e.g. `test.sh -R Query`,
# `test.sh --sanitize -R Query -V`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_args=()
ctest_args=()
for arg in "$@"; do
  case "$arg" in
    --sanitize | --ci) build_args+=("$arg") ;;
    *) ctest_args+=("$arg") ;;
  esac
done
bash "$root/scripts/setup.sh"
build=$(bash "$root/scripts/build.sh" "${build_args[@]}" | tail -n 1)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
ctest --test-dir "$build" --output-on-failure -j"${SUPRIMENTOS_JOBS:-$(nproc)}" "${ctest_args[@]}"
