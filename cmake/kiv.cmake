# Shared build helpers.

# A clang build (the fuzz targets') takes the GCC-only warning options of
# the native toolchain quietly.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-Wno-unknown-warning-option)
endif()

# 64-bit file offsets and inode numbers: a 32-bit readdir or stat fails with
# EOVERFLOW on file systems with large inode numbers.
add_compile_definitions(_FILE_OFFSET_BITS=64)

find_package(GTest REQUIRED)
include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/thread-lane.cmake)

# The emulated drives (c/, d/, z/) and sys/bin, where RLibrary and RProcess
# find the platform's libraries and programs.
set(KIV_EMULATOR_ROOT ${CMAKE_BINARY_DIR}/emulator)
set(KIV_SYS_BIN ${KIV_EMULATOR_ROOT}/sys/bin)
file(MAKE_DIRECTORY ${KIV_SYS_BIN} ${KIV_EMULATOR_ROOT}/c ${KIV_EMULATOR_ROOT}/d ${KIV_EMULATOR_ROOT}/z)

# Links with gold where the compiler can use it: it links the test programs
# and libraries in about half the time of the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold KIV_HAVE_GOLD)
if(KIV_HAVE_GOLD)
  add_link_options(-fuse-ld=gold)
endif()

# kiv_test_build_options(<target>)
# Test programs carry line tables only (-g1): file and line for a backtrace,
# at four fifths of the compile time and a third of the object size of full
# debug information. In the i386 build they are optimised at -O1: a test
# source compiles in about three quarters of its -O2 time, the warnings that
# need flow analysis still run, and the tests' own code is a small part of
# what they run under qemu. The code under test keeps the build's own
# options.
# In the address lane the test programs' own code is built without
# optimisation (-O0): the sanitizers instrument it all the same, at -O1 the
# address sanitizer's instrumentation passes make a test source a good
# quarter slower to compile, and the warnings that need the optimiser's flow
# analysis are checked in the i386 build of the same sources. Nor do they
# check the dynamic type of each object they call (UndefinedBehaviorSanitizer's
# vptr check): in a test source full of GoogleTest's assertions that check
# alone is a good third of the compile time. The libraries under test keep
# the lane's -O1 and every check. (The thread lane's tests compiled no
# faster at -O0, so they keep -O1.)
function(kiv_test_build_options target)
  if(KIV_SANITIZE STREQUAL "address")
    target_compile_options(${target} PRIVATE -O0 -fno-sanitize=vptr)
  elseif(NOT KIV_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1> $<$<CONFIG:RelWithDebInfo>:-g1>)
  endif()
endfunction()

# How long a test program, and one case in it, may run. Natively the
# slowest case takes a few seconds, so a deadlock (a missing unlock, a lost
# wake) is reported within a minute by the case's watchdog; a whole
# program gets three minutes, as the stripper's takes 25 s on one core of a
# loaded machine. Under qemu-user (a
# kernel without 32-bit support, where scripts/setup.sh registers qemu for
# i386 programs) and in the sanitizer lanes the programs run several times
# slower and get the long time-outs. KIV_TESTS_SLOW chooses by hand.
function(kiv_tests_run_slowly variable)
  set(slow OFF)
  if(KIV_SANITIZE OR CMAKE_CROSSCOMPILING_EMULATOR)
    set(slow ON)
  elseif(NOT CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    set(slow ON)
  elseif(EXISTS /proc/sys/fs/binfmt_misc/qemu-i386)
    file(READ /proc/sys/fs/binfmt_misc/qemu-i386 entry)
    if(entry MATCHES "^enabled")
      set(slow ON)
    endif()
  endif()
  set(${variable} ${slow} PARENT_SCOPE)
endfunction()
# (Detected at every configure, not cached: a machine may register qemu
# after the build folder was made.)
if(DEFINED KIV_TESTS_SLOW)
  set(kiv_slow ${KIV_TESTS_SLOW})
else()
  kiv_tests_run_slowly(kiv_slow)
endif()
if(kiv_slow)
  message(STATUS "Test programs run slowly (emulated or under a sanitizer): long time-outs")
  set(KIV_PROGRAM_TIMEOUT 900)
  set(KIV_VM_PROGRAM_TIMEOUT 300)
  set(KIV_CASE_TIMEOUT 300)
else()
  set(KIV_PROGRAM_TIMEOUT 180)
  set(KIV_VM_PROGRAM_TIMEOUT 180)
  set(KIV_CASE_TIMEOUT 30)
endif()

# The test programs' main: GoogleTest's, with a watchdog that ends a case
# running longer than KIV_CASE_TIMEOUT with the stacks of every thread
# (cmake/testmain). The VM programs have mains of their own and call the
# watchdog themselves.
if(NOT TARGET kiv_case_watchdog)
  add_library(kiv_case_watchdog STATIC ${CMAKE_CURRENT_LIST_DIR}/testmain/casewatchdog.cpp)
  target_include_directories(kiv_case_watchdog PUBLIC ${CMAKE_CURRENT_LIST_DIR}/testmain)
  target_link_libraries(kiv_case_watchdog PUBLIC GTest::gtest)
  add_library(kiv_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/testmain/testmain.cpp)
  target_link_libraries(kiv_test_main PUBLIC kiv_case_watchdog)
endif()

# kiv_test(<name> [VM] SOURCES <files...> LIBS <targets...>)
# A GoogleTest program, run with the build's emulator root as one CTest test
# that runs all its cases in one process (kiv_add_gtest_program). A VM program
# (one that runs its cases inside a Java VM, with a main of its own) has a
# shorter time-out: a VM starts once per process, and a hung one is better
# ended early.
# Under a sanitizer (cmake/native.cmake) a program runs in a process group of
# its own: child processes it leaves running are ended with it
# (cmake/run-in-group.sh).
function(kiv_test name)
  cmake_parse_arguments(T "VM" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  kiv_test_build_options(${name})
  if(T_VM)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock kiv_case_watchdog)
    set(timeout ${KIV_VM_PROGRAM_TIMEOUT})
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock kiv_test_main)
    set(timeout ${KIV_PROGRAM_TIMEOUT})
  endif()
  if(NOT KIV_SANITIZE)
    kiv_add_gtest_program(${name} TIMEOUT ${timeout})
    return()
  endif()
  # The thread lane neither builds nor runs the programs in which no thread
  # starts, and runs only the threaded cases of those that name them
  # (cmake/thread-lane.cmake). A VM lane builds and runs only the programs
  # that host the VM.
  kiv_hosts_vm(${T_VM} hosts_vm)
  if((KIV_SANITIZE STREQUAL "thread" AND name IN_LIST KIV_SINGLE_THREAD_TESTS) OR (KIV_VM_LANE AND NOT hosts_vm))
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/cmake/run-in-group.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "EMULATOR_ROOT=${KIV_EMULATOR_ROOT};KIV_CASE_TIMEOUT=${KIV_CASE_TIMEOUT}"
    TIMEOUT ${timeout})
  if(KIV_SANITIZE STREQUAL "thread" AND DEFINED KIV_THREAD_CASES_${name})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=${KIV_THREAD_CASES_${name}}")
  endif()
endfunction()

# A native build with KIV_VM_LANE on (scripts/sanitize.sh vm and vm-thread)
# is a lane of the code that hosts the Java VM, on the machine's own 64-bit
# VM: of the test programs it builds and runs only the VM programs and those
# of the VM stand-in's and the launcher's folders (KIV_VM_HOST_FOLDERS).
option(KIV_VM_LANE "Build and run only the test programs that host the Java VM" OFF)
set(KIV_VM_HOST_FOLDERS platform/tarn symbian/build/new-launcher/launcher)
# kiv_hosts_vm(<is a VM program> <variable>): whether a test program made in
# the current folder hosts the VM.
function(kiv_hosts_vm is_vm variable)
  set(hosts ${is_vm})
  foreach(folder IN LISTS KIV_VM_HOST_FOLDERS)
    set(host_folder ${PROJECT_SOURCE_DIR}/${folder})
    cmake_path(IS_PREFIX host_folder "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE below)
    if(below)
      set(hosts ON)
    endif()
  endforeach()
  set(${variable} ${hosts} PARENT_SCOPE)
endfunction()

# kiv_add_gtest_program(<target> [TIMEOUT <seconds>])
# Registers a GoogleTest program as one CTest test, named as the target, that
# runs every case in one process with the build's emulator root. Under
# qemu-user the start of an i386 program costs more than most of its cases,
# so a process per case (or a run at build time to list the cases) would
# spend most of the test time starting programs; and a program's cases must
# pass one after another in one process anyway. `ctest --output-on-failure`
# shows a failing program's output whole: the case that crashed is its last
# line, and GoogleTest names the failed cases at its end.
# `<program> --gtest_filter=<pattern>` runs single cases.
function(kiv_add_gtest_program target)
  cmake_parse_arguments(T "" "TIMEOUT" "" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${KIV_PROGRAM_TIMEOUT})
  endif()
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "EMULATOR_ROOT=${KIV_EMULATOR_ROOT};KIV_CASE_TIMEOUT=${KIV_CASE_TIMEOUT}"
    TIMEOUT ${T_TIMEOUT})
endfunction()

# kiv_platform_dll(<target> <platform file name>)
# Places a shared library in sys/bin under the name the platform loads it by
# (RLibrary::Load("kivpeer10.dll") finds sys/bin/kivpeer10.dll), and hides
# every symbol but the ordinal table.
function(kiv_platform_dll target dllname)
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${KIV_SYS_BIN}/${dllname})
endfunction()

# kiv_folder_tests(<prefix> <folder> LIBS <targets...>)
# One test program per component: <folder>/<component>_test.cpp becomes the
# program <prefix>_<component>_test.
function(kiv_folder_tests prefix folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  foreach(test_source IN LISTS test_sources)
    get_filename_component(test_name ${test_source} NAME_WE)
    kiv_test(${prefix}_${test_name} SOURCES ${test_source} LIBS ${T_LIBS})
  endforeach()
endfunction()

# The Java VM of the build's architecture: jni.h for the JNI code and libjvm
# for the VM stand-in, which loads it at run time. The i386 OpenJDK 17 in the
# 32-bit build; the machine's own 64-bit one in the native builds
# (cmake/native.cmake).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(KIV_JDK /usr/lib/jvm/java-17-openjdk-amd64)
else()
  set(KIV_JDK /usr/lib/jvm/java-17-openjdk-i386)
endif()
find_path(KIV_JNI_INCLUDE_DIR jni.h
  PATHS ${KIV_JDK}/include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "Folder of jni.h of the build's Java VM")
set(KIV_LIBJVM ${KIV_JDK}/lib/server/libjvm.so)

# KIV_BENCHMARKS=OFF leaves every program that links Google Benchmark out of
# the default build (they are still targets, built when named).
option(KIV_BENCHMARKS "Build the benchmark programs" ON)
# kiv_targets_below(<folder> <variable>): the targets made in <folder> and
# the folders below it.
function(kiv_targets_below dir variable)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    kiv_targets_below(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# kiv_benchmarks_below(<folder> <variable>): the programs made in <folder>
# and the folders below it that link Google Benchmark.
function(kiv_benchmarks_below dir variable)
  kiv_targets_below(${dir} targets)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(libs AND "benchmark::benchmark" IN_LIST libs)
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

function(kiv_exclude_benchmarks dir)
  kiv_benchmarks_below(${dir} targets)
  foreach(target IN LISTS targets)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endforeach()
endfunction()

# kiv_list_benchmarks(<folder>): writes benchmarks.txt in the build folder,
# one line per benchmark program: its target and its file (the native
# benchmark lane, scripts/bench-native.sh, builds and runs them from it).
function(kiv_list_benchmarks dir)
  kiv_benchmarks_below(${dir} targets)
  set(lines "")
  foreach(target IN LISTS targets)
    string(APPEND lines "${target} $<TARGET_FILE:${target}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/benchmarks.txt CONTENT "${lines}")
endfunction()

# kiv_unity_libraries(<folder>): every shared library of <folder> and the
# folders below it compiles as a unity build (the top-level CMakeLists.txt
# says why). Static archives and the object libraries they are made of keep
# one source per object: a test program that links an archive takes only
# the members it needs, and the test's own fakes stand in for the sources
# it leaves out (a unity member would bring the real definitions in beside
# the fakes).
function(kiv_unity_libraries dir)
  kiv_targets_below(${dir} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(SHARED|MODULE)_LIBRARY$")
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    endif()
  endforeach()
endfunction()

# kiv_unity_alone(<folder> <sources...>): the sources (relative to <folder>,
# where their library is made) compile on their own, outside the unity
# batches, if <folder> is built.
function(kiv_unity_alone folder)
  if(KIV_SUBDIRS AND NOT folder IN_LIST KIV_SUBDIRS)
    return()
  endif()
  foreach(source IN LISTS ARGN)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${folder}/${source} DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# kiv_fuzzer(<name> SOURCES <files...> [LIBS <targets...>] [INCLUDES <folders...>]
#            [DEFINITIONS <definitions...>] [REGRESSIONS <folder>])
# A libFuzzer target, in a native clang build with KIV_FUZZ on and the
# address sanitizer (scripts/fuzz.sh builds and runs them all). Its own
# sources carry the fuzzer's coverage; a library whose code it drives gets
# it with -fsanitize=fuzzer-no-link in its own folder. In every other build
# the target's findings, one input a file in the folder REGRESSIONS, run
# through the same sources in the test <name>_regressions, so that a fault
# mended stays mended.
function(kiv_fuzzer name)
  cmake_parse_arguments(F "" "REGRESSIONS" "SOURCES;LIBS;INCLUDES;DEFINITIONS" ${ARGN})
  if(KIV_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(F_REGRESSIONS)
    # The inputs by name: a 32-bit program under emulation may not list a
    # folder.
    file(GLOB inputs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${F_REGRESSIONS}/*)
    set(name ${name}_regressions)
    kiv_test(${name} SOURCES ${F_SOURCES} ${PROJECT_SOURCE_DIR}/platform/euser/testsupport/fuzzregressions.cpp
      LIBS ${F_LIBS})
    list(JOIN inputs "|" input_list)
    target_compile_definitions(${name} PRIVATE KIV_FUZZ_REGRESSIONS="${input_list}")
  else()
    return()
  endif()
  target_include_directories(${name} PRIVATE ${F_INCLUDES})
  target_compile_definitions(${name} PRIVATE ${F_DEFINITIONS})
endfunction()
