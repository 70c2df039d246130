/* The C side of the formats whose libraries leave through longjmp: every
 * call into such a library is made from these functions, which hold no C++
 * object across setjmp. Results are the platform's error numbers. */
#ifndef ICL_SHIM_H
#define ICL_SHIM_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { ICL_OK = 0, ICL_NO_MEMORY = -4, ICL_TRUNCATED = -10, ICL_CORRUPT = -20 };

typedef struct IclHeader {
  int width;
  int height;
  int channels;     /* of the rows handed over: 1 gray, 2 gray and alpha, 3 BGR, 4 RGBA */
  int color;        /* not only grays */
  int transparency; /* a transparent colour (PNG tRNS) */
  int alpha;        /* an alpha channel */
} IclHeader;

typedef struct IclPng IclPng;
/* Reads the header of the PNG in aData, which stays the caller's. */
int icl_png_open(const unsigned char* aData, size_t aLength, IclPng** aPng, IclHeader* aHeader);
/* The next aCount rows (fewer at the end), each into its own buffer of
 * aRows. */
int icl_png_rows(IclPng* aPng, unsigned char** aRows, int aCount);
void icl_png_close(IclPng* aPng);

typedef struct IclJpeg IclJpeg;
int icl_jpeg_open(const unsigned char* aData, size_t aLength, IclJpeg** aJpeg, IclHeader* aHeader);
int icl_jpeg_rows(IclJpeg* aJpeg, unsigned char** aRows, int aCount);
void icl_jpeg_close(IclJpeg* aJpeg);

#ifdef __cplusplus
}
#endif

#endif
