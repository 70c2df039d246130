#!/usr/bin/env bash
# Checks that every C and C++ source of the tree is laid out by the
# .clang-format of its folder; with --fix, formats them in place instead.
# Inputs of the tools' tests (headers as javac writes them) are left as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h' ':!:tools/jnitab/tests/fixtures/*')
if [[ "${1:-}" == --fix ]]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run -Werror "${files[@]}"
fi
