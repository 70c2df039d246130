/*
 * Holds whole files in memory as FileData, loaded by loadFile, edited by replaceToken and written
 * back by saveFile, or by renameFile to a new path. Paths are stored with '/' separators through
 * copyPath. replaceToken first collects every match in a linked list, then either overwrites the
 * matches in place when the lengths agree or builds a resized buffer. Each function prints its own
 * message on failure, and freeFileData releases a FileData together with both of its buffers.
 */
#include "filedata.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

char *copyPath(const char *path)
{
    size_t length = strlen(path);
    char *copy = malloc(length + 1);
    if (!copy)
        return NULL;
    /* The loop runs to length inclusive, so the terminating NUL is copied too. */
    for (size_t i = 0; i <= length; ++i)
        copy[i] = path[i] == '\\' ? '/' : path[i];
    return copy;
}

/* Reads the whole file; returns its size, or -1 after printing why not. */
static int readWhole(FILE *stream, unsigned char **data)
{
    long end = -1;
    if (fseek(stream, 0, SEEK_END) == 0)
        end = ftell(stream);
    if (end < 0 || end > INT_MAX || fseek(stream, 0, SEEK_SET) != 0) {
        printf("Could not allocate space for file data.\n");
        return -1;
    }
    int size = (int)end;
    *data = malloc(size > 0 ? (size_t)size : 1);
    if (!*data) {
        printf("Could not allocate space for file data.\n");
        return -1;
    }
    size_t bytesRead = fread(*data, 1, (size_t)size, stream);
    if (bytesRead != (size_t)size) {
        printf("File read failed: bytesRead = %d, expected = %d\n", (int)bytesRead, size);
        free(*data);
        *data = NULL;
        return -1;
    }
    return size;
}

FileData *loadFile(const char *path)
{
    printf("Loading \"%s\"\n", path);
    FileData *file = calloc(1, sizeof *file);
    if (file)
        file->path = copyPath(path);
    if (!file || !file->path) {
        printf("Could not allocate space for file data.\n");
        free(file);
        return NULL;
    }
    FILE *stream = fopen(file->path, "rb");
    if (!stream) {
        printf("Could not open \"%s\" for reading.\n", path);
        freeFileData(file);
        return NULL;
    }
    /* A failed close also rejects the load, because size -1 sends the file to freeFileData below. */
    file->size = readWhole(stream, &file->data);
    if (fclose(stream) != 0) {
        printf("Could not close \"%s\".\n", path);
        file->size = -1;
    }
    if (file->size < 0) {
        freeFileData(file);
        return NULL;
    }
    return file;
}

bool saveFile(const FileData *file)
{
    if (!file || !file->path || !file->data) {
        printf("Save Failed: invalid FileData\n");
        return false;
    }
    printf("Saving changes to \"%s\"\n", file->path);
    FILE *stream = fopen(file->path, "wb");
    if (!stream) {
        printf("Save Failed: could not open FILE for writing\n");
        return false;
    }
    /* Each step runs even after an earlier one failed, so the stream is always closed; an empty
       file skips fwrite. */
    bool written = file->size == 0 || fwrite(file->data, 1, (size_t)file->size, stream) == (size_t)file->size;
    written = fflush(stream) == 0 && written;
    written = fclose(stream) == 0 && written;
    if (!written)
        printf("Failed.\n");
    return written;
}

bool renameFile(FileData *file, const char *newPath)
{
    if (!file || !file->path || !file->data) {
        printf("Rename Failed: invalid FileData\n");
        return false;
    }
    printf("Renaming \"%s\" to \"%s\"\n", file->path, newPath);
    char *path = copyPath(newPath);
    if (!path) {
        printf("Could not allocate space for file data.\n");
        return false;
    }
    free(file->path);
    file->path = path;
    /* Opening with "wb" creates or truncates the new path first, checking that it can be written
       before saveFile writes the data there. */
    FILE *stream = fopen(path, "wb");
    if (!stream || fclose(stream) != 0) {
        printf("Could not open \"%s\" for writing.\n", path);
        return false;
    }
    return saveFile(file);
}

void freeFileData(FileData *file)
{
    if (!file)
        return;
    free(file->data);
    free(file->path);
    free(file);
}

/* Byte offsets of the matches, in ascending order. */
typedef struct Match {
    size_t offset;
    struct Match *next;
} Match;

typedef struct {
    Match *first;
    size_t count;
} MatchList;

static void freeMatches(MatchList *list)
{
    while (list->first) {
        Match *next = list->first->next;
        free(list->first);
        list->first = next;
    }
}

/* Collects the non-overlapping matches from left to right; false when the
   list cannot be allocated. */
static bool findMatches(const unsigned char *data, size_t size, const char *token, size_t tokenLength, MatchList *list)
{
    Match **last = &list->first;
    list->first = NULL;
    list->count = 0;
    size_t i = 0;
    /* i never exceeds size, so the subtraction cannot wrap. After a match the scan resumes past
       it: "aa" in "aaaa" matches at 0 and 2, not at 1. */
    while (size - i >= tokenLength) {
        if (memcmp(data + i, token, tokenLength) != 0) {
            ++i;
            continue;
        }
        Match *match = malloc(sizeof *match);
        if (!match) {
            freeMatches(list);
            return false;
        }
        match->offset = i;
        match->next = NULL;
        *last = match;
        last = &match->next;
        ++list->count;
        i += tokenLength;
    }
    return true;
}

/* The size after the replacement, or false when it does not fit an int. */
static bool replacedSize(size_t size, const MatchList *list, size_t tokenLength, size_t replacementLength,
                         size_t *newSize)
{
    /* Matches do not overlap, so count times the shrinkage never exceeds size: one 12-byte token
       replaced by 8 bytes in a 20-byte file gives 16. */
    if (replacementLength < tokenLength) {
        *newSize = size - list->count * (tokenLength - replacementLength);
        return true;
    }
    size_t growth = replacementLength - tokenLength;
    /* Dividing instead of multiplying detects when size plus count times growth would pass
       SIZE_MAX. */
    if (growth != 0 && list->count > (SIZE_MAX - size) / growth)
        return false;
    *newSize = size + list->count * growth;
    return *newSize <= INT_MAX;
}

int replaceToken(FileData *file, const char *token, const char *replacement)
{
    if (!file || !file->data || !token || !*token || !replacement)
        return REPLACE_BAD_ARGUMENTS;
    size_t size = (size_t)file->size;
    size_t tokenLength = strlen(token);
    size_t replacementLength = strlen(replacement);
    MatchList list;
    if (!findMatches(file->data, size, token, tokenLength, &list))
        return REPLACE_NO_MEMORY;
    if (list.count == 0)
        return REPLACE_NOT_FOUND;

    /* With equal lengths the bytes are overwritten in place and no buffer is allocated. */
    if (replacementLength == tokenLength) {
        for (const Match *m = list.first; m; m = m->next)
            memcpy(file->data + m->offset, replacement, replacementLength);
        freeMatches(&list);
        return REPLACE_DONE;
    }

    size_t newSize;
    unsigned char *buffer = NULL;
    if (replacedSize(size, &list, tokenLength, replacementLength, &newSize))
        buffer = malloc(newSize > 0 ? newSize : 1);
    if (!buffer) {
        freeMatches(&list);
        return REPLACE_NO_MEMORY;
    }
    unsigned char *out = buffer;
    size_t from = 0;
    /* For each match, the unmatched bytes before it are copied, then the replacement, and from
       moves past the token; the tail after the last match is copied below. */
    for (const Match *m = list.first; m; m = m->next) {
        memcpy(out, file->data + from, m->offset - from);
        out += m->offset - from;
        memcpy(out, replacement, replacementLength);
        out += replacementLength;
        from = m->offset + tokenLength;
    }
    memcpy(out, file->data + from, size - from);
    freeMatches(&list);
    free(file->data);
    file->data = buffer;
    file->size = (int)newSize;
    return REPLACE_DONE;
}
