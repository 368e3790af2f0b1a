#!/usr/bin/env bash
# Fails, naming the lines, when a tracked C++ source differs from the house format (.clang-format).
# Run clang-format -i on the file to mend it.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r -P "$(nproc)" -n 20 clang-format --dry-run --Werror
else
  find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 -r -P "$(nproc)" -n 20 clang-format --dry-run --Werror
fi
