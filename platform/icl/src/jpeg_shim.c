/* libjpeg-turbo, reading from memory. Its errors longjmp back into the
 * function that called it, which answers the error. */
#include "shim.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

#include <jerror.h>
#include <jpeglib.h>

/* The library's working memory for one image (a progressive image keeps
 * all its coefficients). */
enum { KMaxMemory = 96 << 20 };

struct IclJpeg {
  struct jpeg_decompress_struct cinfo;
  struct jpeg_error_mgr error;
  jmp_buf exit;
  int truncated;
  int started;
  unsigned char* cmyk;  /* a row of a CMYK or YCCK image as the library gives it; null for others */
  unsigned char invert; /* XOR that turns its samples into ink-free amounts */
};

static void on_error(j_common_ptr aInfo) {
  struct IclJpeg* self = (struct IclJpeg*)aInfo->client_data;
  longjmp(self->exit, 1);
}

/* The end of the data before the image's end is a truncated image; other
 * warnings (a damaged segment that decoding survives) are passed over. */
static void on_message(j_common_ptr aInfo, int aLevel) {
  struct IclJpeg* self = (struct IclJpeg*)aInfo->client_data;
  if (aLevel < 0 && aInfo->err->msg_code == JWRN_JPEG_EOF) {
    self->truncated = 1;
    longjmp(self->exit, 1);
  }
}

static int failure(const struct IclJpeg* aSelf) { return aSelf->truncated ? ICL_TRUNCATED : ICL_CORRUPT; }

int icl_jpeg_open(const unsigned char* aData, size_t aLength, IclJpeg** aJpeg, IclHeader* aHeader) {
  struct IclJpeg* self = (struct IclJpeg*)calloc(1, sizeof *self);
  if (!self) return ICL_NO_MEMORY;
  self->cinfo.err = jpeg_std_error(&self->error);
  self->error.error_exit = on_error;
  self->error.emit_message = on_message;
  self->cinfo.client_data = self;
  if (setjmp(self->exit)) {
    const int error = failure(self);
    icl_jpeg_close(self);
    return error;
  }
  jpeg_create_decompress(&self->cinfo);
  self->cinfo.mem->max_memory_to_use = KMaxMemory;
  jpeg_mem_src(&self->cinfo, aData, (unsigned long)aLength);
  jpeg_read_header(&self->cinfo, TRUE);
  const J_COLOR_SPACE space = self->cinfo.jpeg_color_space;
  const int gray = space == JCS_GRAYSCALE;
  /* The library turns CMYK and YCCK into CMYK only; the rows convert that
   * to BGR themselves. Adobe's files (those with its APP14 marker) store
   * CMYK inverted, 255 for no ink; others store the amount of ink. */
  if (space == JCS_CMYK || space == JCS_YCCK) {
    self->cinfo.out_color_space = JCS_CMYK;
    self->invert = self->cinfo.saw_Adobe_marker ? 0 : 0xFF;
    self->cmyk = (unsigned char*)malloc((size_t)self->cinfo.image_width * 4);
    if (!self->cmyk) {
      icl_jpeg_close(self);
      return ICL_NO_MEMORY;
    }
  } else {
    self->cinfo.out_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
  }
  aHeader->width = (int)self->cinfo.image_width;
  aHeader->height = (int)self->cinfo.image_height;
  aHeader->channels = gray ? 1 : 3;
  aHeader->color = !gray;
  aHeader->transparency = 0;
  aHeader->alpha = 0;
  *aJpeg = self;
  return ICL_OK;
}

/* One amount of light out of two ink-free amounts, rounded. */
static unsigned char light(unsigned aColour, unsigned aBlack) {
  return (unsigned char)((aColour * aBlack + 127) / 255);
}

/* A CMYK row as BGR: each colour's light is what its ink and the black ink
 * both let through. */
static void cmyk_to_bgr(const unsigned char* aCmyk, unsigned char* aBgr, unsigned aWidth, unsigned char aInvert) {
  for (unsigned x = 0; x < aWidth; ++x, aCmyk += 4, aBgr += 3) {
    const unsigned black = aCmyk[3] ^ aInvert;
    aBgr[0] = light(aCmyk[2] ^ aInvert, black);
    aBgr[1] = light(aCmyk[1] ^ aInvert, black);
    aBgr[2] = light(aCmyk[0] ^ aInvert, black);
  }
}

int icl_jpeg_rows(IclJpeg* aJpeg, unsigned char** aRows, int aCount) {
  struct IclJpeg* self = aJpeg;
  if (setjmp(self->exit)) return failure(self);
  if (!self->started) {
    jpeg_start_decompress(&self->cinfo);
    self->started = 1;
  }
  for (int i = 0; i < aCount && self->cinfo.output_scanline < self->cinfo.output_height; ++i) {
    JSAMPROW row = self->cmyk ? self->cmyk : aRows[i];
    jpeg_read_scanlines(&self->cinfo, &row, 1);
    if (self->cmyk) cmyk_to_bgr(self->cmyk, aRows[i], self->cinfo.output_width, self->invert);
  }
  return ICL_OK;
}

void icl_jpeg_close(IclJpeg* aJpeg) {
  if (!aJpeg) return;
  jpeg_destroy_decompress(&aJpeg->cinfo);
  free(aJpeg->cmyk);
  free(aJpeg);
}
