/* Little-endian words and bounds checks shared by the image patchers. */
#ifndef LAUNCHFORGE_BYTES_H
#define LAUNCHFORGE_BYTES_H

#include <stdbool.h>
#include <stdint.h>

static inline uint16_t readLe16(const unsigned char *p)
{
    return (uint16_t)(p[0] | p[1] << 8);
}

static inline uint32_t readLe32(const unsigned char *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static inline void writeLe32(unsigned char *p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (unsigned char)(value >> (8 * i));
}

/* True when [offset, offset + length) lies inside [0, limit). Offsets read
   from a file are at most 32 bits wide, so 64-bit arithmetic cannot wrap. */
static inline bool inRange(uint64_t offset, uint64_t length, uint64_t limit)
{
    return offset <= limit && length <= limit - offset;
}

#endif
