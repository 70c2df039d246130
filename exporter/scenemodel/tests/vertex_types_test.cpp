// Vertex data types: one element written from floats against its stored
// bytes, reading back, and whole-array type and component changes.
#include "hulscene.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

namespace {

// One write case: nValues floats from af are written as one element of eType. stored is the exact
// byte image expected, and its length also marks where writing must stop.
struct SWriteCase {
    const char *pszName;
    EZorTDataType eType;
    unsigned int nValues;
    float af[4];
    std::vector<uint8_t> stored; // little-endian bytes of the element
};

// Splits a 32-bit value into its four bytes, lowest first, so that a packed word can be written in
// the tables as the hex value it reads back as.
std::vector<uint8_t> Word(uint32_t n)
{
    return { (uint8_t)n, (uint8_t)(n >> 8), (uint8_t)(n >> 16), (uint8_t)(n >> 24) };
}

// Named NaN and infinity for the cases that check how writes treat them. "IntNaN" expects the same
// bytes as the out-of-range 3e9 in "IntOutOfRange".
const float kNaN = NAN;
const float kInf = INFINITY;

// Example: in "UShortWraps", 70000 minus 65536 is 4464 (0x1170), stored low byte first as 0x70,
// 0x11. "UShortOutOfRange" with 1e10 expects zero bytes rather than a wrapped value.
const SWriteCase kWriteCases[] = {
    { "Float", EZorTDataFloat, 2, { 1.5f, -2.0f }, { 0, 0, 0xC0, 0x3F, 0, 0, 0, 0xC0 } },
    { "IntTruncates", EZorTDataInt, 2, { -2.7f, 3.9f }, { 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0 } },
    { "IntOutOfRange", EZorTDataInt, 1, { 3e9f }, Word(0x80000000u) },
    { "IntNaN", EZorTDataInt, 1, { kNaN }, Word(0x80000000u) },
    { "UShortWraps", EZorTDataUShort, 1, { 70000.0f }, { 0x70, 0x11 } },
    { "UShortNegative", EZorTDataUShort, 1, { -1.0f }, { 0xFF, 0xFF } },
    { "UShortOutOfRange", EZorTDataUShort, 1, { 1e10f }, { 0, 0 } },
    { "RGBA", EZorTDataRGBA, 4, { 1.0f, 0.5f, 0.0f, 1.0f }, Word(0xFF7F00FFu) },
    { "RGBAClamps", EZorTDataRGBA, 4, { 1.5f, -0.2f, kNaN, kInf }, Word(0xFF0000FFu) },
    { "ARGB", EZorTDataARGB, 4, { 1.0f, 0.5f, 0.0f, 1.0f }, Word(0xFFFF7F00u) },
    { "D3DColor", EZorTDataD3DColor, 4, { 0.0f, 0.0f, 1.0f, 0.5f }, Word(0x7F0000FFu) },
    { "UByte4Unscaled", EZorTDataUByte4, 4, { 1.0f, 2.9f, 300.0f, -4.0f }, Word(0x00FF0201u) },
    { "MissingComponentsAreZero", EZorTDataARGB, 3, { 1.0f, 1.0f, 1.0f }, Word(0x00FFFFFFu) },
    { "Dec3N", EZorTDataDec3N, 3, { 0.0f, 1.0f, -1.0f }, Word(0x2017FC00u) },
    { "Dec3NClamps", EZorTDataDec3N, 3, { 2.0f, -1e30f, 0.5f }, Word((255u << 20) | (0x201u << 10) | 0x1FFu) },
    { "Fixed", EZorTDataFixed, 2, { 1.0f, -0.5f }, { 0, 0, 1, 0, 0, 0x80, 0xFF, 0xFF } },
    { "FixedOutOfRange", EZorTDataFixed, 1, { 40000.0f }, Word(0x80000000u) },
    { "UByteWraps", EZorTDataUByte, 2, { 257.0f, -1.0f }, { 1, 0xFF } },
    { "Short", EZorTDataShort, 1, { -3.5f }, { 0xFD, 0xFF } },
    { "ShortNorm", EZorTDataShortNorm, 2, { 1.0f, -0.5f }, { 0xFF, 0x7F, 0x01, 0xC0 } },
    { "Byte", EZorTDataByte, 1, { -128.0f }, { 0x80 } },
    { "ByteNormWraps", EZorTDataByteNorm, 2, { 1.0f, 2.0f }, { 0x7F, 0xFE } },
};

class WriteElementTest : public testing::TestWithParam<SWriteCase> {};

TEST_P(WriteElementTest, StoresTheExpectedBytes)
{
    const SWriteCase &c = GetParam();
    // The buffer is prefilled with 0xAA so that the byte just past the expected element shows
    // whether the write went too far. No expected element is longer than 8 bytes, so
    // ab[c.stored.size()] stays inside the 16.
    uint8_t ab[16];
    memset(ab, 0xAA, sizeof(ab));
    ZorTWriteElement(ab, c.eType, c.nValues, c.af);
    EXPECT_EQ(std::vector<uint8_t>(ab, ab + c.stored.size()), c.stored);
    EXPECT_EQ(ab[c.stored.size()], 0xAA) << "wrote past the element";
}

// Each case is named by its pszName, so a failure reports the case, for example
// Types/WriteElementTest.StoresTheExpectedBytes/Dec3N.
INSTANTIATE_TEST_SUITE_P(Types, WriteElementTest, testing::ValuesIn(kWriteCases),
                         [](const auto &info) { return std::string(info.param.pszName); });

// One read case: stored holds one element of eType with nComponents components, and af holds all
// four expected outputs, including those the element does not supply.
struct SReadCase {
    const char *pszName;
    EZorTDataType eType;
    unsigned int nComponents;
    std::vector<uint8_t> stored;
    float af[4];
};

// Components an element does not supply come out as 0 for the first three and 1 for the fourth.
// For example, "FloatLeavesW" reads three floats as {1, 2, 0, 1}. An unknown type number such as
// 15 gives {0, 0, 0, 1}.
const SReadCase kReadCases[] = {
    { "FloatLeavesW", EZorTDataFloat, 3, { 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0, 0 }, { 1, 2, 0, 1 } },
    { "IntIsSigned", EZorTDataInt, 2, { 0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0 }, { -1, 7, 0, 1 } },
    { "UShort", EZorTDataUShort, 1, { 0xFF, 0xFF }, { 65535, 0, 0, 1 } },
    { "RGBA", EZorTDataRGBA, 1, Word(0xFF7F00FFu), { 1, 127 / 255.0f, 0, 1 } },
    { "ARGB", EZorTDataARGB, 1, Word(0x80FF7F00u), { 1, 127 / 255.0f, 0, 128 / 255.0f } },
    { "UByte4", EZorTDataUByte4, 1, Word(0x04030201u), { 1, 2, 3, 4 } },
    { "Dec3N", EZorTDataDec3N, 1, Word(0x2017FC00u), { 0, 1, -1, 1 } },
    { "Fixed", EZorTDataFixed, 1, { 0, 0x80, 0xFF, 0xFF }, { -0.5f, 0, 0, 1 } },
    { "ShortNorm", EZorTDataShortNorm, 2, { 0x01, 0x80, 0, 0 }, { -1, 0, 0, 1 } },
    { "ByteNorm", EZorTDataByteNorm, 1, { 0x81 }, { -1, 0, 0, 1 } },
    { "Byte", EZorTDataByte, 4, { 0xFF, 1, 0x80, 0x7F }, { -1, 1, -128, 127 } },
    { "UnknownType", (EZorTDataType)15, 4, { 1, 2, 3, 4 }, { 0, 0, 0, 1 } },
};

class ReadElementTest : public testing::TestWithParam<SReadCase> {};

TEST_P(ReadElementTest, DecodesTheFloats)
{
    const SReadCase &c = GetParam();
    // Prefilled with 9 so that a component the read leaves unwritten fails the comparison.
    float af[4] = { 9, 9, 9, 9 };
    ZorTReadElement(af, c.stored.data(), c.eType, c.nComponents);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(af[i], c.af[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Types, ReadElementTest, testing::ValuesIn(kReadCases),
                         [](const auto &info) { return std::string(info.param.pszName); });

TEST(VertexTypes, SizesAndPackedCounts)
{
    // Both tables are indexed by type number 0 to 15. anBytes is the size of one stored unit and
    // anPacked is how many float components that unit carries, so some 4-byte types carry 4 or 3
    // components. Numbers 0 and 15 give 0 in both.
    const unsigned int anBytes[] = { 0, 4, 4, 2, 4, 4, 4, 4, 4, 4, 1, 2, 2, 1, 1, 0 };
    const unsigned int anPacked[] = { 0, 1, 1, 1, 4, 4, 4, 4, 3, 1, 1, 1, 1, 1, 1, 0 };
    for (int t = 0; t < 16; ++t) {
        EXPECT_EQ(ZorTTypeByteSize((EZorTDataType)t), anBytes[t]) << t;
        EXPECT_EQ(ZorTTypePackedCount((EZorTDataType)t), anPacked[t]) << t;
    }
    // A negative type number also reports size 0.
    EXPECT_EQ(ZorTTypeByteSize((EZorTDataType)-1), 0u);
    // A short is 2 bytes, so 3 components make 6, which matches the stride given here.
    CHulData s = { EZorTDataShort, 3, 6, nullptr };
    EXPECT_EQ(ZorTDataElementBytes(&s), 6u);
}

TEST(VertexTypes, Index16AccessOnlyForUnsignedShort)
{
    // The bytes 0x34, 0x12 read as the little-endian value 0x1234. Reads and writes act only for
    // EZorTDataUShort: with EZorTDataInt, n keeps its 7 and ab[0] keeps 0x34. Writing 0x15678
    // stores only its low 16 bits, 0x5678.
    uint8_t ab[4] = { 0x34, 0x12, 0, 0 };
    unsigned int n = 7;
    ZorTReadIndex16(&n, ab, EZorTDataInt);
    EXPECT_EQ(n, 7u);
    ZorTReadIndex16(&n, ab, EZorTDataUShort);
    EXPECT_EQ(n, 0x1234u);
    ZorTWriteIndex16(ab, EZorTDataInt, 0xFFFF);
    EXPECT_EQ(ab[0], 0x34);
    ZorTWriteIndex16(ab, EZorTDataUShort, 0x15678);
    EXPECT_EQ(ab[0], 0x78);
    EXPECT_EQ(ab[1], 0x56);
}

// An array of n elements of float data, owned by the fixture.
class DataArrayTest : public testing::Test {
protected:
    // Builds a tightly packed float array with a stride of 4 bytes per component. The element
    // count is the value count divided by nComponents, so a leftover value is copied but not
    // counted.
    void Make(unsigned int nComponents, std::initializer_list<float> values)
    {
        sData.eType = EZorTDataFloat;
        sData.nComponents = nComponents;
        sData.nStride = 4 * nComponents;
        sData.pData = (unsigned char *)malloc(values.size() * 4);
        memcpy(sData.pData, values.begin(), values.size() * 4);
        nElements = (unsigned int)values.size() / nComponents;
    }
    // Frees whatever pData holds at the end, which after a conversion may be a new array, or null
    // when a test left the attribute absent.
    void TearDown() override { free(sData.pData); }
    // The index counts floats over the whole array, not per element. memcpy avoids an unaligned or
    // aliasing read.
    float At(unsigned int nIndex) const
    {
        float f;
        memcpy(&f, sData.pData + 4 * nIndex, 4);
        return f;
    }
    uint32_t WordAt(unsigned int i) const
    {
        uint32_t n;
        memcpy(&n, sData.pData + 4 * i, 4);
        return n;
    }

    CHulData sData = {};
    unsigned int nElements = 0;
};

TEST_F(DataArrayTest, ThreeFloatsToRGBAWriteAnOpaqueAlpha)
{
    // Two elements, (1, 0.5, 0) and (0, 0, 1), are each packed into one 4-byte word. 0.5 becomes
    // 127, and the absent fourth component is written as fully opaque.
    Make(3, { 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f });
    ASSERT_TRUE(ZorTDataChangeType(&sData, nElements, EZorTDataRGBA));
    EXPECT_EQ(sData.nComponents, 1u);
    EXPECT_EQ(sData.nStride, 4u);
    EXPECT_EQ(WordAt(0), 0xFF7F00FFu);
    EXPECT_EQ(WordAt(1), 0x0000FFFFu);
    // Back to float: the packed word becomes four components.
    ASSERT_TRUE(ZorTDataChangeType(&sData, nElements, EZorTDataFloat));
    EXPECT_EQ(sData.nComponents, 4u);
    EXPECT_EQ(sData.nStride, 16u);
    EXPECT_FLOAT_EQ(At(1), 127 / 255.0f);
    EXPECT_EQ(At(3), 1.0f);
}

TEST_F(DataArrayTest, Dec3NBackToFloatHasThreeComponents)
{
    // The packed count of Dec3N is 3, so converting back to float gives three components rather
    // than four.
    Make(3, { 0.0f, 1.0f, -1.0f });
    ASSERT_TRUE(ZorTDataChangeType(&sData, nElements, EZorTDataDec3N));
    EXPECT_EQ(WordAt(0), 0x2017FC00u);
    ASSERT_TRUE(ZorTDataChangeType(&sData, nElements, EZorTDataFloat));
    EXPECT_EQ(sData.nComponents, 3u);
    EXPECT_EQ(At(2), -1.0f);
}

TEST_F(DataArrayTest, SameStrideConvertsInPlace)
{
    // 70000 wraps to 4464 as an unsigned short. Short has the same 2-byte stride, so the array is
    // converted without a new allocation, and 4464 fits both types unchanged.
    Make(1, { 3.0f, 70000.0f });
    ASSERT_TRUE(ZorTDataChangeType(&sData, nElements, EZorTDataUShort));
    unsigned char *pBefore = sData.pData;
    ASSERT_TRUE(ZorTDataChangeType(&sData, nElements, EZorTDataShort));
    EXPECT_EQ(sData.pData, pBefore);
    EXPECT_EQ(sData.nStride, 2u);
    uint16_t an[2];
    memcpy(an, sData.pData, 4);
    EXPECT_EQ(an[1], 4464);
}

TEST_F(DataArrayTest, NarrowerTypeReplacesTheArray)
{
    // Normalised shorts: 1.0 gives 32767, -1.0 gives -32767 (not -32768), and 0.5 gives 16383
    // because 16383.5 is truncated. The stride shrinks from 8 to 4.
    Make(2, { 1.0f, -1.0f, 0.5f, 0.0f });
    ASSERT_TRUE(ZorTDataChangeType(&sData, nElements, EZorTDataShortNorm));
    EXPECT_EQ(sData.nStride, 4u);
    EXPECT_EQ(sData.nComponents, 2u);
    int16_t an[4];
    memcpy(an, sData.pData, 8);
    EXPECT_EQ(an[0], 32767);
    EXPECT_EQ(an[1], -32767);
    EXPECT_EQ(an[2], 16383);
}

TEST_F(DataArrayTest, SameTypeAndAbsentDataAreLeftAlone)
{
    // Converting to the type already held keeps the same array. An attribute with null data keeps
    // its type and zero stride through both calls, and both still report success.
    Make(2, { 1.0f, 2.0f });
    unsigned char *p = sData.pData;
    ASSERT_TRUE(ZorTDataChangeType(&sData, nElements, EZorTDataFloat));
    EXPECT_EQ(sData.pData, p);
    CHulData sAbsent = { EZorTDataFloat, 3, 0, nullptr };
    ASSERT_TRUE(ZorTDataChangeType(&sAbsent, 10, EZorTDataShort));
    ASSERT_TRUE(ZorTDataKeepComponents(&sAbsent, 10, 1));
    EXPECT_EQ(sAbsent.eType, EZorTDataFloat);
    EXPECT_EQ(sAbsent.nStride, 0u);
}

TEST_F(DataArrayTest, UnknownTypeLeavesTheAttributeAbsent)
{
    Make(2, { 1.0f, 2.0f });
    // Type 0, whose byte size is 0, leaves the attribute absent with null data and zero stride,
    // yet the call still returns true.
    ASSERT_TRUE(ZorTDataChangeType(&sData, nElements, (EZorTDataType)0));
    EXPECT_EQ(sData.pData, nullptr);
    EXPECT_EQ(sData.nStride, 0u);
}

// Bit i of nMask selects component i. want lists the first element's values after the selected
// components move to the front.
struct SKeepCase {
    const char *pszName;
    unsigned int nComponents;
    unsigned int nMask;
    unsigned int nKept;
    std::vector<float> want; // of the first element
};

// "YAndW" uses 0xA, which is bits 1 and 3, and keeps 2 and 4. 0x13 sets bit 4, beyond four
// components, which is ignored. 0xC on two components selects absent ones, which read as 0 and 1.
const SKeepCase kKeepCases[] = {
    { "YAndW", 4, 0xA, 2, { 2, 4 } },
    { "AllOfTwo", 2, 0xF, 2, { 1, 2 } },
    { "ZOfThree", 3, 0x4, 1, { 3 } },
    { "HighBitsIgnored", 3, 0x13, 2, { 1, 2 } },
    { "BeyondTheCountReadsDefaults", 2, 0xC, 2, { 0, 1 } },
};

class KeepComponentsTest : public DataArrayTest, public testing::WithParamInterface<SKeepCase> {};

TEST_P(KeepComponentsTest, MovesSelectedComponentsToTheFront)
{
    const SKeepCase &c = GetParam();
    Make(c.nComponents, { 1, 2, 3, 4 });
    // Limits the call to the first element, the only one checked. With two components, four values
    // would make two elements.
    if (c.nComponents < 4)
        nElements = 1;
    ASSERT_TRUE(ZorTDataKeepComponents(&sData, nElements, c.nMask));
    EXPECT_EQ(sData.nComponents, c.nKept);
    EXPECT_EQ(sData.nStride, 4 * c.nKept);
    for (unsigned int i = 0; i < c.want.size(); ++i)
        EXPECT_EQ(At(i), c.want[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Masks, KeepComponentsTest, testing::ValuesIn(kKeepCases),
                         [](const auto &info) { return std::string(info.param.pszName); });

TEST_F(DataArrayTest, MaskZeroLeavesTheAttributeAbsent)
{
    Make(3, { 1, 2, 3 });
    // 0x80 selects none of the first four components, so the attribute becomes absent with zero
    // components.
    ASSERT_TRUE(ZorTDataKeepComponents(&sData, nElements, 0x80));
    EXPECT_EQ(sData.pData, nullptr);
    EXPECT_EQ(sData.nStride, 0u);
    EXPECT_EQ(sData.nComponents, 0u);
}

TEST_F(DataArrayTest, PackedColourOnlyZeroesUnselectedBytes)
{
    // Keeping components of a packed colour does not unpack it: nComponents stays 1, and only the
    // bytes of unselected components are zeroed. Mask 7 drops the fourth component, so 0xFF7F00FF
    // becomes 0xFF7F0000. Mask 0xA then also clears the first component's top byte, giving
    // 0x007F0000.
    Make(4, { 1.0f, 0.5f, 0.0f, 1.0f });
    ASSERT_TRUE(ZorTDataChangeType(&sData, nElements, EZorTDataRGBA));
    ASSERT_TRUE(ZorTDataKeepComponents(&sData, nElements, 7));
    EXPECT_EQ(sData.nComponents, 1u);
    EXPECT_EQ(WordAt(0), 0xFF7F0000u);
    ASSERT_TRUE(ZorTDataKeepComponents(&sData, nElements, 0xA));
    EXPECT_EQ(WordAt(0), 0x007F0000u);
}

} // namespace
