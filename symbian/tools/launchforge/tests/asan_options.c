/* Leak detection stops the world through ptrace, which qemu-user does not
   provide: the checker would spin at exit. Address checks stay on. */
const char *__asan_default_options(void);

const char *__asan_default_options(void)
{
    return "detect_leaks=0";
}
