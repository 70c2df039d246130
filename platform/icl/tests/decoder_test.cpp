#include <active_helpers.h>
#include <emulatorroot.h>
#include <imageconversion.h>
#include <scripteddecoder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<TUint8> Fixture(const std::string& aName) {
  std::ifstream file(std::string(ICL_FIXTURES) + "/" + aName, std::ios::binary);
  return std::vector<TUint8>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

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
  TInt Convert() {
    const TFrameInfo& info = iDecoder->FrameInfo();
    EXPECT_EQ(iBitmap.Create(info.iOverallSizeInPixels, info.iFrameDisplayMode), KErrNone);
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
  TInt Alpha(TInt aX, TInt aY) const {
    TRgb value;
    iMask.GetPixel(value, TPoint(aX, aY));
    return value.Gray256();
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

struct PixelCheck {
  TPoint iAt;
  TRgb iColor;
  TInt iAlpha;  // -1: no mask
};

struct FixtureRow {
  const char* iName;
  TSize iSize;
  TDisplayMode iMode;
  TUint32 iFlags;
  std::vector<PixelCheck> iPixels;
};

class DecodingFixture : public Decoding, public ::testing::WithParamInterface<FixtureRow> {};

TEST_P(DecodingFixture, FrameInfoAndPixels) {
  const FixtureRow& row = GetParam();
  ASSERT_EQ(Open(Fixture(row.iName)), KErrNone);
  const TFrameInfo& info = iDecoder->FrameInfo(0);
  EXPECT_EQ(info.iOverallSizeInPixels, row.iSize);
  EXPECT_EQ(info.iFrameDisplayMode, row.iMode);
  EXPECT_EQ(info.iFlags, row.iFlags);
  ASSERT_EQ(Convert(), KErrNone);
  for (const PixelCheck& check : row.iPixels) {
    SCOPED_TRACE(testing::Message() << check.iAt.iX << "," << check.iAt.iY);
    const TRgb pixel = Pixel(check.iAt.iX, check.iAt.iY);
    EXPECT_NEAR(pixel.Red(), check.iColor.Red(), 2);
    EXPECT_NEAR(pixel.Green(), check.iColor.Green(), 2);
    EXPECT_NEAR(pixel.Blue(), check.iColor.Blue(), 2);
    if (check.iAlpha >= 0) {
      EXPECT_EQ(Alpha(check.iAt.iX, check.iAt.iY), check.iAlpha);
    }
  }
}

const TUint32 KColour = TFrameInfo::EColor;
const TUint32 KTransparent = TFrameInfo::ETransparencyPossible;
const TUint32 KAlpha = TFrameInfo::EAlphaChannel;

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DecodingFixture,
    ::testing::Values(FixtureRow{"gray.png",
                                 TSize(4, 3),
                                 EGray256,
                                 0,
                                 {{TPoint(1, 0), TRgb::Gray256(85), -1}, {TPoint(3, 2), KRgbWhite, -1}}},
                      FixtureRow{"rgba.png",
                                 TSize(3, 2),
                                 EColor16M,
                                 KColour | KAlpha,
                                 {{TPoint(0, 0), KRgbRed, 255},
                                  {TPoint(2, 0), KRgbBlue, 255},
                                  {TPoint(0, 1), KRgbWhite, 0},
                                  {TPoint(1, 1), KRgbWhite, 128}}},
                      FixtureRow{"palette_trns.png",
                                 TSize(4, 2),
                                 EColor16M,
                                 KColour | KTransparent,
                                 {{TPoint(0, 0), KRgbRed, 255},
                                  {TPoint(1, 0), KRgbGreen, 0},
                                  {TPoint(3, 0), KRgbBlack, 255},
                                  {TPoint(2, 1), KRgbGreen, 0}}},
                      // A 3 x 2 image at (1, 1) of a 6 x 5 screen: around it nothing shows.
                      FixtureRow{"screen.gif",
                                 TSize(6, 5),
                                 EColor16M,
                                 KColour | KTransparent,
                                 {{TPoint(1, 1), KRgbRed, 255},
                                  {TPoint(2, 1), KRgbBlue, 255},
                                  {TPoint(3, 1), KRgbGreen, 0},
                                  {TPoint(2, 2), KRgbWhite, 255},
                                  {TPoint(0, 0), KRgbWhite, 0},
                                  {TPoint(5, 4), KRgbWhite, 0}}},
                      FixtureRow{"gray.jpg", TSize(8, 8), EGray256, 0, {{TPoint(4, 4), TRgb::Gray256(128), -1}}},
                      FixtureRow{"tall.png", TSize(64, 1024), EGray256, 0, {{TPoint(63, 1023), KRgbBlack, -1}}}));

// Where a cut falls: the header (DataNewL refuses it) or the pixels (the
// conversion completes with an error); never a crash or a success.
TEST_F(Decoding, TruncatedDataFailsCleanly) {
  for (const char* name : {"gray.png", "rgba.png", "palette_trns.png", "screen.gif", "gray.jpg", "tall.png"}) {
    const std::vector<TUint8> whole = Fixture(name);
    for (size_t length = 0; length < whole.size(); ++length) {
      SCOPED_TRACE(testing::Message() << name << " cut at " << length);
      const TInt open = Open(std::vector<TUint8>(whole.begin(), whole.begin() + length));
      if (open != KErrNone) {
        EXPECT_TRUE(open == KErrNotFound || open == KErrCorrupt) << open;
        continue;
      }
      const TInt converted = Convert();
      // A cut after the last pixel (in a PNG's end chunk) loses nothing.
      EXPECT_TRUE(converted == KErrUnderflow || converted == KErrCorrupt ||
                  (converted == KErrNone && length + 12 >= whole.size()))
          << converted;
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
    std::vector<TUint8> bytes = Fixture(row.iName);
    bytes.resize(bytes.size() - row.iKeep);
    ASSERT_EQ(Open(bytes), KErrNone);
    EXPECT_EQ(Convert(), KErrUnderflow);
  }
}

TEST_F(Decoding, UnrecognisedAndBadHeaders) {
  const std::vector<TUint8> png = Fixture("gray.png");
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
  ASSERT_EQ(Open(Fixture("tall.png")), KErrNone);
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
  const std::vector<TUint8> png = Fixture("gray.png");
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
  ASSERT_EQ(Open(Fixture("gray.png")), KErrNone);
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
