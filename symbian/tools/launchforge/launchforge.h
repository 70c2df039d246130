/* The launcher generator's command: makes a custom launcher from templates. */
#ifndef LAUNCHFORGE_LAUNCHFORGE_H
#define LAUNCHFORGE_LAUNCHFORGE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the whole sequence; returns the exit status, 0 or 1. */
int launchforgeMain(int argc, char **argv);

#ifdef __cplusplus
}
#endif

#endif
