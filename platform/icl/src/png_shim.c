/* libpng, reading from memory. Its errors longjmp back into the function
 * that called it, which answers the error. */
#include "shim.h"

#include <png.h>
#include <stdlib.h>
#include <string.h>

/* Sizes beyond these are refused as a bad header; a bitmap could not hold
 * them anyway. */
enum { KMaxSide = 65535, KMaxChunk = 8 << 20 };

/* Holds the state of one PNG read: libpng's structs, the memory source and its read offset, how
   many rows have been handed out, and, for interlaced images only, the whole decoded image. */
struct IclPng {
  png_structp png;
  png_infop info;
  const unsigned char* data;
  size_t length;
  size_t offset;
  int truncated;
  int height;
  int next_row;
  int interlaced;
  size_t row_bytes;
  unsigned char* image; /* an interlaced image, decoded whole */
};

/* Serves libpng's reads from memory. A request past the end sets truncated before png_error, so
   failure() reports ICL_TRUNCATED instead of ICL_CORRUPT. */
static void read_data(png_structp aPng, png_bytep aOut, size_t aCount) {
  struct IclPng* self = (struct IclPng*)png_get_io_ptr(aPng);
  if (aCount > self->length - self->offset) {
    self->truncated = 1;
    png_error(aPng, "truncated");
  }
  memcpy(aOut, self->data + self->offset, aCount);
  self->offset += aCount;
}

/* Never returns: it jumps to the setjmp of whichever function is calling libpng at the time. */
static void on_error(png_structp aPng, png_const_charp aMessage) {
  (void)aMessage;
  png_longjmp(aPng, 1);
}

static void on_warning(png_structp aPng, png_const_charp aMessage) {
  (void)aPng;
  (void)aMessage;
}

static int failure(const struct IclPng* aSelf) { return aSelf->truncated ? ICL_TRUNCATED : ICL_CORRUPT; }

/* The caller's buffer is not copied, so aData must outlive the returned IclPng. */
int icl_png_open(const unsigned char* aData, size_t aLength, IclPng** aPng, IclHeader* aHeader) {
  struct IclPng* self = (struct IclPng*)calloc(1, sizeof *self);
  if (!self) return ICL_NO_MEMORY;
  self->data = aData;
  self->length = aLength;
  self->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, self, on_error, on_warning);
  self->info = self->png ? png_create_info_struct(self->png) : NULL;
  if (!self->info) {
    icl_png_close(self);
    return ICL_NO_MEMORY;
  }
  /* This is armed only once both structs exist; any error in png_read_info lands here, and the
     handle is freed before the error is returned. */
  if (setjmp(png_jmpbuf(self->png))) {
    const int error = failure(self);
    icl_png_close(self);
    return error;
  }
  png_set_read_fn(self->png, self, read_data);
  /* Images wider or taller than 65535 pixels, or with chunks needing more than 8 MiB, fail as
     corrupt. */
  png_set_user_limits(self->png, KMaxSide, KMaxSide);
  png_set_chunk_malloc_max(self->png, KMaxChunk);
  png_read_info(self->png, self->info);
  const int type = png_get_color_type(self->png, self->info);
  aHeader->width = (int)png_get_image_width(self->png, self->info);
  aHeader->height = (int)png_get_image_height(self->png, self->info);
  aHeader->color = (type & PNG_COLOR_MASK_COLOR) != 0;
  aHeader->transparency = png_get_valid(self->png, self->info, PNG_INFO_tRNS) != 0;
  aHeader->alpha = (type & PNG_COLOR_MASK_ALPHA) != 0;
  /* Every layout becomes 8-bit gray, or BGR (the bitmaps' order), with
   * alpha when the image has any (a tRNS colour becomes alpha 0); RGBA
   * stays in its order. */
  png_set_expand(self->png);
  png_set_strip_16(self->png);
  if (aHeader->color && !aHeader->alpha && !aHeader->transparency) png_set_bgr(self->png);
  /* png_set_interlace_handling returns the number of passes, which is more than one only for
     interlaced images. */
  self->interlaced = png_set_interlace_handling(self->png) > 1;
  /* This must follow the transforms so that channels and row bytes describe the output; for
     example, an 8-bit palette image with tRNS becomes RGBA, 4 channels, width * 4 bytes a row. */
  png_read_update_info(self->png, self->info);
  aHeader->channels = png_get_channels(self->png, self->info);
  self->row_bytes = png_get_rowbytes(self->png, self->info);
  self->height = aHeader->height;
  *aPng = self;
  return ICL_OK;
}

/* An interlaced image comes in passes over all rows: it is decoded whole
 * into a buffer first. */
static int read_image(struct IclPng* self) {
  /* Refuses a buffer whose size row_bytes * height would not fit in size_t. */
  if (self->row_bytes > (size_t)-1 / (size_t)self->height) return ICL_NO_MEMORY;
  self->image = (unsigned char*)malloc(self->row_bytes * (size_t)self->height);
  png_bytep* rows = (png_bytep*)malloc(sizeof(png_bytep) * (size_t)self->height);
  if (!self->image || !rows) {
    free(rows);
    return ICL_NO_MEMORY;
  }
  for (int y = 0; y < self->height; ++y) rows[y] = self->image + self->row_bytes * (size_t)y;
  png_set_rows(self->png, self->info, rows);
  /* This re-arms the jump here; the buffer set in icl_png_open belongs to a frame that has already
     returned. */
  if (setjmp(png_jmpbuf(self->png))) {
    free(rows);
    return failure(self);
  }
  png_read_image(self->png, rows);
  free(rows);
  return ICL_OK;
}

int icl_png_rows(IclPng* aPng, unsigned char** aRows, int aCount) {
  struct IclPng* self = aPng;
  /* Clamps the request to the rows left: with height 10 and next_row 8, a request for 4 reads 2. */
  if (aCount > self->height - self->next_row) aCount = self->height - self->next_row;
  if (self->interlaced) {
    /* The whole image is decoded on the first call only; later calls just copy out of the buffer. */
    if (!self->image) {
      const int error = read_image(self);
      if (error != ICL_OK) return error;
    }
    for (int i = 0; i < aCount; ++i) {
      memcpy(aRows[i], self->image + self->row_bytes * (size_t)(self->next_row + i), self->row_bytes);
    }
    self->next_row += aCount;
    return ICL_OK;
  }
  if (setjmp(png_jmpbuf(self->png))) return failure(self);
  for (int i = 0; i < aCount; ++i) {
    png_read_row(self->png, aRows[i], NULL);
    ++self->next_row;
  }
  return ICL_OK;
}

/* Accepts null and a half-built handle from icl_png_open's failure paths. */
void icl_png_close(IclPng* aPng) {
  if (!aPng) return;
  png_destroy_read_struct(aPng->png ? &aPng->png : NULL, aPng->info ? &aPng->info : NULL, NULL);
  free(aPng->image);
  free(aPng);
}
