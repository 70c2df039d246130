// The decoder against the bare library calls on the same images, of the
// phone's screen (240 x 320) and of 2 megapixels (1632 x 1224): PNG (RGBA),
// JPEG and GIF made here with the libraries' encoders. Each pass of either
// makes a new image: the decoder its bitmaps, a library row its buffer.
#include <benchmark/benchmark.h>
#include <e32base.h>
#include <imageconversion.h>
#include <stoponcompletion.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace {

// A picture with gradients and some noise, so that the encoders have work.
std::vector<unsigned char> Rgba(int aWidth, int aHeight) {
  // Four bytes per pixel in red, green, blue, alpha order; the count is taken in size_t before
  // multiplying. Each channel is cast to its low byte, so values past 255 wrap.
  std::vector<unsigned char> pixels(size_t(aWidth) * aHeight * 4);
  unsigned seed = 1;
  for (int y = 0; y < aHeight; ++y) {
    for (int x = 0; x < aWidth; ++x) {
      // A linear congruential step seeded with 1, so every call gives the same picture. Red gets x
      // plus the seed's top four bits (0 to 15) as noise, and alpha drops by one every two rows.
      seed = seed * 1103515245u + 12345u;
      unsigned char* p = &pixels[(size_t(y) * aWidth + x) * 4];
      p[0] = (unsigned char)(x + (seed >> 28));
      p[1] = (unsigned char)(y);
      p[2] = (unsigned char)(x ^ y);
      p[3] = (unsigned char)(255 - y / 2);
    }
  }
  return pixels;
}

std::vector<unsigned char> EncodePng(int aWidth, int aHeight) {
  const std::vector<unsigned char> pixels = Rgba(aWidth, aHeight);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = aWidth;
  image.height = aHeight;
  image.format = PNG_FORMAT_RGBA;
  // The first call gets a null buffer and only reports the bytes needed. The second call writes
  // into a buffer of that size, and the resize trims it to what was written. A row stride of 0
  // lets libpng take the stride from the width and format.
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<unsigned char> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

std::vector<unsigned char> EncodeJpeg(int aWidth, int aHeight) {
  const std::vector<unsigned char> rgba = Rgba(aWidth, aHeight);
  std::vector<unsigned char> rgb;
  // Keeps the first three bytes of every four, giving packed RGB, because the compressor is told
  // three components.
  for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The library allocates buffer and sets size when compression finishes, so the bytes are copied
  // out and the buffer freed afterwards.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = aWidth;
  cinfo.image_height = aHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it must follow that assignment.
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * aWidth * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<unsigned char> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  free(buffer);
  return out;
}

// The giflib write callback appends to the vector held in UserData and returns the full count,
// which giflib takes as success.
int WriteBytes(GifFileType* aFile, const GifByteType* aBytes, int aCount) {
  auto* out = static_cast<std::vector<unsigned char>*>(aFile->UserData);
  out->insert(out->end(), aBytes, aBytes + aCount);
  return aCount;
}

std::vector<unsigned char> EncodeGif(int aWidth, int aHeight) {
  std::vector<unsigned char> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteBytes, &error);
  GifColorType colors[256];
  // A fixed 256-entry palette; the blue of index i is i * 7 cut to a byte.
  for (int i = 0; i < 256; ++i) colors[i] = GifColorType{(GifByteType)i, (GifByteType)(255 - i), (GifByteType)(i * 7)};
  ColorMapObject* map = GifMakeMapObject(256, colors);
  EGifPutScreenDesc(gif, aWidth, aHeight, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, aWidth, aHeight, false, nullptr);
  const std::vector<unsigned char> rgba = Rgba(aWidth, aHeight);
  std::vector<GifPixelType> line(aWidth);
  for (int y = 0; y < aHeight; ++y) {
    // Each index is one channel of the RGBA picture, chosen by 60-pixel column strips. For x from
    // 0 to 59 it is red, from 60 to 119 green, from 120 to 179 blue, and then the pattern repeats.
    for (int x = 0; x < aWidth; ++x) line[x] = rgba[(size_t(y) * aWidth + x) * 4 + (x / 60 % 3)];
    EGifPutLine(gif, line.data(), aWidth);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// DataNewL, the bitmaps of the frame and a whole conversion on a scheduler.
void Decoder(benchmark::State& aState, const std::vector<unsigned char>& aBytes) {
  // Cleanup, scheduler and file server are set up once, outside the timed loop. Only the decoder
  // and its bitmaps are made each pass.
  CTrapCleanup* cleanup = CTrapCleanup::New();
  CActiveScheduler* scheduler = new CActiveScheduler;
  CActiveScheduler::Install(scheduler);
  RFs fs;
  fs.Connect();
  const TPtrC8 data(aBytes.data(), TInt(aBytes.size()));
  for (auto _ : aState) {
    CImageDecoder* decoder = CImageDecoder::DataNewL(fs, data, CImageDecoder::EAllowGeneratedMask);
    const TFrameInfo& info = decoder->FrameInfo();
    CFbsBitmap bitmap;
    CFbsBitmap mask;
    // Images with alpha go into EColor16M with the alpha in the mask; others use the frame's own
    // display mode.
    bitmap.Create(info.iOverallSizeInPixels,
                  info.iFlags & TFrameInfo::EAlphaChannel ? EColor16M : info.iFrameDisplayMode);
    CStopOnCompletion stop;
    // A mask is made and passed only when the header flags alpha or a transparent colour.
    if (info.iFlags & (TFrameInfo::EAlphaChannel | TFrameInfo::ETransparencyPossible)) {
      mask.Create(info.iOverallSizeInPixels, EGray256);
      decoder->Convert(stop.Arm(), bitmap, mask);
    } else {
      decoder->Convert(stop.Arm(), bitmap);
    }
    // Runs the decoding passes on the scheduler installed above, so each timed pass covers the
    // whole conversion.
    CActiveScheduler::Start();
    benchmark::DoNotOptimize(bitmap.DataAddress());
    delete decoder;
  }
  fs.Close();
  delete scheduler;
  delete cleanup;
}

// The image of a row's size in a format.
typedef std::vector<unsigned char> (*TEncoder)(int aWidth, int aHeight);

// range(0) is the width and range(1) the height. The image is encoded once, before the timing loop
// starts.
template <TEncoder Encode> void BM_Decoder(benchmark::State& aState) {
  Decoder(aState, Encode(int(aState.range(0)), int(aState.range(1))));
}

// The bare calls: the whole image into a new buffer of the library's pixels.
void BM_PngLibrary(benchmark::State& aState) {
  const std::vector<unsigned char> bytes = EncodePng(int(aState.range(0)), int(aState.range(1)));
  for (auto _ : aState) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // The header is read first. The output format is then set to RGBA, and PNG_IMAGE_SIZE computes
    // the buffer from width, height and that format.
    png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
    image.format = PNG_FORMAT_RGBA;
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[PNG_IMAGE_SIZE(image)]);
    png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.get());
  }
}

void BM_JpegLibrary(benchmark::State& aState) {
  const std::vector<unsigned char> bytes = EncodeJpeg(int(aState.range(0)), int(aState.range(1)));
  for (auto _ : aState) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // Three bytes per output pixel, the components of the colour JPEG made by EncodeJpeg.
    const size_t stride = size_t(cinfo.output_width) * 3;
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[stride * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height) {
      // Each scanline is decoded straight into its place in the buffer.
      JSAMPROW row = &pixels[stride * cinfo.output_scanline];
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.get());
  }
}

struct TReader {
  const std::vector<unsigned char>* iBytes;
  size_t iOffset;
};

int ReadBytes(GifFileType* aFile, GifByteType* aOut, int aCount) {
  auto* reader = static_cast<TReader*>(aFile->UserData);
  // Clamps the read to the bytes left, so at the end fewer than aCount are returned.
  const size_t count = std::min(size_t(aCount), reader->iBytes->size() - reader->iOffset);
  std::memcpy(aOut, reader->iBytes->data() + reader->iOffset, count);
  reader->iOffset += count;
  return int(count);
}

// DGifSlurp makes a new buffer of indices each pass.
void BM_GifLibrary(benchmark::State& aState) {
  const std::vector<unsigned char> bytes = EncodeGif(int(aState.range(0)), int(aState.range(1)));
  for (auto _ : aState) {
    TReader reader{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
    // Reads every image of the file. EncodeGif writes just one, so SavedImages[0] holds its index
    // buffer.
    DGifSlurp(gif);
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
    DGifCloseFile(gif, &error);
  }
}

// Each row at the phone's screen and at 2 megapixels.
void Sizes(benchmark::internal::Benchmark* aBenchmark) {
  // Each benchmark runs at width by height 240 x 320 and 1632 x 1224, reported in microseconds.
  aBenchmark->Args({240, 320})->Args({1632, 1224})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_PngLibrary)->Apply(Sizes);
// The decoder rows are named per format, so each library row sits next to its decoder row in the
// output.
BENCHMARK(BM_Decoder<EncodePng>)->Name("BM_PngDecoder")->Apply(Sizes);
BENCHMARK(BM_JpegLibrary)->Apply(Sizes);
BENCHMARK(BM_Decoder<EncodeJpeg>)->Name("BM_JpegDecoder")->Apply(Sizes);
BENCHMARK(BM_GifLibrary)->Apply(Sizes);
BENCHMARK(BM_Decoder<EncodeGif>)->Name("BM_GifDecoder")->Apply(Sizes);

BENCHMARK_MAIN();
