// The records that the C interface builds on the caller's stack for the
// graphics and image requests, and that the server reads or writes during
// the request. Fields are in the order the requests read them.
#ifndef REQUESTRECORDS_H
#define REQUESTRECORDS_H

// The colour table of indexed pixels: entry i is (red[i], green[i],
// blue[i]); the arrays hold size entries each.
struct IndexedPalette {
  int size;
  unsigned char* red;
  unsigned char* green;
  unsigned char* blue;
};

// How raw pixel data is to be read.
struct PaletteData {
  int depth;                 // 1, 2, 4, 8 for packed bytes; 16, 24, 32 for ints
  IndexedPalette* palette;   // null for direct colours
  int transparentPixel;      // -1: none
  int globalAlpha;           // -1: none
  unsigned char* alphaData;  // one byte per pixel, row after row; null: none
};

// The shape of raw indexed pixel data.
struct ImageSpec {
  int width;
  int height;
  int scanlineLength;  // bytes per row
};

// Where a region of pixels goes in an output array of ints.
struct RGBArrayRegion {
  int offset;    // the index of the region's first pixel
  int scanSize;  // the array's row length
};

// The four ints that receive a direct palette's masks.
struct DirectPaletteMasks {
  int* redMask;
  int* greenMask;
  int* blueMask;
  int* alphaMask;
};

#endif
