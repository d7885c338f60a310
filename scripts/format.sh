#!/usr/bin/env bash
# Formats every tracked .cpp and .h with the repository's .clang-format;
# with --check, changes nothing and fails listing the files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  differ=$(clang-format --dry-run "${files[@]}" 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
  if [ -n "$differ" ]; then
    echo "Formatting differs (scripts/format.sh formats them) in:"
    echo "$differ" | sed 's/^/  /'
    exit 1
  fi
else
  clang-format -i "${files[@]}"
fi
