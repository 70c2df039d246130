# Writes the sample scene as a float and as a fixed-point C header, then
# compiles header_program.c against each as C99 and as C++ with every
# warning an error, links it with the library and runs it.
#   cmake -DGENERATOR=<header_sample> -DCC=<c compiler> -DCXX=<c++ compiler>
#         -DFLAGS=<compiler flags> -DINCLUDE=<include folder> -DLIBRARY=<libscenemodel.a>
#         -DSOURCE=<header_program.c> -DWORK=<folder> -P header_program.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/float ${WORK}/fixed)
execute_process(COMMAND ${GENERATOR} ${WORK}/float/scene.h ${WORK}/fixed/scene.h RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "writing the headers failed: ${result}")
endif()
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(warnings -Wall -Wextra -Werror -pedantic)
foreach(kind IN ITEMS float fixed)
  set(defines)
  if(kind STREQUAL "fixed")
    set(defines -DHUL_FIXED)
  endif()
  foreach(language IN ITEMS c c++)
    if(language STREQUAL "c")
      set(compiler ${CC} -std=c99 -x c)
    else()
      set(compiler ${CXX} -std=c++20 -x c++)
    endif()
    set(program ${WORK}/${kind}_${language}_program)
    execute_process(
      COMMAND ${compiler} ${flags} ${warnings} ${defines} -I${INCLUDE} -I${WORK}/${kind}
              ${SOURCE} -x none ${LIBRARY} -lstdc++ -lm -lpthread -o ${program}
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${kind} header as ${language}: the compiler failed")
    endif()
    execute_process(COMMAND ${program} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${kind} header as ${language}: the program found wrong values")
    endif()
  endforeach()
endforeach()
