// The wide steps of the row converter and the fills, one guard for all:
// SSE2 on x86 (SSSE3 steps where the processor has it, chosen as the code
// runs).
#ifndef GDI_VECTOR_H
#define GDI_VECTOR_H

#if defined(__SSE2__) && (defined(__i386__) || defined(__x86_64__))
#define GDI_VECTOR 1
#include <tmmintrin.h>
#endif

#endif
