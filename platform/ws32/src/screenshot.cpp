// WsScreenshot: the composed screen through libpng.
#include <wsscreenshot.h>

#include <e32std.h>
#include <png.h>

#include "server.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

// libpng reports errors by a long jump out of the writing calls, so the
// rows live outside the function that holds the jump target.
TInt WriteRows(std::FILE* aFile, TInt aWidth, TInt aHeight, std::vector<png_bytep>& aRows) {
  // With no handlers of its own, libpng reports an error by a long jump to the buffer set below; a
  // failed creation is reported as KErrNoMemory.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return KErrNoMemory;
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 when first called; it returns again, nonzero, only when a later libpng call
  // fails, and then both structures are freed and KErrGeneral returned.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return KErrGeneral;
  }
  png_init_io(png, aFile);
  // 8 bits per channel in RGB, so 3 bytes a pixel, as Write lays out each row.
  png_set_IHDR(png, info, png_uint_32(aWidth), png_uint_32(aHeight), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, aRows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return KErrNone;
}

}  // namespace

TInt WsScreenshot::Write(const char* aPath) {
  if (!aPath || !*aPath) return KErrArgument;
  CWsServer& server = CWsServer::Instance();
  // Composing first makes the file hold the tree as it is now, not the last composed screen.
  server.Compose();
  const CFbsBitmap& screen = server.iScreen;
  const TSize size = screen.SizeInPixels();
  // One buffer for all rows, 3 bytes per pixel: 240 by 320 gives 230400 bytes.
  std::vector<png_byte> pixels(size_t(size.iWidth) * size_t(size.iHeight) * 3);
  std::vector<png_bytep> rows(size_t(size.iHeight));
  for (TInt y = 0; y < size.iHeight; ++y) {
    // Row y starts y * width * 3 bytes in: with width 240, row 2 starts at byte 1440.
    png_bytep row = &pixels[size_t(y) * size_t(size.iWidth) * 3];
    rows[size_t(y)] = row;
    for (TInt x = 0; x < size.iWidth; ++x) {
      TRgb colour;
      screen.GetPixel(colour, TPoint(x, y));
      row[3 * x] = png_byte(colour.Red());
      row[3 * x + 1] = png_byte(colour.Green());
      row[3 * x + 2] = png_byte(colour.Blue());
    }
  }
  // The file is opened only once the pixels are gathered, and any failure to open is reported as
  // KErrPathNotFound.
  std::FILE* file = std::fopen(aPath, "wb");
  if (!file) return KErrPathNotFound;
  TInt error = WriteRows(file, size.iWidth, size.iHeight, rows);
  // A failing close is an error only when writing succeeded, so the first error is the one
  // returned.
  if (std::fclose(file) != 0 && error == KErrNone) error = KErrGeneral;
  // On any error the partial file is removed, so a failed call leaves no file.
  if (error != KErrNone) std::remove(aPath);
  return error;
}
