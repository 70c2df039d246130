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

# Every folder of the tree (KIV_ALL_SUBDIRS in CMakeLists.txt, in dependency
# order) but those that need the Java VM: its stand-in and the launcher that
# runs it. java/ then only compiles the classes whose headers tools/jnitab's
# tests read and whose natives symbian/ binds. The thread lane also leaves out
# the exporter's plug-in with its stand-ins (platform/win32, platform/max,
# platform/d3dx) and the launcher generator: none of them starts a thread or
# a process (the plug-in's one threaded step, the stripper, is the scene
# model's and runs under the thread lane there). JNITAB stays: the toolkit
# compiles in the table it generates.
# Of the test programs, the thread lane builds and runs only those in which
# threads start, and of some only the threaded cases (cmake/thread-lane.cmake).
mapfile -t all_folders < <(sed -n '/^set(KIV_ALL_SUBDIRS/,/^)/{/^set(/d;/^)/d;s/^ *//;p}' CMakeLists.txt)
[ ${#all_folders[@]} -gt 0 ] || { echo "sanitize: no folders found in CMakeLists.txt" >&2; exit 2; }
needs_vm=(platform/tarn symbian/build/new-launcher/launcher)
no_threads=(platform/win32 platform/max platform/d3dx symbian/tools/launchforge platform/elftran exporter/plugin)
# The folders of aList (a name) without those of the names after it.
without() {
  local -n list=$1
  shift
  local left=() folder excluded name
  for folder in "${list[@]}"; do
    excluded=0
    for name in "$@"; do
      local -n skip=$name
      [[ " ${skip[*]} " == *" $folder "* ]] && excluded=1
    done
    [ $excluded -eq 1 ] || left+=("$folder")
  done
  echo "${left[*]}"
}
read -ra address_folders <<<"$(without all_folders needs_vm)"
read -ra thread_folders <<<"$(without all_folders needs_vm no_threads)"

failed=0
for lane in "${lanes[@]}"; do
  case $lane in
    thread) build=build-tsan folders=("${thread_folders[@]}") ;;
    address) build=build-asan folders=("${address_folders[@]}") ;;
    *) echo "sanitize: no lane '$lane' (thread or address)" >&2; exit 2 ;;
  esac
  reports=$PWD/$build/sanitizer-reports
  suppressions=$PWD/scripts/lsan-suppressions.txt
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
    LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0" \
    ctest --output-on-failure -j "$(nproc)") || status=$?
  if [ -n "$(ls -A "$reports")" ]; then
    cat "$reports"/*
    status=1
  fi
  [ $status -eq 0 ] || { echo "sanitize: the $lane lane failed" >&2; failed=1; }
done
exit $failed
