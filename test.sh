#!/usr/bin/env bash
# Installs what is missing, checks the format, builds with AddressSanitizer and UBSan, and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --preset debug -j "$(nproc)" "$@"
