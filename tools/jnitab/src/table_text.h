/*
 * The fixed text of the lookup source that JNITAB writes: the lines before
 * the includes (SOURCE_HEAD), those between the includes and the rows
 * (TABLE_HEAD), and those after the rows (TABLE_TAIL). Shared with the
 * tool's tests, which compare whole tables.
 */
#ifndef JNITAB_TABLE_TEXT_H
#define JNITAB_TABLE_TEXT_H

/* Starts the generated source: string.h supplies the strcmp that jni_lookup in TABLE_TAIL calls.
   The tool writes one #include line per header right after this text, so every native a row names
   is declared before the rows refer to it. */
static const char SOURCE_HEAD[] = "#include <e32def.h>\n"
                                  "#include <string.h> // Needed for strcmp \n\n";

/* Follows the last include line, and the leading blank lines set it apart from the includes. Under
   C++ it opens an extern "C" block, which is closed at the end of TABLE_TAIL, so lookup_table and
   jni_lookup keep C linkage. Each row pairs a native's name with its address held as an unsigned
   int. The text ends by opening the array's initializer, into which the tool writes one row per
   native. */
static const char TABLE_HEAD[] = "\n\n"
                                 "#ifdef __cplusplus\n"
                                 "extern \"C\" {\n"
                                 "#endif\n"
                                 "\n"
                                 "typedef void (*TFunc)();\n"
                                 "\n"
                                 "typedef struct\n"
                                 "  {\n"
                                 "    char          *token;\n"
                                 "    unsigned int   procaddr;\n"
                                 "  } TABLE_ENTRY;\n"
                                 "\n"
                                 "// lookup_table MUST be defined as 'const' or this file will cause a build error \n"
                                 "// when comipling for the ARMI target\n"
                                 "const TABLE_ENTRY lookup_table[]=\n"
                                 "  {\n";

/* Closes the initializer and derives table_size from the rows written. jni_lookup is a binary
   search over an inclusive range, so the rows must be in strcmp order. top starts at 0 and bottom
   at the last index. While they are more than one apart, it compares the name with the row at mid
   and moves top or bottom onto mid; it then checks bottom and, last, top. With three rows, mid is
   1: a larger name sets top to 1, and rows 2 and then 1 are checked. With one row, only top is
   compared, and a name matching no row returns NULL. */
static const char TABLE_TAIL[] = "  };\n"
                                 "\n"
                                 "// table_size MUST be defined as 'const' or this file will cause a build error \n"
                                 "// when comipling for the ARMI target\n"
                                 "const int table_size = sizeof(lookup_table) / sizeof(TABLE_ENTRY);\n"
                                 "\n"
                                 "\n"
                                 "IMPORT_C TFunc jni_lookup(const char* aName);\n"
                                 "EXPORT_C TFunc jni_lookup(const char* aName)\n"
                                 "  {\n"
                                 "\tint       res=0;\n"
                                 "\tint       mid=0;\n"
                                 "\tint       top=0;\n"
                                 "\tint       bottom=table_size-1;\n"
                                 "\n"
                                 "\t// Loop while the number of the items left in the list is greater\n"
                                 "\t// than 2.  Each iteration will split the number of items left to search\n"
                                 "\t// in half\n"
                                 "\twhile ((bottom - top) > 1) {\n"
                                 "\t\t// This case handles the normal serach case where the number of \n"
                                 "\t\t// items left to search is greater than 2\n"
                                 "\t\tmid=(top+bottom)/2;\n"
                                 "\t\tres=strcmp(aName,lookup_table[mid].token);\n"
                                 "\t\tif (res==0) return((TFunc) lookup_table[mid].procaddr);\n"
                                 "\t\tif (res>0) top=mid; else bottom=mid;\n"
                                 "\t}\n"
                                 "\n"
                                 "\t// If there are two items left in the list then the bottom item should be\n"
                                 "\t// checked for a match\n"
                                 "\tif (bottom != top) {\n"
                                 "\t\t// Check the bottom item to see if it is a match\n"
                                 "\t\tres=strcmp(aName,lookup_table[bottom].token);\n"
                                 "\t\tif (res == 0) return ((TFunc) lookup_table[bottom].procaddr);\n"
                                 "\t}\n"
                                 "\n"
                                 "\t// Check the top item to see if it is a match\n"
                                 "\tres=strcmp(aName,lookup_table[top].token);\n"
                                 "\n"
                                 "\tif (res == 0) return ((TFunc) lookup_table[top].procaddr);\n"
                                 "\n"
                                 "\t// Neither the top or bottom items were a match so the \n"
                                 "\t// method must not exist in the file\n"
                                 "\treturn NULL;\n"
                                 "  }\n"
                                 "\n"
                                 "#ifdef __cplusplus\n"
                                 "}\n"
                                 "#endif\n"
                                 "\n";

#endif
