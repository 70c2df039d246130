/*
 * Hands the process arguments to launchforgeMain and exits with its status.
 */
#include "launchforge.h"

int main(int argc, char **argv)
{
    return launchforgeMain(argc, argv);
}
