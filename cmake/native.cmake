# Toolchain for the native 64-bit build of the libraries that need no Java
# VM, with a sanitizer: KIV_SANITIZE is "thread" (ThreadSanitizer) or
# "address" (AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer). Every report is an error that ends the program.
set(KIV_SANITIZE thread CACHE STRING "thread or address")
set_property(CACHE KIV_SANITIZE PROPERTY STRINGS thread address)
if(KIV_SANITIZE STREQUAL "thread")
  set(kiv_sanitize_flags "-fsanitize=thread")
elseif(KIV_SANITIZE STREQUAL "address")
  set(kiv_sanitize_flags "-fsanitize=address,undefined -fno-sanitize-recover=all")
else()
  message(FATAL_ERROR "KIV_SANITIZE must be thread or address, not '${KIV_SANITIZE}'")
endif()
set(CMAKE_C_FLAGS_INIT "${kiv_sanitize_flags} -fno-omit-frame-pointer")
set(CMAKE_CXX_FLAGS_INIT "${kiv_sanitize_flags} -fno-omit-frame-pointer")
if(KIV_SANITIZE STREQUAL "address")
  # GCC's flow analysis under the address sanitizer reports members of
  # <regex>'s own states as maybe uninitialised; the i386 build keeps the
  # warning for our code.
  string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-maybe-uninitialized")
endif()
# -O1 and line tables only: the lanes build and run once, so compile time
# counts more than the speed of the code, and reports need file and line, not
# variables.
# (Set as the cache entries themselves: an _INIT value would only be put
# before the compiler's own -O2 -g.)
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG" CACHE STRING "")
# The lanes run tests, not benchmarks.
set(KIV_BENCHMARKS OFF CACHE BOOL "")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${kiv_sanitize_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${kiv_sanitize_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${kiv_sanitize_flags}")
