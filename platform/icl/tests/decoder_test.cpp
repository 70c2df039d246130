#include <active_helpers.h>
#include <emulatorroot.h>
#include <iclfixtures.h>
#include <imageconversion.h>
#include <scripteddecoder.h>

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The decoder reads the bytes in place: the fixture keeps them.
class Decoding : public SchedulerTest {
protected:
  // DataNewL's leave code, or KErrNone with iDecoder made.
  TInt Open(const std::vector<TUint8>& aBytes) {
    iBytes = aBytes;
    iData.Set(iBytes.data(), TInt(iBytes.size()));
    iDecoder.reset();
    CImageDecoder* decoder = nullptr;
    TRAPD(error, decoder = CImageDecoder::DataNewL(iFs, iData, CImageDecoder::EAllowGeneratedMask));
    iDecoder.reset(decoder);
    return error;
  }
  // Creates the bitmaps of the frame (a mask when it has transparency or
  // alpha) and converts into them; answers the completion.
  // The bitmap is of the frame's mode unless aMode is given.
  TInt Convert(TDisplayMode aMode = ENone) {
    const TFrameInfo& info = iDecoder->FrameInfo();
    EXPECT_EQ(iBitmap.Create(info.iOverallSizeInPixels, aMode == ENone ? info.iFrameDisplayMode : aMode), KErrNone);
    iHasMask = (info.iFlags & (TFrameInfo::ETransparencyPossible | TFrameInfo::EAlphaChannel)) != 0;
    if (iHasMask) {
      EXPECT_EQ(iMask.Create(info.iOverallSizeInPixels, EGray256), KErrNone);
    }
    CFunctionActive done(CActive::EPriorityStandard, [] { CActiveScheduler::Stop(); });
    done.Arm();
    if (iHasMask) {
      iDecoder->Convert(&done.iStatus, iBitmap, iMask);
    } else {
      iDecoder->Convert(&done.iStatus, iBitmap);
    }
    EXPECT_EQ(done.iStatus.Int(), KRequestPending);
    CActiveScheduler::Start();
    EXPECT_EQ(done.iRuns, 1);
    return done.iStatus.Int();
  }
  TRgb Pixel(TInt aX, TInt aY) const {
    TRgb color;
    iBitmap.GetPixel(color, TPoint(aX, aY));
    return color;
  }

  void SetUp() override {
    SchedulerTest::SetUp();
    ASSERT_EQ(iFs.Connect(), KErrNone);
  }
  void TearDown() override {
    iDecoder.reset();
    iFs.Close();
    SchedulerTest::TearDown();
  }

  RFs iFs;
  std::vector<TUint8> iBytes;
  TPtrC8 iData;
  std::unique_ptr<CImageDecoder> iDecoder;
  CFbsBitmap iBitmap;
  CFbsBitmap iMask;
  TBool iHasMask = EFalse;
};

// A decoded image, a line a row: each pixel in hex, RRGGBB in a colour
// bitmap, GG in a gray one, and of a mask its value.
typedef std::string TPixels;

// Rows of runs of one pixel each: flat images.
TPixels Flat(TInt aRows, std::initializer_list<std::pair<const char*, TInt>> aRuns) {
  std::string row;
  for (const auto& [pixel, count] : aRuns) {
    for (TInt i = 0; i < count; ++i) row += (row.empty() ? "" : " ") + std::string(pixel);
  }
  TPixels rows;
  for (TInt y = 0; y < aRows; ++y) rows += row + "\n";
  return rows;
}

TPixels FirstRows(const TPixels& aPixels, TInt aRows) {
  size_t end = 0;
  for (TInt y = 0; y < aRows; ++y) end = aPixels.find('\n', end) + 1;
  return aPixels.substr(0, end);
}

TPixels Rows(const CFbsBitmap& aBitmap) {
  TPixels rows;
  const TSize size = aBitmap.SizeInPixels();
  for (TInt y = 0; y < size.iHeight; ++y) {
    for (TInt x = 0; x < size.iWidth; ++x) {
      TRgb colour;
      aBitmap.GetPixel(colour, TPoint(x, y));
      char pixel[8];
      if (aBitmap.DisplayMode() == EGray256) {
        std::snprintf(pixel, sizeof pixel, "%02x", colour.Red());
      } else {
        std::snprintf(pixel, sizeof pixel, "%06x", unsigned(colour.Color16M()));
      }
      rows += (x ? " " : "") + std::string(pixel);
    }
    rows += "\n";
  }
  return rows;
}

// The fixtures' pixels as libpng, giflib (its images placed on their
// screens) and libjpeg-turbo with its defaults decode them.

// 4 x 3 grays.
const TPixels KGrayPng =
    "00 55 aa ff\n"
    "00 55 aa ff\n"
    "00 55 aa ff\n";
// 3 x 2 RGBA: red, green, blue; white at alpha 0, 128, 255.
const TPixels KRgbaPng =
    "ff0000 00ff00 0000ff\n"
    "ffffff ffffff ffffff\n";
const TPixels KRgbaPngAlpha =
    "ff ff ff\n"
    "00 80 ff\n";
// 4 x 2 indices, green transparent.
const TPixels KPaletteTrnsPng =
    "ff0000 00ff00 0000ff 000000\n"
    "000000 0000ff 00ff00 ff0000\n";
const TPixels KPaletteTrnsPngAlpha =
    "ff 00 ff ff\n"
    "ff ff 00 ff\n";
// A 3 x 2 image at (1, 1) of a 6 x 5 screen, with a transparent index:
// around it nothing shows.
const TPixels KScreenGif =
    "ffffff ffffff ffffff ffffff ffffff ffffff\n"
    "ffffff ff0000 0000ff 00ff00 ffffff ffffff\n"
    "ffffff 00ff00 ffffff ff0000 ffffff ffffff\n"
    "ffffff ffffff ffffff ffffff ffffff ffffff\n"
    "ffffff ffffff ffffff ffffff ffffff ffffff\n";
const TPixels KScreenGifAlpha =
    "00 00 00 00 00 00\n"
    "00 ff ff 00 00 00\n"
    "00 00 ff ff 00 00\n"
    "00 00 00 00 00 00\n"
    "00 00 00 00 00 00\n";
// 8 x 8, a flat mid gray.
const TPixels KGrayJpeg = Flat(8, {{"80", 8}});

// 9 x 10 RGB, interlaced in Adam7's seven passes: red by column, green by
// row.
const TPixels KAdam7Png =
    "000000 1c0007 38000e 540015 70001c 8c0023 a8002a c40031 e00038\n"
    "00190d 1c1914 38191b 541922 701929 8c1930 a81937 c4193e e01945\n"
    "00321a 1c3221 383228 54322f 703236 8c323d a83244 c4324b e03252\n"
    "004b27 1c4b2e 384b35 544b3c 704b43 8c4b4a a84b51 c44b58 e04b5f\n"
    "006434 1c643b 386442 546449 706450 8c6457 a8645e c46465 e0646c\n"
    "007d41 1c7d48 387d4f 547d56 707d5d 8c7d64 a87d6b c47d72 e07d79\n"
    "00964e 1c9655 38965c 549663 70966a 8c9671 a89678 c4967f e09686\n"
    "00af5b 1caf62 38af69 54af70 70af77 8caf7e a8af85 c4af8c e0af93\n"
    "00c868 1cc86f 38c876 54c87d 70c884 8cc88b a8c892 c4c899 e0c8a0\n"
    "00e175 1ce17c 38e183 54e18a 70e191 8ce198 a8e19f c4e1a6 e0e1ad\n";
// 8 x 8 grays of 16 bits: their high bytes.
const TPixels KGray16Png =
    "00 04 08 0c 10 14 18 1c\n"
    "20 24 28 2c 30 34 38 3c\n"
    "40 44 48 4c 50 54 58 5c\n"
    "60 64 68 6c 70 74 78 7c\n"
    "80 84 88 8c 91 95 99 9d\n"
    "a1 a5 a9 ad b1 b5 b9 bd\n"
    "c1 c5 c9 cd d1 d5 d9 dd\n"
    "e1 e5 e9 ed f1 f5 f9 fd\n";
// 8 x 8 RGBA of 16 bits: colours by position, alpha falling by rows.
const TPixels KRgba16Png =
    "0000ff 2400f0 4700e0 6a00d1 8d00c1 b000b1 d300a2 f70092\n"
    "0023f0 2423e0 4723d1 6a23c1 8d23b1 b023a2 d32392 f72382\n"
    "0046e0 2446d1 4746c1 6a46b1 8d46a2 b04692 d34682 f74673\n"
    "0069d1 2469c1 4769b1 6a69a2 8d6992 b06982 d36973 f76963\n"
    "008cc1 248cb1 478ca2 6a8c92 8d8c82 b08c73 d38c63 f78c54\n"
    "00afb1 24afa2 47af92 6aaf82 8daf73 b0af63 d3af54 f7af44\n"
    "00d2a2 24d292 47d282 6ad273 8dd263 b0d254 d3d244 f7d234\n"
    "00f692 24f682 47f673 6af663 8df654 b0f644 d3f634 f7f625\n";
const TPixels KRgba16PngAlpha =
    "ff ff ff ff ff ff ff ff\n"
    "db db db db db db db db\n"
    "b6 b6 b6 b6 b6 b6 b6 b6\n"
    "92 92 92 92 92 92 92 92\n"
    "6d 6d 6d 6d 6d 6d 6d 6d\n"
    "49 49 49 49 49 49 49 49\n"
    "24 24 24 24 24 24 24 24\n"
    "00 00 00 00 00 00 00 00\n";
// 11 x 8 grays of 1 bit, in rows that end inside a byte.
const TPixels KGray1Png =
    "ff 00 00 ff 00 00 ff 00 00 ff 00\n"
    "00 00 ff 00 00 ff 00 00 ff 00 00\n"
    "00 ff 00 00 ff 00 00 ff 00 00 ff\n"
    "ff 00 00 ff 00 00 ff 00 00 ff 00\n"
    "00 00 ff 00 00 ff 00 00 ff 00 00\n"
    "00 ff 00 00 ff 00 00 ff 00 00 ff\n"
    "ff 00 00 ff 00 00 ff 00 00 ff 00\n"
    "00 00 ff 00 00 ff 00 00 ff 00 00\n";
// 7 x 8 grays of 2 bits.
const TPixels KGray2Png =
    "00 55 aa ff 00 55 aa\n"
    "aa ff 00 55 aa ff 00\n"
    "00 55 aa ff 00 55 aa\n"
    "aa ff 00 55 aa ff 00\n"
    "00 55 aa ff 00 55 aa\n"
    "aa ff 00 55 aa ff 00\n"
    "00 55 aa ff 00 55 aa\n"
    "aa ff 00 55 aa ff 00\n";
// 9 x 8 indices of 4 bits into 12 colours, the first three translucent.
const TPixels KPalette4Png =
    "00ff00 14eb78 28d7f0 3cc300 50af78 649bf0 788700 8c7378 a05ff0\n"
    "3cc300 50af78 649bf0 788700 8c7378 a05ff0 b44b00 c83778 dc23f0\n"
    "788700 8c7378 a05ff0 b44b00 c83778 dc23f0 00ff00 14eb78 28d7f0\n"
    "b44b00 c83778 dc23f0 00ff00 14eb78 28d7f0 3cc300 50af78 649bf0\n"
    "00ff00 14eb78 28d7f0 3cc300 50af78 649bf0 788700 8c7378 a05ff0\n"
    "3cc300 50af78 649bf0 788700 8c7378 a05ff0 b44b00 c83778 dc23f0\n"
    "788700 8c7378 a05ff0 b44b00 c83778 dc23f0 00ff00 14eb78 28d7f0\n"
    "b44b00 c83778 dc23f0 00ff00 14eb78 28d7f0 3cc300 50af78 649bf0\n";
const TPixels KPalette4PngAlpha =
    "00 64 c8 ff ff ff ff ff ff\n"
    "ff ff ff ff ff ff ff ff ff\n"
    "ff ff ff ff ff ff 00 64 c8\n"
    "ff ff ff 00 64 c8 ff ff ff\n"
    "00 64 c8 ff ff ff ff ff ff\n"
    "ff ff ff ff ff ff ff ff ff\n"
    "ff ff ff ff ff ff 00 64 c8\n"
    "ff ff ff 00 64 c8 ff ff ff\n";
// 8 x 11, interlaced: every line different.
const TPixels KInterlacedGif =
    "00ff00 10ef50 20dfa0 30cff0 40bf00 50af50 609fa0 708ff0\n"
    "30cff0 40bf00 50af50 609fa0 708ff0 807f00 906f50 a05fa0\n"
    "609fa0 708ff0 807f00 906f50 a05fa0 b04ff0 c03f00 d02f50\n"
    "906f50 a05fa0 b04ff0 c03f00 d02f50 e01fa0 f00ff0 00ff00\n"
    "c03f00 d02f50 e01fa0 f00ff0 00ff00 10ef50 20dfa0 30cff0\n"
    "f00ff0 00ff00 10ef50 20dfa0 30cff0 40bf00 50af50 609fa0\n"
    "20dfa0 30cff0 40bf00 50af50 609fa0 708ff0 807f00 906f50\n"
    "50af50 609fa0 708ff0 807f00 906f50 a05fa0 b04ff0 c03f00\n"
    "807f00 906f50 a05fa0 b04ff0 c03f00 d02f50 e01fa0 f00ff0\n"
    "b04ff0 c03f00 d02f50 e01fa0 f00ff0 00ff00 10ef50 20dfa0\n"
    "e01fa0 f00ff0 00ff00 10ef50 20dfa0 30cff0 40bf00 50af50\n";
// 8 x 8 through a local colour map of red, green, blue and yellow.
const TPixels KLocalGif =
    "ff0000 008000 0000ff ffff00 ff0000 008000 0000ff ffff00\n"
    "008000 0000ff ffff00 ff0000 008000 0000ff ffff00 ff0000\n"
    "0000ff ffff00 ff0000 008000 0000ff ffff00 ff0000 008000\n"
    "ffff00 ff0000 008000 0000ff ffff00 ff0000 008000 0000ff\n"
    "ff0000 008000 0000ff ffff00 ff0000 008000 0000ff ffff00\n"
    "008000 0000ff ffff00 ff0000 008000 0000ff ffff00 ff0000\n"
    "0000ff ffff00 ff0000 008000 0000ff ffff00 ff0000 008000\n"
    "ffff00 ff0000 008000 0000ff ffff00 ff0000 008000 0000ff\n";
// The first of two frames (the second has a transparent index of its own):
// the interlaced image's first 8 rows.
const TPixels KFramesGif = FirstRows(KInterlacedGif, 8);
// A 4 x 3 image at (2, 2) of an 8 x 6 screen without transparency: around
// it the screen's background colour.
const TPixels KBackgroundGif =
    "50af50 50af50 50af50 50af50 50af50 50af50 50af50 50af50\n"
    "50af50 50af50 50af50 50af50 50af50 50af50 50af50 50af50\n"
    "50af50 50af50 00ff00 10ef50 20dfa0 30cff0 50af50 50af50\n"
    "50af50 50af50 40bf00 50af50 609fa0 708ff0 50af50 50af50\n"
    "50af50 50af50 30cff0 40bf00 50af50 609fa0 50af50 50af50\n"
    "50af50 50af50 50af50 50af50 50af50 50af50 50af50 50af50\n";
// A 5 x 4 image at (2, 1) of a screen of 0 x 0: the image alone.
const TPixels KZeroScreenGif =
    "00ff00 10ef50 20dfa0 30cff0 40bf00\n"
    "50af50 609fa0 708ff0 30cff0 40bf00\n"
    "50af50 609fa0 708ff0 807f00 906f50\n"
    "a05fa0 609fa0 708ff0 807f00 906f50\n";
// 16 x 16, sampled 4:2:0: gradients with a bright diagonal.
const TPixels KColourJpeg =
    "1207a1 0a007c 10004b 240a3a 380a3b 420435 550334 6c0a39 780637 880636 9b0535 ab0537 bd0239 cc033a d9033f e00441\n"
    "08077f 16137e 231666 260e4c 340c3e 4d143f 611641 690e37 7c113b 8d103a 9e0f3a b00f3b c10d3c cf0d3f dd0e42 e51144\n"
    "04184d 172566 2b2684 301d76 3b1d4f 522544 622544 6d1e3b 812240 8f213e a2213f b3203d c41f3f d31e41 e22045 e92146\n"
    "09313b 0d2c49 202c74 3a3585 49366d 4d2e50 5c2c42 733542 803240 91313d a3303f b3303e c52e3f d42f40 e13044 e93246\n"
    "084138 083a37 193d49 354869 494582 503b74 5d3c4d 6f423d 7e413e 8e413b 9f403c b0403c c23e3a d03e3e de403f e64241\n"
    "014b30 0f5438 1e563d 274e4b 3e4c73 5a5482 685569 6a4a4b 7f5142 8d503b 9e523b af503a c0503c ce503a dd523f e45340\n"
    "035e33 12673d 1f673f 285f40 3c5e4e 58676c 6c6586 755e78 806051 8f633e 9f643c b1633c c0623c d0623d de643f e66641\n"
    "0a733a 0b6e35 186f3a 307642 3f7343 4b6c51 656d7a 847b8c 7f6d63 8d6e4f 9f7042 af723c c0703b cf713d dc723e e47540\n"
    "087d37 107f3a 1d803f 2c8140 3e8043 4f7e4a 617d55 707964 938a8d 927b75 9a7a4b af823f c28340 cb7e3a d87f3b e88945\n"
    "078b38 0f8d3b 1e8f3f 2d8f42 3d8e42 4f8f45 608e45 6e8b53 838a78 989083 a89269 ac8a4b b9893d cf923f e09542 df913e\n"
    "0b9d3b 139f3f 1fa043 2fa044 40a046 50a145 62a146 6f9f49 7c9a50 96a36b ada485 b39c73 bd9c4d d1a542 e0a643 e1a340\n"
    "0aac3c 12ae40 21b044 2fb145 3fb044 50b245 60b244 6fb143 81b342 8aac4d a1ac74 bbb583 c9b669 ccae4e d7ae42 e7ba47\n"
    "08bb3b 10bd3d 1ebe40 2ec043 3dbf41 4dc041 5ec140 6cc13f 7ec43f 86ba3b 98bd49 b6c767 c9c480 cebc70 d6bf4d e2c742\n"
    "0acb3c 10cd3d 1ecf41 2dd041 3ed041 4fd040 5fd13e 6dd13d 79cd37 8dd33c 9ed53c a8cd49 becb6f d7d580 e2d869 ddcf54\n"
    "0edb40 15de42 22df43 32e146 42e045 53e043 64e241 72e240 7ddf3a 91e640 a1e63e aade3e bddd4c d8e76a e9e687 eadf8d\n"
    "12e644 1ae846 27eb49 36ec49 47ec4a 57ec48 68ed46 76ed43 89f146 90ea3b 9eeb3d b6f244 c5ef43 d0e758 e5e88f fef6b8\n";
// The same image, progressive: the same pixels.
const TPixels& KProgressiveJpeg = KColourJpeg;
// Two flat blocks of ink, 20% cyan with 40% black, then full magenta with
// half yellow: as Adobe writes CMYK (inverted), the same as YCCK, and CMYK
// without Adobe's marker.
const TPixels KCmykJpeg = Flat(8, {{"7a9999", 8}, {"ff007f", 8}});
const TPixels KYcckJpeg = Flat(8, {{"7b9999", 8}, {"ff017e", 8}});
const TPixels KCmykPlainJpeg = Flat(8, {{"7a9999", 8}, {"ff007f", 8}});

struct FixtureRow {
  const char* iName;
  TSize iSize;
  TDisplayMode iMode;
  TUint32 iFlags;
  const TPixels& iPixels;
  const TPixels& iAlpha;  // empty: no mask
};

void PrintTo(const FixtureRow& aRow, std::ostream* aOut) { *aOut << aRow.iName; }

const TUint32 KColour = TFrameInfo::EColor;
const TUint32 KTransparent = TFrameInfo::ETransparencyPossible;
const TUint32 KAlpha = TFrameInfo::EAlphaChannel;
const TPixels KNone;
const TPixels KTallPng = Flat(1024, {{"00", 64}});

const FixtureRow KFixtures[] = {
    {"gray.png", TSize(4, 3), EGray256, 0, KGrayPng, KNone},
    {"rgba.png", TSize(3, 2), EColor16M, KColour | KAlpha, KRgbaPng, KRgbaPngAlpha},
    {"palette_trns.png", TSize(4, 2), EColor16M, KColour | KTransparent, KPaletteTrnsPng, KPaletteTrnsPngAlpha},
    {"screen.gif", TSize(6, 5), EColor16M, KColour | KTransparent, KScreenGif, KScreenGifAlpha},
    {"gray.jpg", TSize(8, 8), EGray256, 0, KGrayJpeg, KNone},
    {"tall.png", TSize(64, 1024), EGray256, 0, KTallPng, KNone},  // several decoding passes
    {"adam7.png", TSize(9, 10), EColor16M, KColour, KAdam7Png, KNone},
    {"gray16.png", TSize(8, 8), EGray256, 0, KGray16Png, KNone},
    {"rgba16.png", TSize(8, 8), EColor16M, KColour | KAlpha, KRgba16Png, KRgba16PngAlpha},
    {"gray1.png", TSize(11, 8), EGray256, 0, KGray1Png, KNone},
    {"gray2.png", TSize(7, 8), EGray256, 0, KGray2Png, KNone},
    {"palette4.png", TSize(9, 8), EColor16M, KColour | KTransparent, KPalette4Png, KPalette4PngAlpha},
    {"interlaced.gif", TSize(8, 11), EColor16M, KColour, KInterlacedGif, KNone},
    {"local.gif", TSize(8, 8), EColor16M, KColour, KLocalGif, KNone},
    {"frames.gif", TSize(8, 8), EColor16M, KColour, KFramesGif, KNone},
    {"background.gif", TSize(8, 6), EColor16M, KColour, KBackgroundGif, KNone},
    {"zero_screen.gif", TSize(5, 4), EColor16M, KColour, KZeroScreenGif, KNone},
    {"colour.jpg", TSize(16, 16), EColor16M, KColour, KColourJpeg, KNone},
    {"progressive.jpg", TSize(16, 16), EColor16M, KColour, KProgressiveJpeg, KNone},
    {"cmyk.jpg", TSize(16, 8), EColor16M, KColour, KCmykJpeg, KNone},
    {"ycck.jpg", TSize(16, 8), EColor16M, KColour, KYcckJpeg, KNone},
    {"cmyk_plain.jpg", TSize(16, 8), EColor16M, KColour, KCmykPlainJpeg, KNone},
};

class DecodingFixture : public Decoding, public ::testing::WithParamInterface<FixtureRow> {};

TEST_P(DecodingFixture, FrameInfoAndPixels) {
  const FixtureRow& row = GetParam();
  ASSERT_EQ(Open(IclFixture(row.iName)), KErrNone);
  const TFrameInfo& info = iDecoder->FrameInfo(0);
  EXPECT_EQ(info.iOverallSizeInPixels, row.iSize);
  EXPECT_EQ(info.iFrameDisplayMode, row.iMode);
  EXPECT_EQ(info.iFlags, row.iFlags);
  ASSERT_EQ(Convert(), KErrNone);
  EXPECT_EQ(Rows(iBitmap), row.iPixels);
  EXPECT_EQ(iHasMask ? Rows(iMask) : TPixels(), row.iAlpha);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DecodingFixture, ::testing::ValuesIn(KFixtures), [](const auto& aInfo) {
  std::string name = aInfo.param.iName;
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
});

// Where a cut falls: the header (DataNewL refuses it) or the pixels (the
// conversion completes with an error); never a crash, and a success only
// where nothing of the image was cut (a PNG's end chunk, a GIF's trailer or
// later frames, a JPEG's end marker).
TEST_F(Decoding, TruncatedDataFailsCleanly) {
  for (const FixtureRow& row : KFixtures) {
    const std::vector<TUint8> whole = IclFixture(row.iName);
    ASSERT_FALSE(whole.empty()) << row.iName;
    for (size_t length = 0; length < whole.size(); ++length) {
      SCOPED_TRACE(testing::Message() << row.iName << " cut at " << length);
      const TInt open = Open(std::vector<TUint8>(whole.begin(), whole.begin() + length));
      if (open != KErrNone) {
        EXPECT_TRUE(open == KErrNotFound || open == KErrCorrupt) << open;
        continue;
      }
      const TInt converted = Convert();
      EXPECT_TRUE(converted == KErrUnderflow || converted == KErrCorrupt || converted == KErrNone) << converted;
      if (converted == KErrNone) {
        EXPECT_EQ(Rows(iBitmap), row.iPixels);
        EXPECT_EQ(iHasMask ? Rows(iMask) : TPixels(), row.iAlpha);
      }
    }
  }
}

TEST_F(Decoding, CutInsideThePixelsIsTruncation) {
  const struct {
    const char* iName;
    size_t iKeep;  // bytes cut off the end
  } rows[] = {{"tall.png", 30}, {"gray.jpg", 3}, {"screen.gif", 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.iName);
    std::vector<TUint8> bytes = IclFixture(row.iName);
    bytes.resize(bytes.size() - row.iKeep);
    ASSERT_EQ(Open(bytes), KErrNone);
    EXPECT_EQ(Convert(), KErrUnderflow);
  }
}

TEST_F(Decoding, UnrecognisedAndBadHeaders) {
  const std::vector<TUint8> png = IclFixture("gray.png");
  const struct {
    std::vector<TUint8> iBytes;
    TInt iError;
  } rows[] = {
      {{}, KErrNotFound},
      {{0x42, 0x4D, 0, 0, 0, 0}, KErrNotFound},  // a format without a decoder
      {{'G', 'I'}, KErrNotFound},
      {{'G', 'I', 'F', '8', '9', 'a', 0x20, 0, 0x10, 0}, KErrCorrupt},  // the screen descriptor cut
      {std::vector<TUint8>(png.begin(), png.begin() + 8), KErrCorrupt},
      {{0xFF, 0xD8, 0xFF, 0xD9}, KErrCorrupt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    EXPECT_EQ(Open(row.iBytes), row.iError);
    EXPECT_EQ(iDecoder, nullptr);
  }
}

int AppendGifBytes(GifFileType* aFile, const GifByteType* aBytes, int aCount) {
  auto* out = static_cast<std::vector<TUint8>*>(aFile->UserData);
  out->insert(out->end(), aBytes, aBytes + aCount);
  return aCount;
}

// A GIF of 13 x 9 pixels whose pixel (x, y) has index (x * 7 + y * 29) % 256
// in a palette of grays (index i: gray 255 - i) or colours, the image at
// aLeft of its screen, interlaced or not, with index 3 transparent or not.
std::vector<TUint8> MadeGif(TBool aGray, TInt aLeft, TBool aInterlaced, TBool aTransparent) {
  std::vector<TUint8> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendGifBytes, &error);
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = aGray ? GifColorType{GifByteType(255 - i), GifByteType(255 - i), GifByteType(255 - i)}
                       : GifColorType{GifByteType(i), GifByteType(i * 5), GifByteType(255 - i)};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 13 + aLeft, 9, 8, 0, map);
  if (aTransparent) {
    GraphicsControlBlock control = {0, false, 0, 3};
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
  }
  EGifPutImageDesc(gif, aLeft, 0, 13, 9, aInterlaced, nullptr);
  const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < (aInterlaced ? 4 : 1); ++pass) {
    for (int y = aInterlaced ? starts[pass] : 0; y < 9; y += aInterlaced ? steps[pass] : 1) {
      GifPixelType line[13];
      for (int x = 0; x < 13; ++x) line[x] = GifPixelType((x * 7 + y * 29) % 256);
      EGifPutLine(gif, line, 13);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// Each line lands on its row as its pixels' palette colours, whether it is
// decoded into the bitmap's own row (a line as wide as the bitmap, of the
// decoder's usual modes) or through a line buffer; transparent pixels have
// a clear mask.
TEST_F(Decoding, GifLinesLandAsTheirPaletteColoursInEveryBitmapMode) {
  const struct {
    TBool iGray;
    TInt iLeft;
    TBool iInterlaced;
    TBool iTransparent;
    TDisplayMode iMode;
  } rows[] = {
      {ETrue, 0, EFalse, EFalse, EGray256},   {ETrue, 0, ETrue, ETrue, EGray256},
      {EFalse, 0, EFalse, EFalse, EColor16M}, {EFalse, 0, ETrue, ETrue, EColor16M},
      {EFalse, 3, EFalse, ETrue, EColor16M},  {EFalse, 0, EFalse, ETrue, EColor64K},
      {ETrue, 2, ETrue, EFalse, EGray256},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    ASSERT_EQ(Open(MadeGif(row.iGray, row.iLeft, row.iInterlaced, row.iTransparent)), KErrNone);
    ASSERT_EQ(Convert(row.iMode), KErrNone);
    TBitmapUtil mask(&iMask);
    for (TInt y = 0; y < 9; ++y) {
      for (TInt x = 0; x < 13; ++x) {
        const TInt index = (x * 7 + y * 29) % 256;
        const TRgb colour = row.iGray ? TRgb::Gray256(255 - index) : TRgb(index, (index * 5) & 0xFF, 255 - index);
        const TRgb shown = TRgb::Color16M(TDisplayModeUtils::PixelValue(row.iMode, colour));
        const TRgb expected = row.iMode == EColor64K  ? TRgb::Color64K(colour.Color64K())
                              : row.iMode == EGray256 ? TRgb::Gray256(colour.Gray256())
                                                      : shown;
        ASSERT_EQ(Pixel(x + row.iLeft, y), expected) << x << "," << y;
        if (row.iTransparent) {
          mask.Begin(TPoint(x + row.iLeft, y));
          EXPECT_EQ(mask.GetPixel(), index == 3 ? 0u : 255u) << x << "," << y;
          mask.End();
        }
      }
    }
  }
}

// A GIF whose screen is 65535 x 65535: the header is sound, the bitmap
// cannot be made.
TEST_F(Decoding, HugeScreenIsRefusedByTheBitmap) {
  const std::vector<TUint8> gif = {'G',  'I',  'F',  '8',  '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0,
                                   0,    0,    0,    0,    255, 255, 255,  ',',  0,    0,    0,    0,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0,   2,   2,    0x4C, 0x01, 0,    ';'};
  ASSERT_EQ(Open(gif), KErrNone);
  EXPECT_EQ(iDecoder->FrameInfo().iOverallSizeInPixels, TSize(65535, 65535));
  EXPECT_EQ(iBitmap.Create(iDecoder->FrameInfo().iOverallSizeInPixels, EColor16M), KErrNoMemory);
}

// Cancel completes the conversion with KErrCancel at once, and once.
TEST_F(Decoding, CancelCompletesAtOnce) {
  ASSERT_EQ(Open(IclFixture("tall.png")), KErrNone);
  ASSERT_EQ(iBitmap.Create(TSize(64, 1024), EGray256), KErrNone);
  CFunctionActive done(CActive::EPriorityStandard);
  done.Arm();
  iDecoder->Convert(&done.iStatus, iBitmap);
  iDecoder->Cancel();
  EXPECT_EQ(done.iStatus.Int(), KErrCancel);
  RunReady();
  EXPECT_EQ(done.iRuns, 1);
  iDecoder->Cancel();  // nothing more
  iDecoder.reset();
  RunReady();
  EXPECT_EQ(done.iRuns, 1);
}

// A file is read whole and decoded as its bytes would be.
TEST_F(Decoding, FilesByName) {
  TEmulatorRoot root;
  const std::vector<TUint8> png = IclFixture("gray.png");
  root.Put("c/images/gray.png", std::string(png.begin(), png.end()));
  root.Put("c/images/text.txt", "not an image");
  const struct {
    const TText16* iName;
    TInt iError;
  } rows[] = {
      {u"C:\\Images\\GRAY.png", KErrNone},  // names match in any case
      {u"C:\\images\\none.png", KErrNotFound}, {u"C:\\nowhere\\gray.png", KErrNotFound},
      {u"C:\\images\\text.txt", KErrNotFound}, {u"C:\\..\\..\\etc\\passwd", KErrBadName},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    CImageDecoder* decoder = nullptr;
    TRAPD(error, decoder = CImageDecoder::FileNewL(iFs, TPtrC16(row.iName)));
    EXPECT_EQ(error, row.iError);
    iDecoder.reset(decoder);
    if (decoder) {
      EXPECT_EQ(Convert(), KErrNone);
      EXPECT_EQ(Pixel(1, 0), TRgb::Gray256(85));
    }
  }
}

// A decoder converts once; a second conversion is refused.
TEST_F(Decoding, SecondConversionIsRefused) {
  ASSERT_EQ(Open(IclFixture("gray.png")), KErrNone);
  ASSERT_EQ(Convert(), KErrNone);
  TRequestStatus status;
  iDecoder->Convert(&status, iBitmap);
  User::WaitForRequest(status);
  EXPECT_EQ(status.Int(), KErrInUse);
}

TEST_F(Decoding, ScriptedDecoderAnswersItsScript) {
  TDecoderScript script;
  script.iFrameInfo.iOverallSizeInPixels = TSize(5, 4);
  script.iFrameInfo.iFrameDisplayMode = EColor64K;
  script.iResult = KErrCorrupt;
  ScriptedDecoder scripted(script);
  ASSERT_EQ(Open({1, 2}), KErrNone);
  EXPECT_EQ(scripted.Decoders(), 1);
  EXPECT_EQ(iDecoder->FrameInfo().iFrameDisplayMode, EColor64K);
  EXPECT_EQ(Convert(), KErrCorrupt);
  EXPECT_EQ(scripted.Conversions(), 1);
  iDecoder.reset();
  EXPECT_EQ(scripted.Decoders(), 0);
}

TEST_F(Decoding, HeldConversionWaitsForReleaseOrCancel) {
  TDecoderScript script;
  script.iFrameInfo.iOverallSizeInPixels = TSize(2, 2);
  script.iFrameInfo.iFrameDisplayMode = EColor16M;
  script.iHold = ETrue;
  ScriptedDecoder scripted(script);
  // Released from another thread: the conversion completes with the result.
  ASSERT_EQ(Open({1}), KErrNone);
  std::thread releaser([&] {
    scripted.WaitUntilHeld();
    EXPECT_TRUE(scripted.Release());
  });
  EXPECT_EQ(Convert(), KErrNone);
  releaser.join();
  // Cancelled while held: KErrCancel, and the hold is gone.
  ASSERT_EQ(Open({1}), KErrNone);
  CFunctionActive done(CActive::EPriorityStandard);
  done.Arm();
  iDecoder->Convert(&done.iStatus, iBitmap);
  RunReady();
  EXPECT_EQ(done.iStatus.Int(), KRequestPending);
  iDecoder.reset();
  EXPECT_EQ(done.iStatus.Int(), KErrCancel);
  EXPECT_FALSE(scripted.Release());
  RunReady();
  EXPECT_EQ(done.iRuns, 1);
}

}  // namespace
