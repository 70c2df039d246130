// "elftran.exe": the device SDK's translator from ELF images to the phone's
// own executable format, as launchforge starts it: options, then the input
// and the output image. The emulator runs ELF images as they are, so the
// translator checks that the input is one and leaves it as it is (copied,
// when the output is another file).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

int main(int aArgc, char** aArgv) {
  if (aArgc < 3) {
    std::fprintf(stderr, "elftran: usage: elftran.exe [options] <input image> <output image>\n");
    return 1;
  }
  const char* input = aArgv[aArgc - 2];
  const char* output = aArgv[aArgc - 1];
  std::ifstream in(input, std::ios::binary);
  const std::vector<char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const char KElfMagic[] = {0x7f, 'E', 'L', 'F'};
  if (!in.is_open() || in.bad() || image.size() < sizeof KElfMagic ||
      std::memcmp(image.data(), KElfMagic, sizeof KElfMagic) != 0) {
    std::fprintf(stderr, "elftran: %s is not an ELF image\n", input);
    return 1;
  }
  if (std::strcmp(input, output) == 0) return 0;
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(image.data(), std::streamsize(image.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "elftran: %s cannot be written\n", output);
    return 1;
  }
  return 0;
}
