// Every decoder fixture decoded into every display mode is, pixel for
// pixel, its EColor16M decoding as that mode stores each colour, with the
// same mask: a decoding path of one pixel format that mixes up the colour
// channels shows against the 24-bit picture.
#include <active_helpers.h>
#include <iclfixtures.h>
#include <imageconversion.h>
#include <modecompare.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Each name is loaded through IclFixture and paired with every mode.
const char* const KFixtures[] = {
    "adam7.png",  "background.gif", "cmyk.jpg",         "cmyk_plain.jpg",  "colour.jpg", "frames.gif",
    "gray.jpg",   "gray.png",       "gray1.png",        "gray16.png",      "gray2.png",  "interlaced.gif",
    "local.gif",  "palette4.png",   "palette_trns.png", "progressive.jpg", "rgba.png",   "rgba16.png",
    "screen.gif", "tall.png",       "ycck.jpg",         "zero_screen.gif",
};

struct TModeFixture {
  TDisplayMode iMode;
  const char* iFixture;
};

void PrintTo(const TModeFixture& aRow, std::ostream* aOut) { *aOut << aRow.iFixture << " in mode " << aRow.iMode; }

// The cross product of modes and fixtures. EColor16M is skipped because it is the reference that
// every case is compared against.
std::vector<TModeFixture> EveryModeAndFixture() {
  std::vector<TModeFixture> rows;
  for (TDisplayMode mode : modecompare::PixelModes()) {
    if (mode == EColor16M) continue;
    for (const char* fixture : KFixtures) rows.push_back({mode, fixture});
  }
  return rows;
}

class DisplayModes : public SchedulerTest, public ::testing::WithParamInterface<TModeFixture> {
protected:
  void SetUp() override {
    SchedulerTest::SetUp();
    ASSERT_EQ(iFs.Connect(), KErrNone);
    // A missing or empty fixture stops the test before any decoding.
    iBytes = IclFixture(GetParam().iFixture);
    ASSERT_FALSE(iBytes.empty());
  }
  void TearDown() override {
    iFs.Close();
    SchedulerTest::TearDown();
  }

  // Decodes the first frame into a bitmap of aMode, and its mask (EGray256)
  // when the frame has transparency or alpha; answers the completion.
  TInt Decode(TDisplayMode aMode, CFbsBitmap& aBitmap, CFbsBitmap& aMask) {
    // The decoder reads from iBytes, which outlives it in the fixture.
    const TPtrC8 data(iBytes.data(), TInt(iBytes.size()));
    CImageDecoder* made = nullptr;
    // DataNewL leaves on data it cannot recognise or parse; the leave code is returned and neither
    // bitmap is created.
    TRAPD(error, made = CImageDecoder::DataNewL(iFs, data, CImageDecoder::EAllowGeneratedMask));
    if (error != KErrNone) return error;
    // The decoder is destroyed on return, after the scheduler loop has ended.
    std::unique_ptr<CImageDecoder> decoder(made);
    const TFrameInfo& info = decoder->FrameInfo();
    EXPECT_EQ(aBitmap.Create(info.iOverallSizeInPixels, aMode), KErrNone);
    // The same fixture gives the same flags in both decodings, so either both masks are made or
    // neither is.
    const TBool masked = (info.iFlags & (TFrameInfo::ETransparencyPossible | TFrameInfo::EAlphaChannel)) != 0;
    if (masked) {
      EXPECT_EQ(aMask.Create(info.iOverallSizeInPixels, EGray256), KErrNone);
    }
    // When the conversion completes, the active object stops the scheduler, and Start returns at
    // that point.
    CFunctionActive done(CActive::EPriorityStandard, [] { CActiveScheduler::Stop(); });
    done.Arm();
    if (masked) {
      decoder->Convert(&done.iStatus, aBitmap, aMask);
    } else {
      decoder->Convert(&done.iStatus, aBitmap);
    }
    CActiveScheduler::Start();
    return done.iStatus.Int();
  }

  RFs iFs;
  std::vector<TUint8> iBytes;
};

TEST_P(DisplayModes, DecodeAsTheTwentyFourBitPictureConverted) {
  CFbsBitmap reference, referenceMask, bitmap, mask;
  ASSERT_EQ(Decode(EColor16M, reference, referenceMask), KErrNone);
  ASSERT_EQ(Decode(GetParam().iMode, bitmap, mask), KErrNone);
  // DifferencesFromConverted returns an empty string when every pixel matches the reference as
  // converted to the bitmap's mode.
  EXPECT_EQ(modecompare::DifferencesFromConverted(bitmap, reference), "");
  // For fixtures without transparency or alpha, both masks are uncreated bitmaps and are compared
  // as such.
  EXPECT_EQ(modecompare::DifferencesFromConverted(mask, referenceMask), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DisplayModes, ::testing::ValuesIn(EveryModeAndFixture()),
                         [](const ::testing::TestParamInfo<TModeFixture>& aInfo) {
                           // For example, gray.png in mode n becomes Modeⁿ_gray_png, because the
                           // dot is replaced and test names take only letters, digits and
                           // underscores.
                           std::string name = "Mode" + std::to_string(aInfo.param.iMode) + "_" + aInfo.param.iFixture;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return name;
                         });

}  // namespace
