# Rewrites a lookup table that JNITAB wrote for a native 64-bit build: its
# rows keep each native's address in unsigned int, which holds an address
# only where addresses have 32 bits (the phone's and the i386 build's, whose
# Java VM reads the table as it stands). Here the rows keep it in uintptr_t;
# jni_lookup and the table's order stay as JNITAB wrote them.
#
#   cmake -DINPUT=<JNITAB's table> -DOUTPUT=<table> -P widen.cmake
file(READ ${INPUT} table)
set(narrow_field "    unsigned int   procaddr;\n")
set(narrow_cast "(unsigned int) ")
string(FIND "${table}" "${narrow_field}" field_at)
if(field_at EQUAL -1)
  message(FATAL_ERROR "widen.cmake: no address field in ${INPUT}")
endif()
string(REPLACE "${narrow_field}" "    uintptr_t      procaddr;\n" table "${table}")
string(REPLACE "${narrow_cast}" "(uintptr_t) " table "${table}")
file(WRITE ${OUTPUT}.new "#include <stdint.h>\n${table}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
