#!/usr/bin/env bash
# Builds the folders that need no Java VM natively 64-bit (cmake/native.cmake)
# and runs their tests, each program as one process: once under
# ThreadSanitizer (build-tsan/), once under AddressSanitizer with
# UndefinedBehaviorSanitizer and LeakSanitizer (build-asan/). A report in
# any process, a test's child processes too, fails the run.
#   scripts/sanitize.sh [thread|address]...   (both when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

lanes=("$@")
[ ${#lanes[@]} -gt 0 ] || lanes=(thread address)

# In dependency order, as in CMakeLists.txt; java/ only compiles the classes
# whose headers tools/jnitab's tests read.
folders=(
  platform/euser platform/efsrv platform/gdi platform/icl platform/ws32 platform/mmf platform/cone platform/eikon platform/ecom platform/bluetooth
  platform/win32 platform/max platform/d3dx
  java tools/jnitab symbian/tools/launchforge
  exporter/scenemodel exporter/plugin
  symbian
  src/wlanapi src/Vibration hidserv
)

failed=0
for lane in "${lanes[@]}"; do
  case $lane in
    thread) build=build-tsan ;;
    address) build=build-asan ;;
    *) echo "sanitize: no lane '$lane' (thread or address)" >&2; exit 2 ;;
  esac
  reports=$PWD/$build/sanitizer-reports
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/native.cmake" -DKIV_SANITIZE="$lane" \
    -DKIV_SUBDIRS="$(IFS=';'; echo "${folders[*]}")" >/dev/null
  cmake --build "$build"
  rm -rf "$reports"
  mkdir -p "$reports"
  # Reports go to files named after the process, so that those of child
  # processes are seen whatever their parents make of their exit.
  common="halt_on_error=1:log_path=$reports/report"
  status=0
  (cd "$build" &&
    TSAN_OPTIONS="$common:second_deadlock_stack=1" \
    ASAN_OPTIONS="$common:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1" \
    UBSAN_OPTIONS="$common:print_stacktrace=1" \
    ctest --output-on-failure -j "$(nproc)") || status=$?
  if [ -n "$(ls -A "$reports")" ]; then
    cat "$reports"/*
    status=1
  fi
  [ $status -eq 0 ] || { echo "sanitize: the $lane lane failed" >&2; failed=1; }
done
exit $failed
