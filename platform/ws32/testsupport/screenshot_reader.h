// Reads a screenshot back: a PNG file of the host as 8-bit RGB pixels.
#ifndef WS32_TESTSUPPORT_SCREENSHOT_READER_H
#define WS32_TESTSUPPORT_SCREENSHOT_READER_H

#include <gdi.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

class TScreenshotImage {
public:
  // False when the file is not a PNG that libpng reads.
  bool Read(const std::string& aPath) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, aPath.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    iPixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, iPixels.data(), 0, nullptr)) {
      png_image_free(&image);
      return false;
    }
    iWidth = TInt(image.width);
    iHeight = TInt(image.height);
    return true;
  }
  TRgb At(TInt aX, TInt aY) const {
    const png_byte* pixel = &iPixels[(size_t(aY) * size_t(iWidth) + size_t(aX)) * 3];
    return TRgb(pixel[0], pixel[1], pixel[2]);
  }

  TInt iWidth = 0;
  TInt iHeight = 0;
  std::vector<png_byte> iPixels;
};

#endif
