// libFuzzer target for launchforge's reading of the launcher images: the
// bytes as an emulator launcher (PE: the UID in its five places, then the
// capabilities) and as a device launcher (ELF: the UID at the symbol
// ".VYXLAUN"), each in a heap copy of exactly their size. A refused image
// must stay as it was; an accepted one may change only the words and UID
// digits written, nothing else.
#include "elfimage.h"
#include "peimage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const uint32_t kUid = 0x2000ABCD;
const uint32_t kCapabilities = 0x18000;

// Runs patch on an exact copy of the bytes: afterwards at most maxChanged
// bytes may differ when it answered ok, none when it refused.
template <typename TPatch> void check(const uint8_t *data, size_t size, int ok, size_t maxChanged, TPatch patch)
{
    std::unique_ptr<unsigned char[]> image(new unsigned char[size ? size : 1]);
    if (size)
        std::memcpy(image.get(), data, size);
    const int result = patch(image.get(), size);
    size_t changed = 0;
    for (size_t i = 0; i < size; ++i)
        changed += image[i] != data[i];
    if (changed > (result == ok ? maxChanged : 0))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Three words and eight digits.
    check(data, size, PE_OK, 20,
          [](unsigned char *image, size_t length) { return int(setPeUid3(image, length, kUid)); });
    check(data, size, PE_OK, 4,
          [](unsigned char *image, size_t length) { return int(setPeCapabilities(image, length, kCapabilities)); });
    check(data, size, ELF_OK, 4,
          [](unsigned char *image, size_t length) { return int(setElfUid3(image, length, kUid)); });
    return 0;
}
