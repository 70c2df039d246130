/*
 * JNITAB: writes the C source of the lookup table through which the Java VM
 * finds the toolkit's native methods.
 *
 *   JNITAB -h:<JNI header> [-h:<JNI header>...] -out:<lookup source>
 *
 * The headers are those that `javac -h` writes for the Java classes; every
 * native function declared in them becomes one row of a table sorted by
 * byte-wise name, searched by the exported jni_lookup. The source is written
 * to a temporary file that replaces the output only when all went well, so a
 * failed run never leaves a table that a build would take as up to date.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "table_text.h"

enum {
    MAX_HEADERS = 50,
    MAX_NAME = 255, /* class names and native names */
    MAX_OUTPUT_PATH = 511,
    PIECE_SIZE = 2048 /* a header line, or 2047 characters of a longer one */
};

static const char kTempSuffix[] = ".tmp";

typedef struct JniNativeEntry {
    char name[MAX_NAME + 1];
    struct JniNativeEntry *next;
} JniNativeEntry;

typedef struct JniClassEntry {
    char name[MAX_NAME + 1];
    JniNativeEntry *natives;
    JniNativeEntry **nativesEnd;
    struct JniClassEntry *next;
} JniClassEntry;

/* What the header scan has found so far. The comment state and the current
   class name carry over from one header to the next. */
typedef struct {
    int inComment;
    char className[MAX_NAME + 1];
    JniClassEntry *classes;
    JniClassEntry **classesEnd;
    size_t nativeCount;
} Scan;

static void *allocate(size_t size)
{
    void *block = calloc(1, size);
    if (block == NULL)
        fputs("JNITAB: Out of memory\n", stderr);
    return block;
}

static size_t trimEnd(const char *text, size_t length, const char *characters)
{
    while (length > 0 && strchr(characters, text[length - 1]) != NULL)
        length--;
    return length;
}

/* Trims a piece in place: trailing blanks and tabs, then the line end, then
   blanks and tabs before it, then leading blanks and tabs. */
static char *trim(char *text)
{
    size_t length = strlen(text);
    length = trimEnd(text, length, " \t");
    length = trimEnd(text, length, "\r\n");
    length = trimEnd(text, length, " \t");
    text[length] = '\0';
    return text + strspn(text, " \t");
}

/* The class name only groups the natives in the scan, so a longer one is cut
   to its field rather than refused. */
static void setClassName(Scan *scan, const char *name)
{
    size_t length = strlen(name);
    if (length > MAX_NAME)
        length = MAX_NAME;
    memcpy(scan->className, name, length);
    scan->className[length] = '\0';
}

static JniClassEntry *currentClass(Scan *scan)
{
    JniClassEntry *entry;
    for (entry = scan->classes; entry != NULL; entry = entry->next)
        if (strcmp(entry->name, scan->className) == 0)
            return entry;
    entry = allocate(sizeof *entry);
    if (entry == NULL)
        return NULL;
    strcpy(entry->name, scan->className);
    entry->nativesEnd = &entry->natives;
    *scan->classesEnd = entry;
    scan->classesEnd = &entry->next;
    return entry;
}

/* A native name is written into the table as it stands, so one that does not
   fit its field is refused: a cut name would name no function. */
static int addNative(Scan *scan, const char *name, const char *headerPath)
{
    JniClassEntry *owner;
    JniNativeEntry *entry;
    if (strlen(name) > MAX_NAME) {
        fprintf(stderr, "JNITAB: Native name too long in %s: %s\n", headerPath, name);
        return 0;
    }
    owner = currentClass(scan);
    entry = owner != NULL ? allocate(sizeof *entry) : NULL;
    if (entry == NULL)
        return 0;
    strcpy(entry->name, name);
    *owner->nativesEnd = entry;
    owner->nativesEnd = &entry->next;
    scan->nativeCount++;
    return 1;
}

static int scanPiece(Scan *scan, char *piece, const char *headerPath)
{
    char *text = trim(piece);
    char *found;
    if (strcmp(text, "/*") == 0) {
        scan->inComment = 1;
        scan->className[0] = '\0';
    } else if (scan->inComment) {
        if (strcmp(text, "*/") == 0)
            scan->inComment = 0;
        else if ((found = strstr(text, "* Class: ")) != NULL)
            setClassName(scan, trim(found + strlen("* Class: ")));
    } else if (strncmp(text, "JNIEXPORT", strlen("JNIEXPORT")) == 0 &&
               (found = strstr(text, "JNICALL Java_")) != NULL) {
        return addNative(scan, found + strlen("JNICALL "), headerPath);
    }
    return 1;
}

static int scanHeader(Scan *scan, const char *path)
{
    char piece[PIECE_SIZE];
    int ok = 1;
    FILE *header = fopen(path, "r");
    if (header == NULL) {
        fprintf(stderr, "Header File Not Found: %s\n", path);
        return 0;
    }
    while (ok && fgets(piece, sizeof piece, header) != NULL)
        ok = scanPiece(scan, piece, path);
    if (ok && ferror(header)) {
        fprintf(stderr, "JNITAB: Unable to read header file: %s\n", path);
        ok = 0;
    }
    fclose(header);
    return ok;
}

static void freeScan(Scan *scan)
{
    while (scan->classes != NULL) {
        JniClassEntry *entry = scan->classes;
        scan->classes = entry->next;
        while (entry->natives != NULL) {
            JniNativeEntry *native = entry->natives;
            entry->natives = native->next;
            free(native);
        }
        free(entry);
    }
}

/* A gap sort into ascending byte order; the last pass, with gap 1, is an
   insertion sort. */
static void sortNames(const char **names, size_t count)
{
    size_t gap, i, j;
    for (gap = count / 2; gap > 0; gap /= 2) {
        for (i = gap; i < count; i++) {
            for (j = i; j >= gap && strcmp(names[j - gap], names[j]) > 0; j -= gap) {
                const char *swap = names[j - gap];
                names[j - gap] = names[j];
                names[j] = swap;
            }
        }
    }
}

/* Writes the source; a write error shows in the stream's error indicator. */
static int writeTable(FILE *out, const Scan *scan, const char *const *headers, int headerCount)
{
    const JniClassEntry *owner;
    const JniNativeEntry *native;
    size_t count = 0, i;
    int h;
    const char **names = allocate(scan->nativeCount * sizeof *names);
    if (names == NULL)
        return 0;
    for (owner = scan->classes; owner != NULL; owner = owner->next)
        for (native = owner->natives; native != NULL; native = native->next)
            names[count++] = native->name;
    sortNames(names, count);

    fputs(SOURCE_HEAD, out);
    for (h = 0; h < headerCount; h++)
        fprintf(out, "#include \"%s\"\n", headers[h]);
    fputs(TABLE_HEAD, out);
    for (i = 0; i < count; i++)
        fprintf(out, "   { \"%s\", (unsigned int) %s },  \n", names[i], names[i]);
    fputs(TABLE_TAIL, out);
    free(names);
    return 1;
}

/* Scans the headers and writes the table to out; reports every failure. */
static int generate(FILE *out, const char *const *headers, int headerCount)
{
    Scan scan = { 0 };
    int ok = 1, h;
    scan.classesEnd = &scan.classes;
    for (h = 0; ok && h < headerCount; h++)
        ok = scanHeader(&scan, headers[h]);
    if (ok && scan.nativeCount == 0) {
        fputs("JNITAB: No natives found\n", stderr);
        ok = 0;
    }
    ok = ok && writeTable(out, &scan, headers, headerCount);
    freeScan(&scan);
    return ok;
}

int main(int argc, char **argv)
{
    const char *headers[MAX_HEADERS];
    int headerCount = 0, i, ok, written;
    const char *outputPath = NULL;
    char tempPath[MAX_OUTPUT_PATH + sizeof kTempSuffix];
    FILE *out;

    if (argc < 3) {
        fputs("Arguments Required: -h:javah_header_file  -out:lookup_file\n", stderr);
        return EXIT_FAILURE;
    }
    for (i = 1; i < argc; i++) {
        const char *arg = argv[i];
        size_t length = strlen(arg);
        if (length >= 9 && strncmp(arg, "-h:", 3) == 0) {
            if (headerCount == MAX_HEADERS) {
                fprintf(stderr, "JNITAB: MAX HEADER FILES exceeded (%d)\n", MAX_HEADERS);
                return EXIT_FAILURE;
            }
            /* The path goes into an #include line of the generated source. */
            if (strpbrk(arg + 3, "\"\r\n") != NULL) {
                fprintf(stderr, "JNITAB: Header path cannot be included: %s\n", arg + 3);
                return EXIT_FAILURE;
            }
            headers[headerCount++] = arg + 3;
        } else if (length >= 6 && strncmp(arg, "-out:", 5) == 0) {
            if (length - 5 > MAX_OUTPUT_PATH) {
                fprintf(stderr, "JNITAB: Output path too long: %s\n", arg + 5);
                return EXIT_FAILURE;
            }
            outputPath = arg + 5;
        } else {
            fprintf(stderr, "JNITAB: Extraneous argument - ignored: %s\n", arg);
        }
    }
    if (headerCount == 0) {
        fputs("One or More Required: -h:javah_header_file\n", stderr);
        return EXIT_FAILURE;
    }
    if (outputPath == NULL) {
        fputs("Required: -out:lookup_file\n", stderr);
        return EXIT_FAILURE;
    }

    strcpy(tempPath, outputPath);
    strcat(tempPath, kTempSuffix);
    out = fopen(tempPath, "w");
    if (out == NULL) {
        fprintf(stderr, "JNITAB: Unable to create lookup header file: %s\n", outputPath);
        return EXIT_FAILURE;
    }
    ok = generate(out, headers, headerCount);
    written = !ferror(out);
    written = fclose(out) == 0 && written;
    if (ok && !written) {
        fprintf(stderr, "JNITAB: Unable to write lookup header file: %s\n", outputPath);
        ok = 0;
    }
    if (ok && rename(tempPath, outputPath) != 0) {
        fprintf(stderr, "JNITAB: Unable to create lookup header file: %s\n", outputPath);
        ok = 0;
    }
    if (!ok)
        remove(tempPath);
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
