/* libFuzzer target for the options text: the first byte picks the keys a
 * text may set (settings, post-export command or both), the rest is the
 * text. The record it leaves must keep the enable bits' rule, parse to the
 * same record again, and write a text that reads back into a fresh record
 * as the same record. */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "export_options.h"

namespace {

std::string Text(const SExportOptions &options)
{
    std::string text;
    WriteOptionsText(options, text);
    return text;
}

/* w is never offered for position, normal, tangent, binormal and the UVW
 * channels, always for colour and the bone vectors. */
bool EnableBitsHold(const SExportOptions &options)
{
    const SVcOpt *pNoW[] = { &options.sVcOptPos, &options.sVcOptNor, &options.sVcOptTan, &options.sVcOptBin };
    for (const SVcOpt *pVc : pNoW)
        if ((pVc->nEnable & ~0x8F) != 0 || (pVc->nEnable & 0x80) == 0)
            return false;
    for (const SVcOpt &vc : options.psVcOptUVW)
        if ((vc.nEnable & ~0x8F) != 0 || (vc.nEnable & 0x80) == 0)
            return false;
    const SVcOpt *pWithW[] = { &options.sVcOptCol, &options.sVcOptBoneInd, &options.sVcOptBoneWt };
    for (const SVcOpt *pVc : pWithW)
        if ((pVc->nEnable & ~0x0F) != 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    const unsigned keys = 1 + pData[0] % 3;
    const std::string input(reinterpret_cast<const char *>(pData) + 1, nSize - 1);

    SExportOptions options;
    ParseOptionsText(options, input.c_str(), keys);
    if (!EnableBitsHold(options))
        std::abort();
    const std::string written = Text(options);

    SExportOptions again = options;
    ParseOptionsText(again, input.c_str(), keys);
    if (Text(again) != written)
        std::abort();

    SExportOptions readBack;
    ParseOptionsText(readBack, written.c_str());
    if (Text(readBack) != written)
        std::abort();
    return 0;
}
