/* Runs the platform's ELF translator as a child process over the launcher file, passing the UID as
   both secure ID and third UID along with the capability text, and reports whether it exited
   cleanly. */
#define _POSIX_C_SOURCE 200809L

#include "elftran.h"

#include <spawn.h>
#include <stdio.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char **environ;

bool runElftran(const char *path, uint32_t uid, const char *capabilities)
{
    /* Room for "0x", eight hex digits and the NUL. */
    char uidText[11];
    snprintf(uidText, sizeof uidText, "0x%08X", (unsigned)uid);
    char *const argv[] = { "elftran.exe",
                           "-version",
                           "10.0",
                           "-sid",
                           uidText,
                           "-nocall",
                           "-heap",
                           "0x00080000",
                           "0x01000000",
                           "-stack",
                           "0x00003000",
                           "-uid1",
                           "0x1000007a",
                           "-uid2",
                           "0x100039ce",
                           "-uid3",
                           uidText,
                           "-capability",
                           (char *)capabilities,
                           (char *)path,
                           (char *)path,
                           NULL };
    /* The translator writes to the same terminal; keep the order of lines. */
    fflush(stdout);
    pid_t child;
    /* posix_spawnp searches PATH for the program; the path is given as both input and output, so
       the file is converted in place. */
    if (posix_spawnp(&child, argv[0], NULL, NULL, argv, environ) != 0)
        return false;
    int status;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
