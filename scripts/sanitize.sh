#!/usr/bin/env bash
# Builds the folders that need no Java VM natively 64-bit (cmake/native.cmake)
# and runs their tests, each program as one process: once under
# ThreadSanitizer (build-tsan/), once under AddressSanitizer with
# UndefinedBehaviorSanitizer and LeakSanitizer (build-asan/). The vm lanes do
# the same for the code that hosts the Java VM (the VM stand-in, the launcher,
# the natives' VM programs) on the machine's own 64-bit VM: vm under
# AddressSanitizer with UndefinedBehaviorSanitizer and LeakSanitizer,
# vm-thread under ThreadSanitizer. A report in any process, a test's child
# processes too, fails the run.
#   scripts/sanitize.sh [thread|address|vm|vm-thread]...   (thread and address
#   when none is named)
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
# The vm lanes build the VM stand-in, the launcher and what they and the
# natives' VM programs need (cmake/kiv.cmake: KIV_VM_LANE); of the test
# programs only theirs. They share the build folder of their sanitizer's lane:
# the compiler runs with the same options, so after that lane only the
# VM-hosting code is left to build.
not_for_vm=(platform/ecom platform/bluetooth platform/win32 platform/max platform/d3dx platform/elftran
  exporter/scenemodel exporter/plugin src/wlanapi src/Vibration hidserv)
read -ra address_folders <<<"$(without all_folders needs_vm)"
read -ra thread_folders <<<"$(without all_folders needs_vm no_threads)"
read -ra vm_folders <<<"$(without all_folders not_for_vm)"

failed=0
for lane in "${lanes[@]}"; do
  vm=OFF vm_asan="" vm_tsan=""
  case $lane in
    thread) build=build-tsan sanitizer=thread folders=("${thread_folders[@]}") ;;
    address) build=build-asan sanitizer=address folders=("${address_folders[@]}") ;;
    # The VM handles SIGSEGV, SIGBUS and SIGFPE itself (null checks, safepoint
    # polls and divisions in its compiled code fault on purpose): it installs
    # its handlers over AddressSanitizer's, which it is allowed to, and hands
    # on to them the faults that are not its own, so that a fault in our
    # code is a report. LeakSanitizer's record of the dynamic thread-local
    # storage of the VM's threads holds ranges it cannot read (its scan of
    # them crashes): with __tls_get_addr not intercepted it scans the static
    # thread-local storage only. The VM's own allocations are suppressed
    # (scripts/lsan-suppressions.txt).
    vm) build=build-asan sanitizer=address vm=ON folders=("${vm_folders[@]}")
      vm_asan=":handle_segv=1:allow_user_segv_handler=1:intercept_tls_get_addr=0" ;;
    # The VM is not instrumented and synchronises with atomics that
    # ThreadSanitizer cannot see: the accesses of the calls it makes to
    # intercepted functions are ignored (scripts/tsan-vm-suppressions.txt).
    vm-thread) build=build-tsan sanitizer=thread vm=ON folders=("${vm_folders[@]}")
      vm_tsan=":suppressions=$PWD/scripts/tsan-vm-suppressions.txt" ;;
    *) echo "sanitize: no lane '$lane' (thread, address, vm or vm-thread)" >&2; exit 2 ;;
  esac
  reports=$PWD/$build/sanitizer-reports
  suppressions=$PWD/scripts/lsan-suppressions.txt
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/native.cmake" -DKIV_SANITIZE="$sanitizer" \
    -DKIV_VM_LANE=$vm -DKIV_SUBDIRS="$(IFS=';'; echo "${folders[*]}")" >/dev/null
  cmake --build "$build"
  rm -rf "$reports"
  mkdir -p "$reports"
  # Reports go to files named after the process, so that those of child
  # processes are seen whatever their parents make of their exit.
  common="halt_on_error=1:log_path=$reports/report"
  status=0
  (cd "$build" &&
    TSAN_OPTIONS="$common:second_deadlock_stack=1$vm_tsan" \
    ASAN_OPTIONS="$common:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1$vm_asan" \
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
