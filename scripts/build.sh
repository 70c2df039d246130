#!/usr/bin/env bash
# Configures and builds the whole tree (32-bit) in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
