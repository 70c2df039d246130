/* Files held in memory, changed there and written back as a whole. */
#ifndef LAUNCHFORGE_FILEDATA_H
#define LAUNCHFORGE_FILEDATA_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FileData {
    char *path; /* heap copy, NUL-terminated, separators as '/' */
    unsigned char *data;
    int size;
} FileData;

/* Results of replaceToken. */
enum { REPLACE_DONE = 1, REPLACE_NOT_FOUND = 2, REPLACE_BAD_ARGUMENTS = 3, REPLACE_NO_MEMORY = 4 };

FileData *loadFile(const char *path);
bool saveFile(const FileData *file);
bool renameFile(FileData *file, const char *newPath);
void freeFileData(FileData *file);
int replaceToken(FileData *file, const char *token, const char *replacement);

/* Copies a path, turning '\' separators into '/'. */
char *copyPath(const char *path);

#ifdef __cplusplus
}
#endif

#endif
