// The colour, font, cursor, graphics, image, clipboard, file-dialog,
// message-box and sound requests of a Java thread, through the channel
// against the real peers: each row's answer and what it did to its peer,
// the operations without a row, requests without their object, the
// graphics validity list, the clipboard's text and the sound's copy.
#include <baclipb.h>
#include <emulatorroot.h>
#include <euser/heapfail.h>
#include <iclfixtures.h>
#include <kivaddress.h>
#include <kiverror.h>
#include <kivinterface.h>
#include <mdaaudiosampleplayer.h>
#include <requestrecords.h>
#include <screen_helpers.h>
#include <scripteddecoder.h>
#include <txtetext.h>
#include <typeconverter.h>
#include <wav_helpers.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "colorpeer.h"
#include "display.h"
#include "eventposter.h"
#include "fontpeer.h"
#include "imagepeer.h"
#include "requestserver.h"
#include "soundpeer.h"

namespace {

// Opaque colours in the 0xAARRGGBB form that image creation takes and EImage_GetRGB answers; the
// TInt cast keeps the bit pattern, so KRed and KBlue are negative as ints and compare equal to the
// pixels read back as TInt.
const TInt KWhite = TInt(0xFFFFFFFF);
const TInt KRed = TInt(0xFFFF0000);
const TInt KBlue = TInt(0xFF0000FF);

// Borrows the string's buffer and copies nothing: the descriptor is good only while aText lives
// unchanged, so callers keep the std::u16string alive for as long as the request that reads it.
// Its length counts UTF-16 units and includes no terminator.
TPtrC16 Text(const std::u16string& aText) {
  return TPtrC16(reinterpret_cast<const TText16*>(aText.data()), TInt(aText.size()));
}
// A literal, which outlives the descriptor.
TPtrC16 Text(const char16_t* aText) {
  // Counts units up to the terminating zero, which stays outside the descriptor.
  return TPtrC16(reinterpret_cast<const TText16*>(aText), TInt(std::char_traits<char16_t>::length(aText)));
}

// Copies a descriptor's units into a std::u16string, so the result outlives the descriptor; an
// empty descriptor gives an empty string.
std::u16string Str(const TDesC16& aText) {
  return std::u16string(reinterpret_cast<const char16_t*>(aText.Ptr()), size_t(aText.Length()));
}

// Fixture for the resource rows: the real server with its view, plus a helper that wraps a test
// body in a display's lifetime.
class ResourceRequestTest : public RequestServerTest {
protected:
  // Runs aBody in a client thread over a new display, disposed afterwards.
  void WithDisplay(const std::function<void(TClient&, TInt)>& aBody) {
    // The body runs in a client thread with its own connected session while this thread serves.
    Client([&](TTestSession& aSession) {
      TClient request{aSession};
      // Colours, cursors and shells are made on a display, so one is made first; a failed creation
      // answers 0.
      const TInt display = request(EDisplay_New);
      ASSERT_NE(display, 0);
      // An ASSERT that fails inside aBody leaves only aBody's lambda, so the display is still
      // disposed afterwards.
      aBody(request, display);
      request(EDevice_Dispose, display);
    });
  }
};

// ---- colours, cursors and fonts: each row's answer against the peer's own
// answer to the same call.

struct TScene {
  // Refers to the client thread's request functor, so a scene is usable only inside that thread's
  // Client call.
  TClient& iRequest;
  TInt iDisplay;
  TInt iFont;
};

// The answer of the request in the client thread, and the peer's own
// answer to the same call, worked out in the server's thread afterwards.
struct TFontCase {
  const char* iName;
  // Runs in the client thread while the font lives and reduces the row's result to one int.
  std::function<TInt(TScene&)> iRequest;
  // Runs in the server thread once the client thread has finished, straight against the peer at
  // the font's address; the test compares the two ints.
  std::function<TInt(CFontPeer&)> iExpected;
};

// Lets gtest print a case by its name rather than by the bytes of its std::function members.
void PrintTo(const TFontCase& aCase, std::ostream* aStream) { *aStream << aCase.iName; }

// Globals, so descriptors made over them stay valid for the whole request.
const std::u16string KAbc = u"abc";
const std::u16string KTwoLines = u"ab\ncd";

// Folds a size into one int so it compares as a single answer: 37x14 gives 37014. This stays
// unambiguous while the height is below 1000.
TInt Packed(const TSize& aSize) { return aSize.iWidth * 1000 + aSize.iHeight; }

// Each row runs against a Sans font the test creates at 11 points, bold and italic. Rows whose
// expectation ignores the peer check what that creation asked for: 11 points, the two style flags,
// or the 9 points of the logical font.
const TFontCase KFontCases[] = {
    {"Ascent", [](TScene& s) { return s.iRequest(EFont_GetAscent, s.iFont); },
     [](CFontPeer& f) { return f.getAscent(); }},
    {"Descent", [](TScene& s) { return s.iRequest(EFont_GetDescent, s.iFont); },
     [](CFontPeer& f) { return f.getDescent(); }},
    {"AverageCharWidth", [](TScene& s) { return s.iRequest(EFont_GetAverageCharWidth, s.iFont); },
     [](CFontPeer& f) { return f.getAverageCharWidth(); }},
    {"Leading", [](TScene& s) { return s.iRequest(EFont_GetLeading, s.iFont); },
     [](CFontPeer& f) { return f.getLeading(); }},
    {"SizeInPoints", [](TScene& s) { return s.iRequest(EFont_GetSizeInPoints, s.iFont); },
     [](CFontPeer&) { return 11; }},
    {"Style", [](TScene& s) { return s.iRequest(EFont_GetStyle, s.iFont); },
     [](CFontPeer&) { return KFontStyleBold | KFontStyleItalic; }},
    {"AdvanceWidthOfTheLow16Bits", [](TScene& s) { return s.iRequest(EFont_GetAdvanceWidth, s.iFont, 0x10000 | 'W'); },
     [](CFontPeer& f) { return f.getAdvanceWidth('W'); }},
    {"StringAdvance",
     [](TScene& s) {
       // The descriptor's address goes as the argument; the server reads the text through it
       // during the request.
       const TPtrC16 text = Text(KAbc);
       return s.iRequest(EFont_StringAdvance, s.iFont, At(text));
     },
     [](CFontPeer& f) {
       const TPtrC16 text = Text(KAbc);
       return f.stringAdvance(&text);
     }},
    {"StringExtent",
     [](TScene& s) {
       const TPtrC16 text = Text(KTwoLines);
       // The -1 start values show up in the packed answer if the request wrote nothing back.
       TSize size(-1, -1);
       // The row itself answers 0; the extent comes back through the TSize pointer in the fourth
       // argument.
       EXPECT_EQ(s.iRequest(EFont_StringExtent, s.iFont, At(text), 0, At(size)), 0);
       return Packed(size);
     },
     [](CFontPeer& f) {
       const TPtrC16 text = Text(KTwoLines);
       TSize size;
       f.stringExtent(&text, 0, &size);
       return Packed(size);
     }},
    // The caller's buffer of 24 characters, as the C interface's.
    {"NameIntoACallersBuffer",
     [](TScene& s) {
       // The server writes the name into this 24-unit buffer.
       TBuf16<24> name;
       EXPECT_EQ(s.iRequest(EFont_GetName, s.iFont, At(name)), 0);
       // Hashing reduces the name to one int answer: equal names give equal hashes.
       return TInt(std::hash<std::u16string>()(Str(name)));
     },
     [](CFontPeer& f) {
       TBuf16<24> name;
       f.getName(&name);
       // A non-empty peer name keeps an empty request answer from matching the expectation
       // trivially.
       EXPECT_GT(name.Length(), 0);
       return TInt(std::hash<std::u16string>()(Str(name)));
     }},
    {"LogicalFontsSize",
     [](TScene& s) {
       // A second, logical font on the display; the expectation of 9 points is the size this call
       // asks for.
       const TInt font = s.iRequest(EFont_NewLogical, s.iDisplay, 0, 9, 0);
       // -1 marks a failed creation and can never match the expected 9.
       const TInt size = font ? s.iRequest(EFont_GetSizeInPoints, font) : -1;
       // When creation failed this disposes 0, a row without its object, which answers 0 and calls
       // nothing.
       s.iRequest(EFont_Dispose, font);
       return size;
     },
     [](CFontPeer&) { return 9; }},
};

// One test per font row, named after the row.
class FontRowTest : public ResourceRequestTest, public ::testing::WithParamInterface<TFontCase> {};

TEST_P(FontRowTest, AnswersAsThePeer) {
  TInt display = 0, font = 0, answer = 0;
  // Display and font are made in the client thread, as a Java thread would make them.
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    display = request(EDisplay_New);
    const TPtrC16 face = Text(u"Sans");
    // These size and style arguments are the ones the SizeInPoints and Style rows expect back.
    font = request(EFont_New, display, At(face), 11, KFontStyleBold | KFontStyleItalic);
    ASSERT_NE(font, 0);
    TScene scene{request, display, font};
    // The scene refers to the request functor, which lives only inside this lambda.
    answer = GetParam().iRequest(scene);
  });
  // An ASSERT in the client lambda returns from that lambda only, so this stops the test before a
  // null peer is dereferenced.
  ASSERT_NE(font, 0);
  // Evaluated in the server thread after the client has gone; AddressOf turns the handle back into
  // the peer pointer.
  EXPECT_EQ(answer, GetParam().iExpected(*AddressOf<CFontPeer>(font)));
  // Disposing through the channel answers 0; the display is disposed without checking its answer.
  EXPECT_EQ(Send(EFont_Dispose, font), 0);
  Send(EDevice_Dispose, display);
}

// The row names become the test names.
INSTANTIATE_TEST_SUITE_P(Rows, FontRowTest, ::testing::ValuesIn(KFontCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(ResourceRequestTest, ColoursAndCursorsAreMadeOnTheDeviceAndDisposed) {
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    // The colour components go in i1 to i3; the peer must hold them unchanged.
    const TInt colour = aRequest(EColor_New, aDisplay, 10, 200, 30);
    ASSERT_NE(colour, 0);
    // Reads the components straight from the peer at the handle's address.
    const CColorPeer* peer = AddressOf<CColorPeer>(colour);
    EXPECT_EQ((std::array<int, 3>{peer->getRed(), peer->getGreen(), peer->getBlue()}),
              (std::array<int, 3>{10, 200, 30}));
    EXPECT_EQ(aRequest(EColor_Dispose, colour), 0);
    // A cursor needs only the display and a shape argument; a live cursor answers non-zero.
    const TInt cursor = aRequest(ECursor_New, aDisplay, 3);
    EXPECT_NE(cursor, 0);
    EXPECT_EQ(aRequest(ECursor_Dispose, cursor), 0);
  });
}

// ---- operations without a row, and requests without their object

struct TKindCase {
  // A request code is the kind's high bits ORed with the operation's low bits, as kind.iKind | op
  // builds it.
  const char* iName;
  TInt iKind;
  std::vector<TInt> iRows;  // the operations the kind lists
  // What the kind answers for an operation it does not list: -1 for the file dialog, 0 for the
  // others.
  TInt iUnknownAnswer;
};

void PrintTo(const TKindCase& aCase, std::ostream* aStream) { *aStream << aCase.iName; }

// The rows lists give the operations each kind serves. They drive both tests: the gaps must answer
// iUnknownAnswer, and the rows must answer 0 without their object.
const TKindCase KKindCases[] = {
    {"Color", 0x70000, {1, 2}, 0},
    {"Cursor", 0x120000, {1, 2}, 0},
    {"Font", 0x80000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xA, 0xB, 0xC, 0xD}, 0},
    {"Graphics",
     0x110000,
     {1,   2,    3,    4,    5,    6,    7,    8,    0xA,  0xB,  0xC,  0xD, 0xE,
      0xF, 0x10, 0x11, 0x12, 0x13, 0x14, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C},
     0},
    {"Image", 0x170000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xB, 0xC, 0xE, 0xF, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16}, 0},
    {"Clipboard", 0x200000, {1, 2, 3}, 0},
    {"FileDialog", 0x210000, {1, 2, 3, 4, 5, 6, 7, 8}, -1},
    {"MessageBox", 0x90000, {1}, 0},
    {"Sound", 0x230000, {1, 2, 3, 4, 5}, 0},
};

class KindTest : public ResourceRequestTest, public ::testing::WithParamInterface<TKindCase> {};

// Every operation up to 0x20 that the kind does not list answers the
// kind's unknown answer, whatever the arguments, and leaves a live object
// of every kind as it was.
TEST_P(KindTest, OperationsWithoutARowAnswerAndDoNothing) {
  // The kind's rows, its code base and its unknown answer come from the case.
  const TKindCase& kind = GetParam();
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    KIV_ErrorStruct error{};
    // A shell, an image, a colour and the display give one live object of each sort to pass in i0.
    const TInt frame = aRequest(EShell_New, aDisplay);
    // A 4x4 image filled red; its pixel is read back at the end.
    const TInt image = aRequest(EImage_NewFromSize, 4, 4, KRed, At(error));
    const TInt colour = aRequest(EColor_New, aDisplay, 1, 2, 3);
    ASSERT_NE(image, 0);
    // Each unlisted operation gets each live handle in i0, so an operation that wrongly acted on
    // any of them would show up in the checks that follow.
    const TInt objects[] = {aDisplay, frame, image, colour};
    // Operations 0 through 0x20 inclusive: 33 codes per kind, minus the listed ones.
    for (TInt op = 0; op <= 0x20; ++op) {
      // Listed operations are real rows and are skipped here.
      if (std::find(kind.iRows.begin(), kind.iRows.end(), op) != kind.iRows.end()) continue;
      for (TInt object : objects) {
        // i1 and i3 point at the error record and i2 is 1, so an operation that wrote through its
        // arguments would change error_code.
        EXPECT_EQ(aRequest(kind.iKind | op, object, At(error), 1, At(error)), kind.iUnknownAnswer)
            << std::hex << (kind.iKind | op);
      }
    }
    // Reads the single pixel (1, 1) into one int: region offset 0, one pixel per row.
    TInt pixel = 0;
    const TRect one(1, 1, 2, 2);
    const RGBArrayRegion region{0, 1};
    aRequest(EImage_GetRGB, image, At(one), At(region), At(pixel));
    // Still red: no unlisted operation drew into the image.
    EXPECT_EQ(pixel, KRed);
    // The colour's blue component is still the 3 it was made with.
    EXPECT_EQ(AddressOf<CColorPeer>(colour)->getBlue(), 3);
    // No unlisted operation wrote into the error record.
    EXPECT_EQ(error.error_code, 0);
    // Cleanup in reverse order of creation, with the display disposed by WithDisplay.
    aRequest(EImage_Dispose, image);
    aRequest(EColor_Dispose, colour);
    aRequest(EWidget_Dispose, frame);
  });
}

// A row that needs an object in i0 answers 0 and calls nothing without
// one (the creating rows whose i0 is data, and the clipboard's and message
// box's rows, have none to need).
TEST_P(KindTest, RowsWithoutTheirObjectAnswerZero) {
  // Only the listed rows are tried; each gets 0 as its object.
  const TKindCase& kind = GetParam();
  // Codes whose i0 is data, or which need no object, are left out.
  const std::vector<TInt> withoutObject = {EClipboard_GetText, EClipboard_SetText, EImage_NewFromSize, EMessageBox_Open,
                                           ESound_New};
  // A session of its own without a display: no object exists at all.
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    KIV_ErrorStruct error{};
    // A real rect and error record, so a row that reads its other arguments still finds valid
    // memory.
    const TRect rect(0, 0, 4, 4);
    for (TInt op : kind.iRows) {
      const TInt code = kind.iKind | op;
      if (std::find(withoutObject.begin(), withoutObject.end(), code) != withoutObject.end()) continue;
      // Object 0 in i0, the rect in i1 and the error record in i2 and i3; every row must answer 0.
      EXPECT_EQ(request(code, 0, At(rect), At(error), At(error)), 0) << std::hex << code;
    }
    // Frees the error string if some row filled one in, so the string does not outlive the test.
    if (error.free_error_string) freeNativeString(error.error_string);
  });
}

// One test per kind, named after the kind.
INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::ValuesIn(KKindCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// ---- graphics contexts, drawing into an image: each row on a fresh white
// 20x20 image whose context draws in red; the probes say which pixels the
// row turned from white.

class TDraw {
public:
  // Wraps a graphics context: every call sends the context in i0 and keeps the argument storage
  // alive until the row has finished.
  TDraw(TClient& aRequest, TInt aDisplay, TInt aGraphics) : iRequest(aRequest), iDisplay(aDisplay), iGc(aGraphics) {}
  // Call sites start their arguments at i1; the context is always i0.
  TInt operator()(TInt aCode, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) { return iRequest(aCode, iGc, a1, a2, a3); }
  // Stores the rect and answers its address; the rect lives until the TDraw goes.
  TInt Rect(TInt aLeft, TInt aTop, TInt aRight, TInt aBottom) {
    iRects.emplace_back(aLeft, aTop, aRight, aBottom);
    return At(iRects.back());
  }
  TInt Point(TInt aX, TInt aY) {
    iPoints.emplace_back(aX, aY);
    return At(iPoints.back());
  }
  // Answers the address of the first point pushed, or 0 when the list is empty.
  TInt Points(std::initializer_list<TPoint> aPoints) {
    TInt first = 0;
    for (const TPoint& point : aPoints) {
      iPoints.push_back(point);
      if (!first) first = At(iPoints.back());
    }
    return first;
  }
  // A 4x4 image of one colour, freed with the scene.
  TInt Image(TInt aArgb) {
    KIV_ErrorStruct error{};
    iImages.push_back(iRequest(EImage_NewFromSize, 4, 4, aArgb, At(error)));
    return iImages.back();
  }
  // Answers the colour's handle; Free disposes it.
  TInt Colour(TInt aRed, TInt aGreen, TInt aBlue) {
    iColours.push_back(iRequest(EColor_New, iDisplay, aRed, aGreen, aBlue));
    return iColours.back();
  }
  // Keeps both the string and its descriptor, so the buffer and the descriptor outlive the
  // request. ::Text names the free function, which this member hides.
  TInt Text(const std::u16string& aText) {
    iTexts.push_back(aText);
    iDescriptors.emplace_back(::Text(iTexts.back()));
    return At(iDescriptors.back());
  }
  // The device's system font; it is not among what Free disposes.
  TInt Font() { return iRequest(EDevice_GetSystemFont, iDisplay); }
  // Disposes only the images and colours made through this TDraw; the argument storage goes with
  // the object.
  void Free() {
    for (TInt image : iImages) iRequest(EImage_Dispose, image);
    for (TInt colour : iColours) iRequest(EColor_Dispose, colour);
  }

private:
  TClient& iRequest;
  TInt iDisplay;
  TInt iGc;
  // Deques rather than vectors: pushing at the back leaves earlier elements in place, so addresses
  // already sent in requests stay good.
  std::deque<TRect> iRects;
  std::deque<TPoint> iPoints;
  std::deque<std::u16string> iTexts;
  std::deque<TPtrC16> iDescriptors;
  std::vector<TInt> iImages;
  std::vector<TInt> iColours;
};

// A pixel position and the opaque ARGB colour expected there.
struct TProbe {
  TPoint iAt;
  TInt iArgb;
};

// A named drawing row and the pixels it must leave.
struct TDrawCase {
  const char* iName;
  std::function<void(TDraw&)> iDraw;
  std::vector<TProbe> iProbes;
};

// Prints a case by its name in gtest output.
void PrintTo(const TDrawCase& aCase, std::ostream* aStream) { *aStream << aCase.iName; }

// Every row draws on a fresh white 20x20 image whose context has red foreground and background.
// Right and bottom edges are exclusive: DrawImage puts a 4x4 blue image at (10, 10), covering 10
// to 13, so (14, 14) stays white. The 2x2 source region scaled into (2, 2, 10, 10) reaches 9 but
// not 10.
const TDrawCase KDrawCases[] = {
    {"DrawImage",
     [](TDraw& d) { EXPECT_EQ(d(EGraphics_DrawImage, d.Image(KBlue), d.Point(10, 10)), 0); },
     {{{10, 10}, KBlue}, {{13, 13}, KBlue}, {{14, 14}, KWhite}}},
    {"DrawImageRegionScales",
     [](TDraw& d) { d(EGraphics_DrawImageRegion, d.Image(KBlue), d.Rect(0, 0, 2, 2), d.Rect(2, 2, 10, 10)); },
     {{{2, 2}, KBlue}, {{9, 9}, KBlue}, {{10, 10}, KWhite}}},
    {"DrawLine",
     [](TDraw& d) { d(EGraphics_DrawLine, d.Point(0, 5), d.Point(19, 5)); },
     {{{0, 5}, KRed}, {{10, 5}, KRed}, {{10, 6}, KWhite}}},
    {"DrawRectangle",
     [](TDraw& d) { d(EGraphics_DrawRectangle, d.Rect(2, 2, 12, 12)); },
     {{{2, 6}, KRed}, {{6, 2}, KRed}, {{6, 6}, KWhite}}},
    {"FillBackgroundInItsColour",
     [](TDraw& d) { d(EGraphics_FillBackground, d.Colour(0, 0, 255), d.Rect(0, 0, 5, 5)); },
     {{{0, 0}, KBlue}, {{4, 4}, KBlue}, {{5, 5}, KWhite}}},
    {"FillOval",
     [](TDraw& d) { d(EGraphics_FillOval, d.Rect(0, 0, 20, 20)); },
     {{{10, 10}, KRed}, {{0, 0}, KWhite}, {{19, 19}, KWhite}}},
    {"FillRectangle",
     [](TDraw& d) { d(EGraphics_FillRectangle, d.Rect(3, 3, 6, 6)); },
     {{{3, 3}, KRed}, {{5, 5}, KRed}, {{6, 6}, KWhite}, {{2, 2}, KWhite}}},
    {"Clipping",
     [](TDraw& d) {
       // Clips to the top-left 5x5 and fills everything: (4, 4) turns red, (5, 5) lies outside the
       // clip.
       d(EGraphics_SetClipping, d.Rect(0, 0, 5, 5));
       d(EGraphics_FillRectangle, d.Rect(0, 0, 20, 20));
     },
     {{{4, 4}, KRed}, {{5, 5}, KWhite}}},
    {"ClippingCleared",
     [](TDraw& d) {
       d(EGraphics_SetClipping, d.Rect(0, 0, 5, 5));
       // A clipping argument of 0 removes the clip, so the fill also reaches (15, 15).
       d(EGraphics_SetClipping, 0);
       d(EGraphics_FillRectangle, d.Rect(0, 0, 20, 20));
     },
     {{{4, 4}, KRed}, {{15, 15}, KRed}}},
    {"Foreground",
     [](TDraw& d) {
       // A blue foreground replaces the red one for the line along y = 1.
       d(EGraphics_SetForeground, d.Colour(0, 0, 255));
       d(EGraphics_DrawLine, d.Point(0, 1), d.Point(19, 1));
     },
     {{{1, 1}, KBlue}}},
    {"DrawArc",
     [](TDraw& d) { d(EGraphics_DrawArc, d.Rect(0, 0, 20, 20), 0, 360); },
     {{{10, 10}, KWhite}, {{10, 0}, KRed}}},
    {"FillArc", [](TDraw& d) { d(EGraphics_FillArc, d.Rect(0, 0, 20, 20), 0, 360); }, {{{10, 10}, KRed}}},
    {"DrawPolyline",
     [](TDraw& d) {
       // Three points and their count: (10, 2) lies on the first segment, (19, 6) on the second,
       // and (0, 10) on neither.
       d(EGraphics_DrawPolyline, d.Points({{0, 2}, {19, 2}, {19, 10}}), 3);
     },
     {{{10, 2}, KRed}, {{19, 6}, KRed}, {{0, 10}, KWhite}}},
    {"CopyArea",
     [](TDraw& d) {
       // A red 3x3 at the corner, then copied; the probes find the copy covering 10 to 12, with
       // (14, 14) outside it.
       d(EGraphics_FillRectangle, d.Rect(0, 0, 3, 3));
       // The source stays as drawn, so (1, 1) is still red after the copy.
       d(EGraphics_CopyArea, d.Rect(0, 0, 3, 3), 10, 10);
     },
     {{{11, 11}, KRed}, {{1, 1}, KRed}, {{14, 14}, KWhite}}},
    {"DrawRoundRectangle",
     [](TDraw& d) { d(EGraphics_DrawRoundRectangle, d.Rect(0, 0, 20, 20), 6, 6); },
     {{{10, 0}, KRed}, {{10, 10}, KWhite}}},
    {"FillRoundRectangle",
     [](TDraw& d) { d(EGraphics_FillRoundRectangle, d.Rect(0, 0, 20, 20), 6, 6); },
     {{{10, 10}, KRed}, {{0, 0}, KWhite}}},
    {"DrawOval", [](TDraw& d) { d(EGraphics_DrawOval, d.Rect(0, 0, 20, 20)); }, {{{10, 10}, KWhite}, {{10, 0}, KRed}}},
    {"DrawPolygon",
     [](TDraw& d) {
       // Outline of a square from 2 to 17: (2, 10) and (10, 17) lie on its edges, the centre does
       // not.
       d(EGraphics_DrawPolygon, d.Points({{2, 2}, {17, 2}, {17, 17}, {2, 17}}), 4);
     },
     {{{2, 10}, KRed}, {{10, 17}, KRed}, {{10, 10}, KWhite}}},
    {"FillPolygon",
     [](TDraw& d) {
       // The same square filled, so its centre turns red while the image corner outside it stays
       // white.
       d(EGraphics_FillPolygon, d.Points({{2, 2}, {17, 2}, {17, 17}, {2, 17}}), 4);
     },
     {{{10, 10}, KRed}, {{0, 0}, KWhite}}},
    {"LineWidth",
     [](TDraw& d) {
       d(EGraphics_SetLineWidth, 5);
       d(EGraphics_DrawLine, d.Point(0, 10), d.Point(19, 10));
     },
     {{{10, 8}, KRed}, {{10, 12}, KRed}, {{10, 15}, KWhite}}},
    {"XorTwiceLeavesWhite",
     [](TDraw& d) {
       // In XOR mode the second fill undoes the first, so (2, 2) is white again.
       d(EGraphics_SetXORMode, 1);
       d(EGraphics_FillRectangle, d.Rect(0, 0, 5, 5));
       d(EGraphics_FillRectangle, d.Rect(0, 0, 5, 5));
     },
     {{{2, 2}, KWhite}}},
    // Not drawn: a negative count, and a row without its image.
    {"NegativePointCounts",
     [](TDraw& d) {
       // Three points whose drawing would cross the probed pixels if it happened.
       const TInt points = d.Points({{0, 0}, {19, 19}, {0, 19}});
       // A count of -1 makes each of the three rows answer 0 and draw nothing.
       for (TInt code : {EGraphics_DrawPolyline, EGraphics_DrawPolygon, EGraphics_FillPolygon})
         EXPECT_EQ(d(code, points, -1), 0);
     },
     {{{0, 0}, KWhite}, {{5, 10}, KWhite}}},
    {"DrawImageWithoutImage",
     [](TDraw& d) { EXPECT_EQ(d(EGraphics_DrawImage, 0, d.Point(0, 0)), 0); },
     {{{0, 0}, KWhite}}},
    // Answered and kept: the drawing that follows uses them; fills are in
    // the background colour.
    {"SettersBeforeAFill",
     [](TDraw& d) {
       // The background colour becomes blue, and the final fill uses it.
       d(EGraphics_SetBackground, d.Colour(0, 0, 255));
       // The font, line style and string must be accepted without disturbing the fill that
       // follows.
       d(EGraphics_SetFont, d.Font());
       d(EGraphics_SetLineStyle, 1);
       d(EGraphics_DrawString, d.Text(u"x"), d.Point(0, 0), 0);
       // Fills in the background colour: (17, 17) turns blue, not the foreground red.
       d(EGraphics_FillRectangle, d.Rect(15, 15, 20, 20));
     },
     {{{17, 17}, KBlue}}},
};

// One test per drawing row, named after the row.
class DrawRowTest : public ResourceRequestTest, public ::testing::WithParamInterface<TDrawCase> {};

TEST_P(DrawRowTest, DrawsIntoTheImage) {
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    KIV_ErrorStruct error{};
    // The white 20x20 image every probe refers to.
    const TInt image = aRequest(EImage_NewFromSize, 20, 20, KWhite, At(error));
    ASSERT_NE(image, 0);
    // The context draws into the image, so reading the image shows what the row drew.
    const TInt gc = aRequest(EImage_NewGraphics, image, At(error));
    ASSERT_NE(gc, 0);
    // Red foreground and background, so fills and lines are red unless the row sets another
    // colour.
    const TInt red = aRequest(EColor_New, aDisplay, 255, 0, 0);
    aRequest(EGraphics_SetForeground, gc, red);
    aRequest(EGraphics_SetBackground, gc, red);
    TDraw draw(aRequest, aDisplay, gc);
    GetParam().iDraw(draw);
    // 20 x 20 = 400 pixels, read in one request.
    std::vector<TInt> pixels(400);
    const TRect all(0, 0, 20, 20);
    // Offset 0 and 20 pixels per row: pixel (x, y) lands at y * 20 + x.
    const RGBArrayRegion region{0, 20};
    EXPECT_EQ(aRequest(EImage_GetRGB, image, At(all), At(region), AddressValue(pixels.data())), 0);
    for (const TProbe& probe : GetParam().iProbes) {
      // Forces the alpha byte on before comparing: the probes are opaque. Probe (13, 13) reads
      // index 13 * 20 + 13 = 273.
      EXPECT_EQ(pixels[probe.iAt.iY * 20 + probe.iAt.iX] | 0xFF000000, TUint32(probe.iArgb))
          << probe.iAt.iX << "," << probe.iAt.iY;
    }
    // The row's own images and colours go first, then the test's colour and image.
    draw.Free();
    aRequest(EColor_Dispose, red);
    aRequest(EImage_Dispose, image);
    // No row wrote an error into the record shared by the image requests.
    EXPECT_EQ(error.error_code, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawRowTest, ::testing::ValuesIn(KDrawCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// ---- images: each row on a 6x4 red image whose pixel (0, 0) is blue.

struct TImageScene {
  // The client thread's request functor, the scene's image, and one error record shared by the
  // rows.
  TClient& iRequest;
  TInt iImage;
  KIV_ErrorStruct iError;
  // The ARGB pixel of an image, by request.
  TInt Pixel(TInt aImage, TInt aX, TInt aY) {
    TInt pixel = 0;
    const TRect one(aX, aY, aX + 1, aY + 1);
    const RGBArrayRegion region{0, 1};
    iRequest(EImage_GetRGB, aImage, At(one), At(region), At(pixel));
    return pixel;
  }
  // The pixel of a new image that a row answered, which then goes.
  TInt PixelOfNew(TInt aImage, TInt aX, TInt aY) {
    if (!aImage) return 0;
    const TInt pixel = Pixel(aImage, aX, aY);
    iRequest(EImage_Dispose, aImage);
    return pixel;
  }
};

// A named image row: its answer in the client thread and the peer's own answer in the server
// thread.
struct TImageCase {
  const char* iName;
  std::function<TInt(TImageScene&)> iRequest;
  std::function<TInt(CImagePeer&)> iExpected;
};

// Prints a case by its name in gtest output.
void PrintTo(const TImageCase& aCase, std::ostream* aStream) { *aStream << aCase.iName; }

// Reduces a byte range to one int answer: equal bytes give equal hashes.
TInt Hash(const void* aBytes, size_t aLength) {
  return TInt(std::hash<std::string>()(std::string(static_cast<const char*>(aBytes), aLength)));
}

// Hashes the vector's elements as raw bytes.
template <typename T> TInt Hash(const std::vector<T>& aValues) {
  return Hash(aValues.data(), aValues.size() * sizeof(T));
}

// Folds a rect's four coordinates into one int in base 64, unambiguous while each lies from 0 to
// 63. The 6x4 image's bounds (0, 0, 6, 4) give ((0 * 64 + 0) * 64 + 6) * 64 + 4 = 388.
TInt Packed(const TRect& aRect) { return ((aRect.iTl.iX * 64 + aRect.iTl.iY) * 64 + aRect.iBr.iX) * 64 + aRect.iBr.iY; }

// Every row works on a 6x4 red image whose pixel (0, 0) the test has set to blue. Rows that make a
// new image read one of its pixels, which must be that blue pixel wherever the operation moved it.
const TImageCase KImageCases[] = {
    {"Bounds",
     [](TImageScene& s) {
       TRect bounds;
       s.iRequest(EImage_GetBounds, s.iImage, At(bounds));
       return Packed(bounds);
     },
     [](CImagePeer& i) {
       TRect bounds;
       i.getBounds(&bounds);
       return Packed(bounds);
     }},
    {"Size", [](TImageScene& s) { return s.iRequest(EImage_GetSize, s.iImage); },
     [](CImagePeer& i) { return i.getSize(); }},
    {"Depth", [](TImageScene& s) { return s.iRequest(EImage_GetDepth, s.iImage); },
     [](CImagePeer& i) { return i.getDepth(); }},
    {"TransparentColor", [](TImageScene& s) { return s.iRequest(EImage_GetTransparentColor, s.iImage); },
     [](CImagePeer& i) { return i.getTransparentColor(); }},
    {"RGBIntoARegionOfTheArray",
     [](TImageScene& s) {
       // Twelve entries of 7, so entries the request does not write stay recognisable.
       std::vector<TInt> pixels(12, 7);
       const TRect region(0, 0, 2, 2);
       // Offset 2 and 5 entries per row: row 0 of the 2x2 region lands at entries 2 and 3, row 1
       // at 7 and 8, as the expected list shows.
       const RGBArrayRegion array{2, 5};
       s.iRequest(EImage_GetRGB, s.iImage, At(region), At(array), AddressValue(pixels.data()));
       return Hash(pixels);
     },
     [](CImagePeer&) {
       return Hash(std::vector<TInt>{7, 7, KBlue, KRed, 7, 7, 7, KRed, KRed, 7, 7, 7});
     }},
    {"HighColorPixels",
     [](TImageScene& s) {
       // 6 x 4 = 24 pixels.
       std::vector<TInt> pixels(24);
       s.iRequest(EImage_GetPixelsHighColor, s.iImage, AddressValue(pixels.data()), 24, At(s.iError));
       return Hash(pixels);
     },
     [](CImagePeer& i) {
       std::vector<TInt> pixels(24);
       i.getPixelsHighColor(pixels.data(), 24, nullptr);
       return Hash(pixels);
     }},
    {"LowColorPixelsOfADirectImage",
     [](TImageScene& s) {
       // For this direct image the row's answer is the error code, not the bytes.
       std::vector<TUint8> pixels(24);
       s.iRequest(EImage_GetPixelsLowColor, s.iImage, AddressValue(pixels.data()), 24, At(s.iError));
       return s.iError.error_code;
     },
     [](CImagePeer& i) {
       std::vector<TUint8> pixels(24);
       KIV_ErrorStruct error{};
       i.getPixelsLowColor(pixels.data(), 24, &error);
       return error.error_code;
     }},
    {"DirectPaletteMasks",
     [](TImageScene& s) {
       // -5 fills show any mask the request left unwritten.
       std::vector<TInt> masks(4, -5);
       const DirectPaletteMasks into{&masks[0], &masks[1], &masks[2], &masks[3]};
       s.iRequest(EImage_GetDirectPaletteMasks, s.iImage, At(into), At(s.iError));
       return Hash(masks);
     },
     [](CImagePeer& i) {
       std::vector<TInt> masks(4, -5);
       i.getDirectPaletteMasks(&masks[0], &masks[1], &masks[2], &masks[3], nullptr);
       return Hash(masks);
     }},
    // The caller's arrays hold 256 entries: as many as they get, of the
    // image's 64K-colour palette.
    {"IndexedPaletteAsMuchAsTheArraysHold",
     [](TImageScene& s) {
       // Three arrays of 256 entries, each followed by one guard entry of 9: red at 0, guard at
       // 256, green at 257, guard at 513, blue at 514, guard at 770.
       std::vector<TUint8> colours(3 * 256 + 3, 9);
       // The count of 256 tells the server how many entries each array holds.
       const IndexedPalette into{256, &colours[0], &colours[257], &colours[514]};
       s.iRequest(EImage_GetIndexedPalette, s.iImage, At(into), At(s.iError));
       // The guards are untouched: the request wrote no further than 256 entries per array.
       EXPECT_EQ((std::array<TUint8, 3>{colours[256], colours[513], colours[770]}), (std::array<TUint8, 3>{9, 9, 9}))
           << "nothing past the arrays";
       return Hash(colours);
     },
     [](CImagePeer& i) {
       // The peer's whole palette, 65536 entries per channel.
       std::vector<TUint8> whole(3 * 65536);
       i.getPalette(&whole[0], &whole[65536], &whole[2 * 65536], 65536, nullptr);
       // Rebuilds the same layout as the request's, with its guards: the first 256 entries of each
       // channel, each followed by a 9.
       std::vector<TUint8> colours(whole.begin(), whole.begin() + 256);
       colours.push_back(9);
       colours.insert(colours.end(), whole.begin() + 65536, whole.begin() + 65536 + 256);
       colours.push_back(9);
       colours.insert(colours.end(), whole.begin() + 2 * 65536, whole.begin() + 2 * 65536 + 256);
       colours.push_back(9);
       return Hash(colours);
     }},
    {"SetRGB",
     [](TImageScene& s) {
       // (4, 3) lies inside the 6x4 image, away from the blue origin.
       const TPoint at(4, 3);
       s.iRequest(EImage_SetRGB, s.iImage, At(at), KBlue);
       return s.Pixel(s.iImage, 4, 3);
     },
     [](CImagePeer&) { return KBlue; }},
    {"Copy",
     [](TImageScene& s) { return s.PixelOfNew(s.iRequest(EImage_NewFromHandle, s.iImage, At(s.iError)), 0, 0); },
     [](CImagePeer&) { return KBlue; }},
    {"FlipHorizontally",
     [](TImageScene& s) {
       // Flipping horizontally over all six columns moves the blue pixel from (0, 0) to (5, 0);
       // the flip answers a new image.
       TRect all(0, 0, 6, 4);
       return s.PixelOfNew(s.iRequest(EImage_Flip, s.iImage, 1, 0, At(all)), 5, 0);
     },
     [](CImagePeer&) { return KBlue; }},
    {"FlipVertically",
     [](TImageScene& s) {
       // Flipping vertically moves it to (0, 3) of the four rows.
       TRect all(0, 0, 6, 4);
       return s.PixelOfNew(s.iRequest(EImage_Flip, s.iImage, 0, 1, At(all)), 0, 3);
     },
     [](CImagePeer&) { return KBlue; }},
    {"CopyAreaIntoAnother",
     [](TImageScene& s) {
       // A 2x2 white target, disposed by PixelOfNew.
       const TInt into = s.iRequest(EImage_NewFromSize, 2, 2, KWhite, At(s.iError));
       const TRect area(0, 0, 2, 2);
       // Copies the source's top-left 2x2 into the target, so the target's (0, 0) becomes the blue
       // pixel.
       s.iRequest(EImage_CopyArea, s.iImage, into, At(area));
       return s.PixelOfNew(into, 0, 0);
     },
     [](CImagePeer&) { return KBlue; }},
    {"FromIndexedBytes",
     [](TImageScene& s) {
       const ImageSpec spec{2, 2, 4};
       // Pixel (1, 0) takes index 1 and (0, 1) does too; the trailing 9s are never read as pixels.
       const TUint8 bytes[] = {0, 1, 9, 9, 1, 0, 9, 9};
       // Index 0 maps to red and index 1 to blue, so pixel (1, 0) must read blue.
       TUint8 red[] = {255, 0}, green[] = {0, 0}, blue[] = {0, 255};
       IndexedPalette palette{2, red, green, blue};
       const PaletteData format{8, &palette, -1, -1, nullptr};
       const TInt image = s.iRequest(EImage_NewFromByteData, At(spec), AddressValue(bytes), At(format), At(s.iError));
       return s.PixelOfNew(image, 1, 0);
     },
     [](CImagePeer&) { return KBlue; }},
    {"FromInts",
     [](TImageScene& s) {
       // A 2x1 image whose second pixel, (1, 0), is blue.
       const TSize size(2, 1);
       const TInt pixels[] = {KRed, KBlue};
       const PaletteData format{32, nullptr, -1, -1, nullptr};
       const TInt image = s.iRequest(EImage_NewFromIntData, At(size), AddressValue(pixels), At(format), At(s.iError));
       return s.PixelOfNew(image, 1, 0);
     },
     [](CImagePeer&) { return KBlue; }},
    {"UnusedOperationAnswersZeroThroughThePipe", [](TImageScene& s) { return s.iRequest(0x17000A, s.iImage, 1, 2, 3); },
     [](CImagePeer&) { return 0; }},
};

class ImageRowTest : public ResourceRequestTest, public ::testing::WithParamInterface<TImageCase> {};

TEST_P(ImageRowTest, AnswersAsThePeer) {
  TInt image = 0, answer = 0, error = 0;
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    // The scene starts without an image; one is made next.
    TImageScene scene{request, 0, {}};
    // The 6x4 red image every row works on.
    image = scene.iImage = request(EImage_NewFromSize, 6, 4, KRed, At(scene.iError));
    ASSERT_NE(image, 0);
    const TPoint origin(0, 0);
    // Turns (0, 0) blue; the flip, copy and RGB rows rely on it.
    request(EImage_SetRGB, image, At(origin), KBlue);
    answer = GetParam().iRequest(scene);
    // Copied out before the error string is freed, while still in the client thread.
    error = scene.iError.error_code;
    if (scene.iError.free_error_string) freeNativeString(scene.iError.error_string);
  });
  ASSERT_NE(image, 0);
  // The peer is read in the server thread after the client thread has gone.
  EXPECT_EQ(answer, GetParam().iExpected(*AddressOf<CImagePeer>(image)));
  // The low-colour row answers the error code itself, so the zero check would contradict it.
  if (std::string(GetParam().iName) != "LowColorPixelsOfADirectImage") {
    EXPECT_EQ(error, 0);
  }
  // Disposing the row's image answers 0.
  EXPECT_EQ(Send(EImage_Dispose, image), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ImageRowTest, ::testing::ValuesIn(KImageCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// ---- the validity list

TEST_F(ResourceRequestTest, GraphicsDisposedTwiceIsDeletedOnce) {
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    const TInt frame = aRequest(EShell_New, aDisplay);
    // A context on a control, which the server lists as live.
    const TInt gc = aRequest(EControl_NewGraphics, frame);
    ASSERT_NE(gc, 0);
    // IsListedGraphics looks the pointer up without dereferencing it, so it also works on a
    // context already gone.
    EXPECT_TRUE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(gc)));
    EXPECT_EQ(aRequest(EGraphics_Dispose, gc), 0);
    // Disposing takes the context off the list.
    EXPECT_FALSE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(gc)));
    // A second dispose finds nothing listed and answers 0 without touching the context.
    EXPECT_EQ(aRequest(EGraphics_Dispose, gc), 0) << "not listed: nothing";
    aRequest(EWidget_Dispose, frame);
  });
}

TEST_F(ResourceRequestTest, ImageDisposeDelistsItsContexts) {
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    KIV_ErrorStruct error{};
    // Two contexts on this image and one on another, so delisting can be told apart per image.
    const TInt image = aRequest(EImage_NewFromSize, 8, 8, KWhite, At(error));
    const TInt first = aRequest(EImage_NewGraphics, image, At(error));
    const TInt second = aRequest(EImage_NewGraphics, image, At(error));
    const TInt other = aRequest(EImage_NewFromSize, 8, 8, KWhite, At(error));
    const TInt kept = aRequest(EImage_NewGraphics, other, At(error));
    // All three contexts are live before the dispose.
    for (TInt gc : {first, second, kept}) EXPECT_TRUE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(gc)));
    // Disposing the image must delist its two contexts and no other.
    EXPECT_EQ(aRequest(EImage_Dispose, image), 0);
    EXPECT_FALSE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(first)));
    EXPECT_FALSE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(second)));
    EXPECT_TRUE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(kept)));
    // The contexts went with the image: disposing or drawing with them
    // touches nothing.
    const TRect rect(0, 0, 8, 8);
    for (TInt gc : {first, second}) {
      // With their image gone, drawing and disposing through these contexts answer 0 and do
      // nothing.
      EXPECT_EQ(aRequest(EGraphics_FillRectangle, gc, At(rect)), 0);
      EXPECT_EQ(aRequest(EGraphics_Dispose, gc), 0);
    }
    const TInt red = aRequest(EColor_New, aDisplay, 255, 0, 0);
    // The surviving context fills the other image in red.
    EXPECT_EQ(aRequest(EGraphics_FillBackground, kept, red, At(rect)), 0);
    TInt pixel = 0;
    const RGBArrayRegion region{0, 1};
    const TRect one(3, 3, 4, 4);
    aRequest(EImage_GetRGB, other, At(one), At(region), At(pixel));
    // Forces alpha on, as the other pixel checks do.
    EXPECT_EQ(TUint32(pixel) | 0xFF000000, TUint32(KRed)) << "the other image's context still draws";
    aRequest(EGraphics_Dispose, kept);
    aRequest(EImage_Dispose, other);
    aRequest(EColor_Dispose, red);
  });
}

// ---- the clipboard

class ClipboardTest : public ResourceRequestTest {
protected:
  // The clipboard's text as a Java thread reads it: the text object of
  // operation 1, read in the client thread and freed by operation 3.
  static std::u16string Read(TClient& aRequest) {
    // The text object exists until operation 3 frees it; 0 means none was made.
    const TInt text = aRequest(EClipboard_GetText);
    EXPECT_NE(text, 0);
    if (!text) return u"(none)";
    // The text is read straight from its address in the client thread.
    const CPlainText* plain = AddressOf<CPlainText>(text);
    std::u16string read;
    while (TInt(read.size()) < plain->DocumentLength()) read += Str(plain->Read(TInt(read.size())));
    // Freeing the text answers 0.
    EXPECT_EQ(aRequest(EClipboard_FreeText, text), 0);
    return read;
  }
};

TEST_F(ClipboardTest, WrittenTextReadsBackUnitForUnit) {
  // Plain text, a line separator, an unpaired high surrogate and 300 units: each must come back
  // exactly as written, unit for unit.
  const std::u16string texts[] = {u"plain", u"line\u2028break", std::u16string(u"lone ") + char16_t(0xD800) + u"!",
                                  std::u16string(300, u'x')};
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    for (const std::u16string& text : texts) {
      // The descriptor borrows text, which outlives the request.
      const TPtrC16 descriptor = Text(text);
      EXPECT_EQ(request(EClipboard_SetText, At(descriptor)), 0);
      EXPECT_EQ(Read(request), text);
      EXPECT_EQ(Read(request), text) << "reading leaves it";
    }
  });
}

// A clipboard without text, as one never written (a commit of nothing
// puts it back in that state, whatever earlier cases wrote), reads empty.
TEST_F(ClipboardTest, AClipboardWithoutTextReadsEmpty) {
  // Writing a commit with nothing in it clears whatever earlier tests left on the clipboard.
  TRAPD(error, {
    CClipboard* clipboard = CClipboard::NewForWritingLC(iEnv->FsSession());
    clipboard->CommitL();
    CleanupStack::PopAndDestroy(clipboard);
  });
  ASSERT_EQ(error, KErrNone);
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    // Operation 1 still answers a text object, which reads empty.
    EXPECT_EQ(Read(request), u"");
  });
}

// Java sends null for the empty string: the clipboard is emptied.
TEST_F(ClipboardTest, ANullWriteEmptiesTheClipboard) {
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    const TPtrC16 text = Text(u"before");
    // Non-empty text first, so the null write has something to empty.
    request(EClipboard_SetText, At(text));
    EXPECT_EQ(request(EClipboard_SetText, 0), 0);
    EXPECT_EQ(Read(request), u"");
    // With no text object to free, operation 3 with 0 answers 0.
    EXPECT_EQ(request(EClipboard_FreeText, 0), 0) << "no text, nothing to free";
  });
}

// ---- sound

class SoundRequestTest : public ResourceRequestTest {
protected:
  void SetUp() override {
    ResourceRequestTest::SetUp();
    // Clears the samples the fake player recorded and any state left by an earlier test.
    TAudioPlayerTestHook::Reset();
    // Timers then run on the virtual clock, so the playing needs no real time.
    VirtualClock::Install();
  }
  void TearDown() override {
    VirtualClock::Uninstall();
    TAudioPlayerTestHook::Reset();
    // Clears a heap failure armed but never hit, so it cannot strike the teardown.
    __UHEAP_RESET;
    ResourceRequestTest::TearDown();
  }
  // Serves, a virtual millisecond at a time, until the players have played
  // aSamples samples (or two virtual seconds have passed).
  void PlayOut(size_t aSamples) {
    // At most 2000 rounds of one virtual millisecond each, stopping once enough samples have been
    // played.
    for (TInt i = 0; i < 2000 && TAudioPlayerTestHook::Samples().size() < aSamples; ++i) {
      RunReady();
      VirtualClock::Advance(TTimeIntervalMicroSeconds(1000));
    }
    // One last round runs whatever the final advance made ready.
    RunReady();
  }
  // The WAV bytes and the samples they hold; tests compare what the player heard against iSamples.
  const std::string iWav = MakeWav(400);
  const std::vector<int16_t> iSamples = WavSamples(400, 1);
};

// The peer plays its own copy: the caller's bytes change at once after the
// request, as Java's array does.
TEST_F(SoundRequestTest, PlaysItsCopyOfTheBytes) {
  TInt sound = 0;
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    sound = request(ESound_New);
    ASSERT_NE(sound, 0);
    // A new sound answers -1 for its preferred chunk size.
    EXPECT_EQ(request(ESound_GetPreferredChunkSize, sound), -1);
    std::string bytes = iWav;
    // A writable descriptor over the test's own copy of the bytes, which the test changes
    // afterwards.
    TPtr8 data(reinterpret_cast<TUint8*>(bytes.data()), TInt(bytes.size()), TInt(bytes.size()));
    KIV_ErrorStruct error{};
    EXPECT_EQ(request(ESound_Play, sound, At(data), 0, At(error)), 0);
    // Overwrites everything after the first 44 bytes as soon as the play is answered; the samples
    // heard must still be the original ones, so the peer must have copied the bytes before
    // answering.
    std::fill(bytes.begin() + 44, bytes.end(), '\x55');
    EXPECT_EQ(error.error_code, 0);
  });
  PlayOut(iSamples.size());
  EXPECT_EQ(TAudioPlayerTestHook::Samples(), std::vector<TInt16>(iSamples.begin(), iSamples.end()));
  EXPECT_EQ(Send(ESound_Dispose, sound), 0);
}

// A play while the sound plays is ignored: only the first sound is heard,
// once; stop ends it.
TEST_F(SoundRequestTest, APlayWhileBusyIsIgnored) {
  TInt sound = 0;
  const std::string other = MakeWav(100);
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    sound = request(ESound_New);
    // The const_cast only builds the descriptor; these bytes are not written.
    TPtr8 data(reinterpret_cast<TUint8*>(const_cast<char*>(iWav.data())), TInt(iWav.size()), TInt(iWav.size()));
    TPtr8 busy(reinterpret_cast<TUint8*>(const_cast<char*>(other.data())), TInt(other.size()), TInt(other.size()));
    KIV_ErrorStruct error{};
    EXPECT_EQ(request(ESound_Play, sound, At(data), 0, At(error)), 0);
    // A second play while the first is busy answers 0 and is ignored.
    EXPECT_EQ(request(ESound_Play, sound, At(busy), 2, At(error)), 0);
    EXPECT_EQ(error.error_code, 0);
  });
  PlayOut(iSamples.size());
  // Extra rounds give an ignored play the chance to be heard, had it been queued.
  for (TInt i = 0; i < 20; ++i) RunReady();
  EXPECT_EQ(TAudioPlayerTestHook::Samples(), std::vector<TInt16>(iSamples.begin(), iSamples.end()));
  EXPECT_EQ(Send(ESound_Stop, sound), 0);
  // Stop left the peer idle.
  EXPECT_EQ(AddressOf<CSoundPeer>(sound)->IsBusy(), 0);
  EXPECT_EQ(Send(ESound_Dispose, sound), 0);
}

// The copy cannot be made: the record says no memory and the peer stays
// idle, ready for the next play.
TEST_F(SoundRequestTest, ACopyWithoutMemoryLeavesTheErrorInTheRecord) {
  // The step arms a single heap failure when taken; TearDown's __UHEAP_RESET clears it if it is
  // never hit.
  CServerStep failNext([] { __UHEAP_FAILNEXT(1); });
  TInt sound = 0;
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    sound = request(ESound_New);
    ASSERT_NE(sound, 0);
    KIV_ErrorStruct error{};
    TPtr8 data(reinterpret_cast<TUint8*>(const_cast<char*>(iWav.data())), TInt(iWav.size()), TInt(iWav.size()));
    failNext.Take();  // the server's next allocation
    EXPECT_EQ(request(ESound_Play, sound, At(data), 0, At(error)), 0);
    // The record carries the no-memory code while the request itself answers 0.
    EXPECT_EQ(error.error_code, -4);
    // The failed copy left the peer idle, ready for another play.
    EXPECT_EQ(AddressOf<CSoundPeer>(sound)->IsBusy(), 0);
    // Disposing from the client thread answers 0 as well.
    EXPECT_EQ(request(ESound_Dispose, sound), 0);
  });
}

// ---- decoding over the channel, the scripted decoder holding each
// conversion until a thread of the test lets it go

class DecodeRequestTest : public ResourceRequestTest {
protected:
  // A 2x2 frame in 16M colours whose conversion is held until a test thread releases it.
  static TDecoderScript HeldScript() {
    TDecoderScript script;
    script.iFrameInfo.iOverallSizeInPixels = TSize(2, 2);
    script.iFrameInfo.iFrameDisplayMode = EColor16M;
    script.iHold = ETrue;
    return script;
  }
  // The callback string the fakes record for a display's timer, as the tests search for it.
  static std::string TimerCall(TInt aDisplay, TInt aTimer) {
    return "DisplayTimerCallback(" + std::to_string(aDisplay) + "," + std::to_string(aTimer) + ")";
  }
  // Bytes handed over as file data; the scripted decoder decides the result.
  TUint8 iBytes[3] = {1, 2, 3};
};

// While A waits for its file image, B's requests are served, and an event
// posted meanwhile is queued rather than handed to A, which reads it
// afterwards; A is answered once.
TEST_F(DecodeRequestTest, AnOuterFileDecodeLetsOthersThroughAndQueuesEvents) {
  TEmulatorRoot root;
  // The file only has to exist; the scripted decoder, not its content, decides what it decodes to.
  root.Put("c/images/a.png", "not really");
  const TPtrC16 name = Text(u"C:\\images\\a.png");
  ScriptedDecoder scripted(HeldScript());
  TInt display = 0, image = 0, colour = 0;
  TBool queued = EFalse;
  std::string callsWhileWaiting = "(none)";
  // Runs on the server while A waits: posts a timer event and records whether it stayed queued.
  CServerStep post([&] {
    CEventPoster* poster = AddressOf<CDisplay>(display)->getEventPoster();
    poster->postDisplayTimerEvent(display, 7);
    queued = poster->NextEvent() != nullptr;
  });
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    display = request(EDisplay_New);
    std::thread other([&] {
      // B starts only once A's conversion is held, so B's request surely overlaps A's.
      scripted.WaitUntilHeld();
      TTestSession session;
      ASSERT_EQ(session.Connect(), KErrNone);
      // B's request is answered although A's is still pending.
      colour = session.SendMessageAndWait(EColor_New, display, 1, 2, 3);
      session.Close();
      // The event is posted while A still waits.
      post.Take();
      // Nothing reached A's callbacks while it waited.
      callsWhileWaiting = Calls();
      // Lets A's conversion finish, so A's request can be answered.
      EXPECT_TRUE(scripted.Release());
    });
    KIV_ErrorStruct error{};
    // Blocks until the other thread releases the conversion.
    image = request(EImage_NewFromFile, At(name), At(error));
    other.join();
    EXPECT_NE(colour, 0) << "served before this thread's answer";
    // An unknown code answers 0; a leftover second answer to the decode would show up here
    // instead.
    EXPECT_EQ(request(0xFFFF), 0) << "the next request has its own answer";
    // The fakes' callbacks then run requests through this session.
    Fakes().session = &aSession;
    KIV_ErrorStruct readError{};
    // Reads the event that was queued during the wait and dispatches it.
    EXPECT_EQ(Display_ReadAndDispatch(display, &readError), 1);
    Fakes().session = nullptr;
  });
  EXPECT_NE(image, 0);
  EXPECT_TRUE(queued);
  EXPECT_EQ(callsWhileWaiting, "");
  EXPECT_NE(Calls().find(TimerCall(display, 7)), std::string::npos) << Calls();
  // The held conversion ran only once.
  EXPECT_EQ(scripted.Conversions(), 1);
  Send(EImage_Dispose, image);
  Send(EColor_Dispose, colour);
  Send(EDevice_Dispose, display);
}

TEST_F(DecodeRequestTest, AnUndecodableFileAnswersZeroWithTheError) {
  TDecoderScript script = HeldScript();
  // Not held: the conversion fails at once with the script's result.
  script.iHold = EFalse;
  script.iResult = KErrCorrupt;
  ScriptedDecoder scripted(script);
  TEmulatorRoot root;
  root.Put("c/images/bad.png", "bad");
  const TPtrC16 name = Text(u"C:\\images\\bad.png");
  KIV_ErrorStruct error{};
  EXPECT_EQ(Send(EImage_NewFromFile, At(name), At(error)), 0);
  // The request answers 0 and reports the failure in the record.
  EXPECT_EQ(error.error_code, -8);
  if (error.free_error_string) freeNativeString(error.error_string);
  // An unknown code answers 0 here, so no stray second answer to the failed decode is left on the
  // session.
  EXPECT_EQ(Send(0xFFFF), 0) << "answered once";
}

// A decode from an event callback runs the decoder alone; a timer that
// becomes due meanwhile still fires afterwards.
TEST_F(DecodeRequestTest, ANestedDecodeKeepsATimerDueMeanwhile) {
  // The timer falls due on the virtual clock, while the decoder is held.
  VirtualClock::Install();
  // Uninstalls the clock even when an ASSERT ends the test early.
  struct TUninstall {
    ~TUninstall() { VirtualClock::Uninstall(); }
  } uninstall;
  ScriptedDecoder scripted(HeldScript());
  TInt display = 0, frame = 0, nestedImage = 0;
  // The handle is filled in once the shell exists.
  CallbackTarget target{0, "frame"};
  std::string calls;
  // Runs on the server: posts a window event to the frame, whose callback starts the nested work.
  CServerStep post([&] { AddressOf<CDisplay>(display)->getEventPoster()->postWindowEvent(&target, 201); });
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    display = request(EDisplay_New);
    frame = target.widgetHandle = request(EShell_New, display);
    request(EWidget_SetCallbackTarget, frame, At(target));
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    TBool nested = EFalse;
    std::thread releaser([&] {
      scripted.WaitUntilHeld();
      // Advances the virtual clock while the decoder is held, so the timer falls due during the
      // decode.
      VirtualClock::Advance(TTimeIntervalMicroSeconds(1000));  // the timer is due now
      EXPECT_TRUE(scripted.Release());
    });
    // Only the first callback starts the timer and the decode; later callbacks do nothing.
    Fakes().onCallback = [&] {
      if (nested) return;
      nested = ETrue;
      // Timer 2 is the one TimerCall(display, 2) looks for.
      Display_StartTimer(display, 0, 2, &error);
      KIV_ErrorStruct imageError{};
      // A decode from data inside the callback: it blocks until the releaser lets the conversion
      // go.
      nestedImage = Image_NewFromFileData(0, iBytes, 3, &imageError);
    };
    post.Take();
    // At most 3000 tries, sleeping a real millisecond whenever nothing was read, until the timer's
    // callback is recorded.
    for (TInt i = 0; i < 3000 && Calls().find(TimerCall(display, 2)) == std::string::npos; ++i) {
      if (!Display_ReadAndDispatch(display, &error)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!nested) scripted.Release();  // no decode began: the releaser waits no more
    releaser.join();
    Fakes().onCallback = nullptr;
    Fakes().session = nullptr;
    calls = Calls();
    // Clears the target before the frame goes, so no callback reaches the stack target afterwards.
    request(EWidget_SetCallbackTarget, frame, 0);
    request(EWidget_Dispose, frame);
  });
  EXPECT_NE(nestedImage, 0);
  EXPECT_NE(calls.find(TimerCall(display, 2)), std::string::npos)
      << "the timer due during the decode was lost: " << calls;
  Send(EImage_Dispose, nestedImage);
  Send(EDevice_Dispose, display);
}

// The server goes while a decode is pending: the requesting thread is
// answered 0 with the cancelled decoding's error, not left blocked.
TEST_F(DecodeRequestTest, AServerThatGoesMidDecodeAnswersTheRequester) {
  ScriptedDecoder scripted(HeldScript());
  // Runs on the server while the decode is held: deleting the server must answer the waiting
  // requester.
  CServerStep shutDown([&] {
    delete iServer;
    iServer = nullptr;
  });
  // -1 shows if the request never returned a value.
  TInt image = -1;
  KIV_ErrorStruct error{};
  Client([&](TTestSession& aSession) {
    std::thread other([&] {
      // Shuts down only once the conversion is held.
      scripted.WaitUntilHeld();
      shutDown.Take();
    });
    // A raw send, with no request functor, so the answer is read unchanged.
    image = aSession.SendMessageAndWait(EImage_NewFromFileData, AddressValue(iBytes), 3, At(error), 0);
    other.join();
  });
  EXPECT_EQ(image, 0);
  EXPECT_EQ(error.error_code, -8);
  ASSERT_NE(error.error_string, nullptr);
  // The message carries the cancelled decoding's platform error.
  EXPECT_EQ(Str(*error.error_string), u"Error decoding image, platform error code=-3");
  if (error.free_error_string) freeNativeString(error.error_string);
  // No decoder is left behind.
  EXPECT_EQ(scripted.Decoders(), 0);
  // Release finds no held conversion: it was cancelled.
  EXPECT_FALSE(scripted.Release()) << "the conversion was cancelled";
}

// ---- the screen: a window's context draws every primitive in a cell of
// its own, and the decoded fixtures beside them; the screenshot shows each
// where it was drawn.

const TInt KTitleBar = 26;  // the frame's client area starts below it

// A named primitive drawn in a 40x40 cell, with one pixel it must cover and one it must not.
struct TCellCase {
  const char* iName;
  std::function<void(TDraw&, const TRect&)> iDraw;
  TPoint iInside;   // from the cell's corner: drawn
  TPoint iOutside;  // not drawn
};

// Cells sit six to a row, 40 pixels apart: cell i has its corner at ((i % 6) * 40, (i / 6) * 40),
// so cell 7 is at (40, 40). The probes are relative to the cell's corner.
const TCellCase KCells[] = {
    {"FillRectangle",
     [](TDraw& d, const TRect& c) {
       // A rectangle inset 5 from each side: (20, 20) is inside it, (2, 2) outside.
       d(EGraphics_FillRectangle, d.Rect(c.iTl.iX + 5, c.iTl.iY + 5, c.iBr.iX - 5, c.iBr.iY - 5));
     },
     {20, 20},
     {2, 2}},
    {"DrawLine",
     [](TDraw& d, const TRect& c) {
       // A line across the cell at height 20.
       d(EGraphics_DrawLine, d.Point(c.iTl.iX, c.iTl.iY + 20), d.Point(c.iBr.iX - 1, c.iTl.iY + 20));
     },
     {30, 20},
     {30, 25}},
    {"FillPolygon",
     [](TDraw& d, const TRect& c) {
       const TPoint o = c.iTl;
       // A triangle with its apex near the top middle: (20, 30) is inside, (3, 5) outside.
       d(EGraphics_FillPolygon, d.Points({o + TPoint(20, 2), o + TPoint(37, 37), o + TPoint(2, 37)}), 3);
     },
     {20, 30},
     {3, 5}},
    {"DrawPolygon",
     [](TDraw& d, const TRect& c) {
       const TPoint o = c.iTl;
       // A square outline inset 5: (5, 20) lies on its left edge and (20, 20) at its centre.
       d(EGraphics_DrawPolygon, d.Points({o + TPoint(5, 5), o + TPoint(34, 5), o + TPoint(34, 34), o + TPoint(5, 34)}),
         4);
     },
     {5, 20},
     {20, 20}},
    {"DrawRectangle",
     [](TDraw& d, const TRect& c) {
       // A rectangle outline inset 5; the probes are its left edge and its centre.
       d(EGraphics_DrawRectangle, d.Rect(c.iTl.iX + 5, c.iTl.iY + 5, c.iBr.iX - 5, c.iBr.iY - 5));
     },
     {5, 20},
     {20, 20}},
    {"FillOval",
     [](TDraw& d, const TRect& c) { d(EGraphics_FillOval, d.Rect(c.iTl.iX, c.iTl.iY, c.iBr.iX, c.iBr.iY)); },
     {20, 20},
     {1, 1}},
    {"DrawOval",
     [](TDraw& d, const TRect& c) { d(EGraphics_DrawOval, d.Rect(c.iTl.iX, c.iTl.iY, c.iBr.iX, c.iBr.iY)); },
     {20, 0},
     {20, 20}},
    {"FillArc",
     [](TDraw& d, const TRect& c) { d(EGraphics_FillArc, d.Rect(c.iTl.iX, c.iTl.iY, c.iBr.iX, c.iBr.iY), 0, 90); },
     {28, 12},
     {12, 28}},
    {"FillRoundRectangle",
     [](TDraw& d, const TRect& c) {
       // Rounded corners leave the cell's corner (0, 0) unfilled.
       d(EGraphics_FillRoundRectangle, d.Rect(c.iTl.iX, c.iTl.iY, c.iBr.iX, c.iBr.iY), 16, 16);
     },
     {20, 20},
     {0, 0}},
    {"DrawPolyline",
     [](TDraw& d, const TRect& c) {
       const TPoint o = c.iTl;
       // Along y = 10, then down the right side; (20, 30) lies on neither segment.
       d(EGraphics_DrawPolyline, d.Points({o + TPoint(0, 10), o + TPoint(39, 10), o + TPoint(39, 30)}), 3);
     },
     {20, 10},
     {20, 30}},
    {"DrawImage",
     [](TDraw& d, const TRect& c) { d(EGraphics_DrawImage, d.Image(KBlue), d.Point(c.iTl.iX + 10, c.iTl.iY + 10)); },
     {11, 11},
     {20, 20}},
    {"DrawArc",
     [](TDraw& d, const TRect& c) { d(EGraphics_DrawArc, d.Rect(c.iTl.iX, c.iTl.iY, c.iBr.iX, c.iBr.iY), 0, 180); },
     {20, 0},
     {20, 39}},
    {"DrawRoundRectangle",
     [](TDraw& d, const TRect& c) {
       d(EGraphics_DrawRoundRectangle, d.Rect(c.iTl.iX, c.iTl.iY, c.iBr.iX, c.iBr.iY), 16, 16);
     },
     {20, 0},
     {20, 20}},
    {"CopyArea",
     [](TDraw& d, const TRect& c) {
       // A 10x10 fill in the cell's corner, then copied to 20 pixels further on each axis: (25,
       // 25) is in the copy, (15, 15) between the two.
       d(EGraphics_FillRectangle, d.Rect(c.iTl.iX, c.iTl.iY, c.iTl.iX + 10, c.iTl.iY + 10));
       d(EGraphics_CopyArea, d.Rect(c.iTl.iX, c.iTl.iY, c.iTl.iX + 10, c.iTl.iY + 10), c.iTl.iX + 20, c.iTl.iY + 20);
     },
     {25, 25},
     {15, 15}},
    {"DrawImageRegion",
     [](TDraw& d, const TRect& c) {
       // The image's top-left 2x2 scaled into a rect inset 5.
       d(EGraphics_DrawImageRegion, d.Image(KBlue), d.Rect(0, 0, 2, 2),
         d.Rect(c.iTl.iX + 5, c.iTl.iY + 5, c.iBr.iX - 5, c.iBr.iY - 5));
     },
     {20, 20},
     {2, 2}},
    {"FillBackground",
     [](TDraw& d, const TRect& c) {
       // Filled in its own colour, red, not the context's green; (30, 30) lies outside the 20x20
       // fill.
       d(EGraphics_FillBackground, d.Colour(255, 0, 0), d.Rect(c.iTl.iX, c.iTl.iY, c.iTl.iX + 20, c.iTl.iY + 20));
     },
     {10, 10},
     {30, 30}},
};

// The image fixtures decoded and shown below the cells.
const char* const KFixtures[] = {"gray.png", "rgba.png", "palette_trns.png", "screen.gif", "gray.jpg"};

// A decoded fixture on the screen: where it went and a pixel of it that is
// opaque.
struct TShownImage {
  // The fixture's name, where it was drawn, its first opaque pixel and that pixel's ARGB.
  std::string iName;
  TPoint iAt;
  TPoint iPixelAt;
  TInt iArgb = 0;
};

using ScreenTest = ResourceRequestTest;

// Writes the screenshot to resourcerequests.png in the test folder.
TEST_F(ScreenTest, TheWindowShowsWhatItsContextDrew) {
  // Loaded before the client starts; an empty fixture stops the test.
  std::vector<std::vector<TUint8>> fixtures;
  for (const char* name : KFixtures) {
    fixtures.push_back(IclFixture(name));
    ASSERT_FALSE(fixtures.back().empty()) << name;
  }
  TInt display = 0, shell = 0, colours[2] = {};
  std::vector<TShownImage> shown;
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    Fakes().session = &aSession;  // the shell's activation runs in this thread
    KIV_ErrorStruct shellError{};
    display = Display_New(&shellError);
    shell = Shell_New(display, 0, &shellError);
    CallbackTarget target{shell, "shell"};
    Widget_SetCallbackTarget(shell, &target);
    Control_SetVisible(shell, 1, &shellError);
    // A context on the shell: what it draws goes to the screen.
    const TInt gc = Control_NewGraphics(shell, &shellError);
    ASSERT_NE(gc, 0);
    // Green draws every cell; the black colour is only made and disposed.
    colours[0] = request(EColor_New, display, 0, 128, 0);
    colours[1] = request(EColor_New, display, 0, 0, 0);
    request(EGraphics_SetForeground, gc, colours[0]);
    request(EGraphics_SetBackground, gc, colours[0]);
    TDraw draw(request, display, gc);
    for (size_t i = 0; i < std::size(KCells); ++i) {
      // Cells go left to right, six per row.
      const TPoint corner(TInt(i % 6) * 40, TInt(i / 6) * 40);
      KCells[i].iDraw(draw, TRect(corner, TSize(40, 40)));
    }
    // Each fixture by its bytes and by its file, side by side; the files
    // are in an emulator root of their own only meanwhile (the toolkit's
    // resources are in the build's).
    std::optional<TEmulatorRoot> root(std::in_place);
    for (size_t i = 0; i < fixtures.size(); ++i) {
      root->Put(std::string("c/images/") + KFixtures[i], std::string(fixtures[i].begin(), fixtures[i].end()));
    }
    KIV_ErrorStruct error{};
    for (size_t i = 0; i < fixtures.size(); ++i) {
      std::u16string file = u"C:\\images\\";
      // The fixture names are ASCII, so each byte widens to one UTF-16 unit.
      for (const char* c = KFixtures[i]; *c; ++c) file += char16_t(*c);
      const TPtrC16 fileName = Text(file);
      // The same fixture decoded from its bytes and from its file.
      const TInt images[] = {
          request(EImage_NewFromFileData, AddressValue(fixtures[i].data()), TInt(fixtures[i].size()), At(error)),
          request(EImage_NewFromFile, At(fileName), At(error))};
      for (TInt j = 0; j < 2; ++j) {
        ASSERT_NE(images[j], 0) << KFixtures[i];
        TRect bounds;
        request(EImage_GetBounds, images[j], At(bounds));
        std::vector<TInt> pixels(size_t(bounds.Width() * bounds.Height()));
        const RGBArrayRegion region{0, bounds.Width()};
        request(EImage_GetRGB, images[j], At(bounds), At(region), AddressValue(pixels.data()));
        // Fixture i goes 48 pixels to the right per fixture; the byte-decoded one at y 140 and the
        // file-decoded one at y 200.
        TShownImage image{KFixtures[i], TPoint(TInt(i) * 48, 140 + j * 60), TPoint(-1, -1), 0};
        // Takes the first pixel in row order whose alpha is full; transparent pixels would show
        // the window beneath.
        for (size_t k = 0; k < pixels.size() && image.iPixelAt.iX < 0; ++k) {
          // Alpha below 0xFF: skipped.
          if (TUint32(pixels[k]) >> 24 != 0xFF) continue;
          image.iPixelAt = TPoint(TInt(k) % bounds.Width(), TInt(k) / bounds.Width());
          image.iArgb = pixels[k];
        }
        EXPECT_GE(image.iPixelAt.iX, 0) << KFixtures[i] << ": an opaque pixel";
        request(EGraphics_DrawImage, gc, images[j], At(image.iAt));
        shown.push_back(image);
        // The image goes once drawn; what it put on the window stays.
        request(EImage_Dispose, images[j]);
      }
    }
    // Removes the fixture files before the test ends.
    root.reset();
    // Disposed, the context draws nothing: a fill over the whole window
    // would cover every cell.
    EXPECT_EQ(request(EGraphics_Dispose, gc), 0);
    const TRect whole(0, 0, 240, 300);
    // A disposed context answers 0 and draws nothing; this fill would otherwise cover every cell.
    EXPECT_EQ(request(EGraphics_FillRectangle, gc, At(whole)), 0);
    EXPECT_EQ(error.error_code, 0);
    draw.Free();
    Widget_SetCallbackTarget(shell, nullptr);
    Fakes().session = nullptr;
  });
  // Lets pending redraws run before the screen is copied.
  RunReady();
  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  EXPECT_TRUE(TUiThread::WritePng(screen, ::testing::TempDir() + "resourcerequests.png"));
  const auto pixel = [&](const TPoint& aAt) {
    TRgb colour;
    // Window positions are below the title bar, so the screen row is 26 further down.
    screen.GetPixel(colour, aAt + TPoint(0, KTitleBar));
    // Compared in 64K colour, as the screen's display mode keeps it.
    return colour.Color64K();
  };
  const TInt drawn = TRgb(0, 128, 0).Color64K();
  const TInt blue = TRgb(0, 0, 255).Color64K();
  const TInt red = TRgb(255, 0, 0).Color64K();
  for (size_t i = 0; i < std::size(KCells); ++i) {
    SCOPED_TRACE(KCells[i].iName);
    const TPoint corner(TInt(i % 6) * 40, TInt(i / 6) * 40);
    const TInt inside = pixel(corner + KCells[i].iInside);
    const std::string name = KCells[i].iName;
    // Both DrawImage cells, DrawImage and DrawImageRegion, show the blue image; FillBackground
    // shows its red; every other cell shows the context's green.
    EXPECT_EQ(inside, name.rfind("DrawImage", 0) == 0 ? blue : name == "FillBackground" ? red : drawn);
    // The outside pixel differs from the drawn one.
    EXPECT_NE(pixel(corner + KCells[i].iOutside), inside);
  }
  for (const TShownImage& image : shown) {
    SCOPED_TRACE(image.iName);
    // The expected colour is the fixture pixel's RGB without its alpha.
    const TRgb expected((TUint32(image.iArgb) >> 16) & 0xFF, (TUint32(image.iArgb) >> 8) & 0xFF,
                        TUint32(image.iArgb) & 0xFF);
    // Drawn at the image's position plus the pixel's offset within the image.
    EXPECT_EQ(pixel(image.iAt + image.iPixelAt), expected.Color64K());
  }
  Send(EWidget_Dispose, shell);
  for (TInt colour : colours) Send(EColor_Dispose, colour);
  Send(EDevice_Dispose, display);
}

// ---- file dialogs and message boxes (without running the dialog)

TEST_F(ResourceRequestTest, FileDialogRowsAnswerWithoutRunningTheDialog) {
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    const TInt frame = aRequest(EShell_New, aDisplay);
    // The 0x2000 style comes back unchanged from GetStyle.
    const TInt dialog = aRequest(EFileDialog_New, frame, 0x2000);
    ASSERT_NE(dialog, 0);
    const TRect bounds(10, 20, 110, 220);
    const TPtrC16 path = Text(u"C:\\data\\");
    const TPtrC16 name = Text(u"a.txt");
    const TPtrC16 title = Text(u"Save");
    EXPECT_EQ(aRequest(EFileDialog_SetBounds, dialog, At(bounds)), 0);
    EXPECT_EQ(aRequest(EFileDialog_SetFilterPath, dialog, At(path)), 0);
    EXPECT_EQ(aRequest(EFileDialog_SetFileName, dialog, At(name)), 0);
    EXPECT_EQ(aRequest(EFileDialog_SetTitle, dialog, At(title)), 0);
    // A setter with 0 in place of text takes it as the empty text and answers 0.
    EXPECT_EQ(aRequest(EFileDialog_SetFilterPath, dialog, 0), 0) << "no text is the empty text";
    EXPECT_EQ(aRequest(EFileDialog_GetStyle, dialog), 0x2000);
    // The dialog has not run, so no file is chosen and the row answers 0.
    EXPECT_EQ(aRequest(EFileDialog_GetFile, dialog), 0) << "no file chosen yet";
    // An operation the file dialog does not list answers its unknown answer, -1.
    EXPECT_EQ(aRequest(0x210009, dialog), -1);
    const TPtrC16 message = Text(u"Hello");
    // The message box answers without being run, with or without a parent, title and message.
    EXPECT_EQ(aRequest(EMessageBox_Open, frame, 0, At(title), At(message)), 0x1000);
    EXPECT_EQ(aRequest(EMessageBox_Open, 0, 0, 0, 0), 0x1000);
    aRequest(EWidget_Dispose, dialog);
    aRequest(EWidget_Dispose, frame);
  });
}

}  // namespace
