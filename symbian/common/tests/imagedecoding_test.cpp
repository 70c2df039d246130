// Images made by decoding: the answer through the request's pipe, exactly
// once, the error record, the modes of decoded images, the private
// scheduler of a nested request, cancelling, and file names.
#include <active_helpers.h>
#include <emulatorroot.h>
#include <iclfixtures.h>
#include <kivaddress.h>
#include <requestchannel.h>
#include <scripteddecoder.h>
#include <typeconverter.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "convertcallback.h"
#include "imagehelpers.h"

namespace {

// Widens each byte to one UTF-16 unit, which is right only for the ASCII names of the rows.
std::u16string Wide(const std::string& aText) { return std::u16string(aText.begin(), aText.end()); }

// Fixture for one decoding request at a time: the waiter whose status the answer completes, the
// pipe that carries it, the error record, the source bytes and the image that came back.
class DecodingTest : public SchedulerTest {
protected:
  // The last image and any owned message are freed before the base fixture takes the scheduler
  // down.
  void TearDown() override {
    delete iImage;
    ClearError();
    SchedulerTest::TearDown();
  }
  // The message is freed only when the record says it owns it; the record is then zeroed for the
  // next request.
  void ClearError() {
    if (iError.error_string && iError.free_error_string) freeNativeString(iError.error_string);
    iError = KIV_ErrorStruct{0, nullptr, 0};
  }
  // Runs the scheduler until the request has its answer, and counts the
  // answers: exactly one.
  void AwaitAnswer() {
    while (iWaiter.status.Int() == KRequestPending) RunReady();
    // Takes the thread's completion signal once the status is no longer pending, so the request
    // semaphore stays balanced for later requests.
    User::WaitForRequest(iWaiter.status);
    // Runs anything made ready by the answer, such as the outer active object of the nested test.
    RunReady();
    // The answer's value is the new image's address, or 0 on failure, so iImage is null for every
    // failing row.
    iImage = AddressOf<CImagePeer>(iWaiter.Value());
  }
  // An outer request, unless aNext is given.
  CImagePeer* Bytes(const std::vector<TUint8>& aBytes, TSignal* aNext = nullptr) {
    // Drops the previous request's image and message and rearms the waiter before anything new is
    // started.
    Reset();
    // The bytes are kept in the fixture, so the pointer handed over stays valid while the
    // scheduler runs the decode.
    iBytes = aBytes;
    CImagePeer::createMutableCopy(iBytes.data(), TInt(iBytes.size()), &iPipe, aNext, &iError);
    AwaitAnswer();
    // The answer records the signal it was given as next: null for an outer request, aNext for a
    // nested one.
    EXPECT_EQ(iPipe.signal, aNext);
    return iImage;
  }
  CImagePeer* File(const std::u16string& aName) {
    Reset();
    // Views the u16string's storage as a descriptor without copying; aName must outlive the call.
    TPtrC16 name(reinterpret_cast<const TText16*>(aName.data()), TInt(aName.size()));
    CImagePeer::createMutableCopy(&name, &iPipe, nullptr, &iError);
    AwaitAnswer();
    return iImage;
  }
  void Reset() {
    delete iImage;
    iImage = nullptr;
    ClearError();
    // The status is set back to pending so AwaitAnswer waits for this request's answer and not a
    // stale one.
    iWaiter.status = KRequestPending;
    iPipe = TMessagePipe{nullptr, nullptr, &iWaiter, 0, EFalse};
  }
  // Gives "" when the record carries no message, which is what the rows without a message expect.
  std::string Message() const { return Narrow(iError.error_string); }

  TSignal iWaiter;
  TMessagePipe iPipe{nullptr, nullptr, &iWaiter, 0, EFalse};
  KIV_ErrorStruct iError{0, nullptr, 0};
  std::vector<TUint8> iBytes;
  CImagePeer* iImage = nullptr;
};

// One failing input: iName doubles as the gtest case name, iCode is the expected error_code and
// iMessage the expected text.
struct FailureRow {
  const char* iName;
  std::vector<TUint8> iBytes;
  TInt iCode;
  const char* iMessage;
};

class DecodingFailure : public DecodingTest, public ::testing::WithParamInterface<FailureRow> {};

// Each failure answers 0 once, with its error; nothing is left behind.
TEST_P(DecodingFailure, AnswersZeroWithTheError) {
  const FailureRow& row = GetParam();
  EXPECT_EQ(Bytes(row.iBytes), nullptr);
  EXPECT_EQ(iError.error_code, row.iCode);
  EXPECT_EQ(Message(), row.iMessage);
}

// Drops the last aDrop bytes of a fixture file to make a truncated image; aDrop must not exceed
// the fixture's size.
std::vector<TUint8> Cut(const char* aName, size_t aDrop) {
  std::vector<TUint8> bytes = IclFixture(aName);
  bytes.resize(bytes.size() - aDrop);
  return bytes;
}

// GIF header bytes for the HugeScreen row, whose decode fails while creating the bitmap.
const std::vector<TUint8> KHugeGif = {'G',  'I',  'F',  '8',  '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0,
                                      0,    0,    0,    0,    255, 255, 255,  ',',  0,    0,    0,    0,
                                      0xFF, 0xFF, 0xFF, 0xFF, 0,   2,   2,    0x4C, 0x01, 0,    ';'};

// The name generator uses iName, so each name must be unique and contain only letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Rows, DecodingFailure,
    ::testing::Values(
        FailureRow{"TwoBytes", {0x89, 'P'}, -8, "Error creating image"},
        FailureRow{"GifOfNineBytes", {'G', 'I', 'F', '8', '9', 'a', 0x20, 0, 0x10}, -8, "Error creating image"},
        FailureRow{"GifOfTenBytes",
                   {'G', 'I', 'F', '8', '9', 'a', 0x20, 0, 0x10, 0},
                   -8,
                   "Error creating image decoder, platform error code=-20"},
        FailureRow{"Unrecognised", {'B', 'M', 0, 0, 0, 0}, -8, "Error creating image decoder, platform error code=-1"},
        FailureRow{"Truncated", Cut("tall.png", 30), -8, "Error decoding image, platform error code=-10"},
        FailureRow{"HugeScreen", KHugeGif, -4, "Error creating bitmap, platform error code=-4"}),
    [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// One fixture file with the display mode, mask presence and getDepth value its decoded image must
// have.
struct FixtureRow {
  const char* iName;
  TDisplayMode iMode;
  TBool iMask;
  TInt iDepth;
};

class DecodingFixture : public DecodingTest, public ::testing::WithParamInterface<FixtureRow> {};

TEST_P(DecodingFixture, DecodesIntoTheModeAndMask) {
  const FixtureRow& row = GetParam();
  CImagePeer* image = Bytes(IclFixture(row.iName));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(iError.error_code, 0);
  EXPECT_EQ(image->Bitmap()->DisplayMode(), row.iMode);
  EXPECT_EQ(image->Mask() != nullptr, row.iMask);
  EXPECT_EQ(image->getDepth(), row.iDepth);
}

// Images with transparency (rgba, palette_trns, screen.gif) decode to EColor16M with a mask and
// report depth 32. The gray images stay EGray256 at depth 8, and cmyk.jpg becomes EColor16M
// without a mask at depth 24.
INSTANTIATE_TEST_SUITE_P(Fixtures, DecodingFixture,
                         ::testing::Values(FixtureRow{"gray.png", EGray256, EFalse, 8},
                                           FixtureRow{"rgba.png", EColor16M, ETrue, 32},
                                           FixtureRow{"palette_trns.png", EColor16M, ETrue, 32},
                                           FixtureRow{"screen.gif", EColor16M, ETrue, 32},
                                           FixtureRow{"gray.jpg", EGray256, EFalse, 8},
                                           FixtureRow{"cmyk.jpg", EColor16M, EFalse, 24}));

// A GIF's screen is the image's overall size, which a copy keeps; a screen
// of 0 x 0 is none, and the image is as large as the frame it shows.
TEST_F(DecodingTest, GifKeepsItsScreenAsTheOverallSize) {
  // iBounds is both the expected bounds and the bitmap's size; iAt and iPixel give one raw pixel
  // to check.
  const struct {
    const char* iName;
    TRect iBounds;
    TPoint iAt;
    TUint32 iPixel;
    TBool iTransparentAt31;  // the transparent index at (3, 1)
  } rows[] = {
      {"screen.gif", TRect(0, 0, 6, 5), TPoint(1, 1), 0xFF0000u, ETrue},
      {"zero_screen.gif", TRect(0, 0, 5, 4), TPoint(4, 3), 0x906F50u, EFalse},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.iName);
    CImagePeer* image = Bytes(IclFixture(row.iName));
    ASSERT_NE(image, nullptr);
    TRect bounds;
    image->getBounds(&bounds);
    EXPECT_EQ(bounds, row.iBounds);
    EXPECT_EQ(image->Bitmap()->SizeInPixels(), row.iBounds.Size());
    EXPECT_EQ(RawPixel(image->Bitmap(), row.iAt.iX, row.iAt.iY), row.iPixel);
    if (row.iTransparentAt31) {
      // A mask value of 0 marks the pixel at (3, 1) as fully transparent.
      EXPECT_EQ(RawPixel(image->Mask(), 3, 1), 0u);
    }
    // A copy of a decoded image must report the same bounds as its source.
    CImagePeer* copy = CImagePeer::createMutableCopy(image, &iError);
    ASSERT_NE(copy, nullptr);
    copy->getBounds(&bounds);
    EXPECT_EQ(bounds, row.iBounds);
    delete copy;
  }
}

// The screen of a GIF header sets the overall size; the frame's flags
// choose the modes: grays of a 64K frame go to 16M, alpha to 16M with a
// mask.
TEST_F(DecodingTest, FrameInformationChoosesTheModes) {
  // iFrameMode and iFlags are what the scripted decoder reports for the frame; iMode and iMask are
  // what the image must end up with.
  const struct {
    TDisplayMode iFrameMode;
    TUint32 iFlags;
    TDisplayMode iMode;
    TBool iMask;
  } rows[] = {
      {EColor64K, 0, EColor16M, EFalse},
      {EColor64K, TFrameInfo::EColor, EColor64K, EFalse},
      {EColor64K, TFrameInfo::EColor | TFrameInfo::EAlphaChannel, EColor16M, ETrue},
      {EGray256, TFrameInfo::ETransparencyPossible, EGray256, ETrue},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    TDecoderScript script;
    script.iFrameInfo.iOverallSizeInPixels = TSize(4, 2);
    script.iFrameInfo.iFrameDisplayMode = row.iFrameMode;
    script.iFrameInfo.iFlags = row.iFlags;
    // The scripted decoder serves the decode of these header bytes with the script's frame
    // information while it is in scope.
    ScriptedDecoder scripted(script);
    CImagePeer* image = Bytes({'G', 'I', 'F', '8', '9', 'a', 0x20, 0x00, 0x10, 0x00});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Bitmap()->DisplayMode(), row.iMode);
    EXPECT_EQ(image->Mask() != nullptr, row.iMask);
    TRect bounds;
    image->getBounds(&bounds);
    // 32 x 16 and not the script's 4 x 2 overall size, so the bounds follow the header's screen.
    EXPECT_EQ(bounds, TRect(0, 0, 32, 16));
    EXPECT_EQ(scripted.Decoders(), 0);  // released once decoded
  }
}

TEST_F(DecodingTest, DecodingErrorsOfTheScriptedDecoder) {
  // iCreate is the error the scripted decoder gives when it is created, iResult is the error it
  // completes the decode with, and iCode and iMessage are the expected record. In the -4 rows no
  // message is expected.
  const struct {
    TInt iCreate, iResult, iCode;
    const char* iMessage;
  } rows[] = {
      {KErrNoMemory, KErrNone, -4, ""},
      {KErrGeneral, KErrNone, -8, "Error creating image decoder, platform error code=-2"},
      {KErrNone, KErrNoMemory, -4, ""},
      {KErrNone, KErrCorrupt, -8, "Error decoding image, platform error code=-20"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    TDecoderScript script;
    script.iFrameInfo.iOverallSizeInPixels = TSize(1, 1);
    script.iFrameInfo.iFrameDisplayMode = EColor16M;
    script.iCreateError = row.iCreate;
    script.iResult = row.iResult;
    ScriptedDecoder scripted(script);
    EXPECT_EQ(Bytes({1, 2, 3}), nullptr);
    EXPECT_EQ(iError.error_code, row.iCode);
    EXPECT_EQ(Message(), row.iMessage);
    // The scripted decoder must have no decoders left, on failure as much as on success.
    EXPECT_EQ(scripted.Decoders(), 0);
  }
}

// A nested request runs only the decoding, on a private scheduler, and
// gives the old one back.
TEST_F(DecodingTest, NestedRequestRunsAPrivateScheduler) {
  // A high-priority active object is made ready before the nested request; its run count shows
  // whether the request's private scheduler ran anything besides the decoding.
  CFunctionActive outer(CActive::EPriorityHigh);
  outer.ArmAndComplete();
  TSignal next;
  // The pipe is armed by hand rather than through Bytes, so the status can be checked right after
  // the call returns, before AwaitAnswer runs the outer scheduler.
  iWaiter.status = KRequestPending;
  iPipe = TMessagePipe{nullptr, nullptr, &iWaiter, 0, EFalse};
  iBytes = IclFixture("tall.png");
  CImagePeer::createMutableCopy(iBytes.data(), TInt(iBytes.size()), &iPipe, &next, &iError);
  // Answered before the call returns, with the next signal named.
  EXPECT_NE(iWaiter.status.Int(), KRequestPending);
  EXPECT_EQ(iPipe.signal, &next);
  EXPECT_EQ(outer.iRuns, 0);
  // iScheduler is the fixture's scheduler; the nested request must leave it installed again once
  // its private one is done.
  EXPECT_EQ(CActiveScheduler::Current(), iScheduler);
  AwaitAnswer();
  ASSERT_NE(iImage, nullptr);
  // The outer object runs only when AwaitAnswer drives the restored outer scheduler.
  EXPECT_EQ(outer.iRuns, 1);
  // A nested failure gives the scheduler back too.
  EXPECT_EQ(Bytes({'B', 'M', 0, 0}, &next), nullptr);
  EXPECT_EQ(CActiveScheduler::Current(), iScheduler);
}

// An image deleted while its conversion runs answers its request once,
// with the cancel as a decoding error.
TEST_F(DecodingTest, CancelMidConversionAnswersOnce) {
  TDecoderScript script;
  script.iFrameInfo.iOverallSizeInPixels = TSize(2, 2);
  script.iFrameInfo.iFrameDisplayMode = EColor16M;
  // With iHold the scripted conversion stays outstanding, so after RunReady the request is still
  // pending and the image can be deleted mid-conversion.
  script.iHold = ETrue;
  ScriptedDecoder scripted(script);
  Reset();
  iBytes = {1, 2, 3};
  // The image and its convert callback are built by hand, instead of through createMutableCopy, so
  // the test holds the image it will delete.
  CImagePeer* image = new CImagePeer;
  CConvertCallBack* callBack = image->createConvertCallBack(new TPtr8(iBytes.data(), 3, 3), &iPipe, nullptr, &iError);
  ASSERT_NE(callBack, nullptr);
  ASSERT_EQ(CImagePeer::decode(image, callBack), KErrNone);
  RunReady();
  EXPECT_EQ(iWaiter.status.Int(), KRequestPending);
  // Deleting the image while the conversion is held is what answers the request, with a null image
  // and a decoding error.
  delete image;
  AwaitAnswer();
  EXPECT_EQ(iImage, nullptr);
  EXPECT_EQ(iError.error_code, -8);
  EXPECT_EQ(Message(), "Error decoding image, platform error code=-3");
  EXPECT_FALSE(scripted.Release());
  EXPECT_EQ(scripted.Decoders(), 0);
}

TEST_F(DecodingTest, FilesByName) {
  TEmulatorRoot root;
  const std::vector<TUint8> png = IclFixture("gray.png");
  root.Put("c/images/gray.png", std::string(png.begin(), png.end()));
  CImagePeer* image = File(u"C:\\images\\sub\\..\\.\\gray.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(RawPixel(image->Bitmap(), 1, 0), 85u);
  EXPECT_EQ(File(u"C:\\images\\none.png"), nullptr);
  EXPECT_EQ(Message(), "Error creating image decoder, platform error code=-1");
  // The name is 3 + 300 = 303 characters, more than the 256 that normalizeFileName accepts.
  EXPECT_EQ(File(u"C:\\" + std::u16string(300, u'a')), nullptr);
  EXPECT_EQ(iError.error_code, -8);
  EXPECT_EQ(Message(), "Error creating image decoder, platform error code=-28");
}

// A name and the text normalizeFileName must give back for it.
struct NameRow {
  const char* iName;
  const char* iNormalised;
};

class FileNameNormalisation : public ::testing::TestWithParam<NameRow> {};

// Only whole "." and ".." components are resolved; names such as "x." or "a.." are left as they
// are.
TEST_P(FileNameNormalisation, ResolvesWholeComponents) {
  const std::u16string name = Wide(GetParam().iName);
  HBufC16* normalised =
      CImagePeer::normalizeFileName(TPtrC16(reinterpret_cast<const TText16*>(name.data()), TInt(name.size())));
  ASSERT_NE(normalised, nullptr);
  EXPECT_EQ(Narrow(normalised), GetParam().iNormalised);
  // The buffer is always allocated for 256 characters, whatever the length of the name.
  EXPECT_EQ(normalised->Des().MaxLength(), 256);
  delete normalised;
}

// A ".." that has no component before it to remove stays in place, as it does after a drive
// ("C:\..\a"). An empty name gives an empty name.
INSTANTIATE_TEST_SUITE_P(Names, FileNameNormalisation,
                         ::testing::Values(NameRow{"C:\\a\\.\\b.png", "C:\\a\\b.png"},
                                           NameRow{"C:\\a\\b\\..\\c.png", "C:\\a\\c.png"},
                                           NameRow{"C:\\x.\\y", "C:\\x.\\y"},  // "x." is a name
                                           NameRow{"b\\..\\c", "c"}, NameRow{".\\a", "a"},
                                           NameRow{"C:\\..\\a", "C:\\..\\a"},  // the drive stays
                                           NameRow{"a\\..\\..\\b", "..\\b"}, NameRow{"C:\\a\\b\\..\\..\\c", "C:\\c"},
                                           NameRow{"C:\\a..\\b", "C:\\a..\\b"}, NameRow{"", ""}));

// 256 characters still fit; 257 are refused with null.
TEST(FileNameNormalisation, LongerNamesAreRefused) {
  const std::u16string name(257, u'a');
  EXPECT_EQ(CImagePeer::normalizeFileName(TPtrC16(reinterpret_cast<const TText16*>(name.data()), 257)), nullptr);
  HBufC16* fits = CImagePeer::normalizeFileName(TPtrC16(reinterpret_cast<const TText16*>(name.data()), 256));
  EXPECT_NE(fits, nullptr);
  delete fits;
}

}  // namespace
