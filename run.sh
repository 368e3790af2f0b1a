#!/usr/bin/env bash
# Installs what is missing, builds the release and starts Kontava.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/bin/kontava "$@"
