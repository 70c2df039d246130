// The colour, font, cursor, graphics, image, clipboard, file-dialog,
// message-box and sound requests of a Java thread, through the channel
// against the real peers: each row's answer and what it did to its peer,
// the operations without a row, requests without their object, the
// graphics validity list, the clipboard's text and the sound's copy.
#include <euser/heapfail.h>
#include <kivaddress.h>
#include <kiverror.h>
#include <mdaaudiosampleplayer.h>
#include <requestrecords.h>
#include <txtetext.h>
#include <typeconverter.h>
#include <wav_helpers.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "colorpeer.h"
#include "fontpeer.h"
#include "imagepeer.h"
#include "requestserver.h"
#include "soundpeer.h"

namespace {

const TInt KWhite = TInt(0xFFFFFFFF);
const TInt KRed = TInt(0xFFFF0000);
const TInt KBlue = TInt(0xFF0000FF);

template <typename T> TInt At(const T& aRecord) { return AddressValue(&aRecord); }

TPtrC16 Text(const std::u16string& aText) {
  return TPtrC16(reinterpret_cast<const TText16*>(aText.data()), TInt(aText.size()));
}

std::u16string Str(const TDesC16& aText) {
  return std::u16string(reinterpret_cast<const char16_t*>(aText.Ptr()), size_t(aText.Length()));
}

// One client thread's requests.
struct TClient {
  TTestSession& iSession;
  TInt operator()(TInt aCode, TInt a0 = 0, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) const {
    return iSession.SendMessageAndWait(aCode, a0, a1, a2, a3);
  }
};

// A step that a client thread has the server's thread take between two
// requests: armed in the server's thread, run from a client by Take,
// which returns when the step is done.
class CServerStep : public CActive {
public:
  explicit CServerStep(std::function<void()> aStep)
      : CActive(EPriorityHigh), iStep(std::move(aStep)), iThread(RThread().Id()) {
    CActiveScheduler::Add(this);
    iStatus = KRequestPending;
    SetActive();
  }
  ~CServerStep() override { Cancel(); }
  void Take() {
    RThread thread;
    ASSERT_EQ(thread.Open(iThread), KErrNone);
    TRequestStatus* status = &iStatus;
    thread.RequestComplete(status, KErrNone);
    thread.Close();
    iDone.get_future().wait();
  }

private:
  void RunL() override {
    iStep();
    iDone.set_value();
  }
  void DoCancel() override {
    TRequestStatus* status = &iStatus;
    User::RequestComplete(status, KErrCancel);
  }

  std::function<void()> iStep;
  const TThreadId iThread;
  std::promise<void> iDone;
};

class ResourceRequestTest : public RequestServerTest {
protected:
  // Runs aBody in a client thread over a new display, disposed afterwards.
  void WithDisplay(const std::function<void(TClient&, TInt)>& aBody) {
    Client([&](TTestSession& aSession) {
      TClient request{aSession};
      const TInt display = request(0x50001);
      ASSERT_NE(display, 0);
      aBody(request, display);
      request(0x60004, display);
    });
  }
};

// ---- colours, cursors and fonts: each row's answer against the peer's own
// answer to the same call.

struct TScene {
  TClient& iRequest;
  TInt iDisplay;
  TInt iFont;
};

// The answer of the request in the client thread, and the peer's own
// answer to the same call, worked out in the server's thread afterwards.
struct TFontCase {
  const char* iName;
  std::function<TInt(TScene&)> iRequest;
  std::function<TInt(CFontPeer&)> iExpected;
};

void PrintTo(const TFontCase& aCase, std::ostream* aStream) { *aStream << aCase.iName; }

const std::u16string KAbc = u"abc";
const std::u16string KTwoLines = u"ab\ncd";

TInt Packed(const TSize& aSize) { return aSize.iWidth * 1000 + aSize.iHeight; }

const TFontCase KFontCases[] = {
    {"Ascent", [](TScene& s) { return s.iRequest(0x80003, s.iFont); }, [](CFontPeer& f) { return f.getAscent(); }},
    {"Descent", [](TScene& s) { return s.iRequest(0x80004, s.iFont); }, [](CFontPeer& f) { return f.getDescent(); }},
    {"AverageCharWidth", [](TScene& s) { return s.iRequest(0x80005, s.iFont); },
     [](CFontPeer& f) { return f.getAverageCharWidth(); }},
    {"Leading", [](TScene& s) { return s.iRequest(0x80006, s.iFont); }, [](CFontPeer& f) { return f.getLeading(); }},
    {"SizeInPoints", [](TScene& s) { return s.iRequest(0x80007, s.iFont); }, [](CFontPeer&) { return 11; }},
    {"Style", [](TScene& s) { return s.iRequest(0x8000A, s.iFont); },
     [](CFontPeer&) { return KFontStyleBold | KFontStyleItalic; }},
    {"AdvanceWidthOfTheLow16Bits", [](TScene& s) { return s.iRequest(0x80009, s.iFont, 0x10000 | 'W'); },
     [](CFontPeer& f) { return f.getAdvanceWidth('W'); }},
    {"StringAdvance",
     [](TScene& s) {
       const TPtrC16 text = Text(KAbc);
       return s.iRequest(0x8000D, s.iFont, At(text));
     },
     [](CFontPeer& f) {
       const TPtrC16 text = Text(KAbc);
       return f.stringAdvance(&text);
     }},
    {"StringExtent",
     [](TScene& s) {
       const TPtrC16 text = Text(KTwoLines);
       TSize size(-1, -1);
       EXPECT_EQ(s.iRequest(0x80008, s.iFont, At(text), 0, At(size)), 0);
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
       TBuf16<24> name;
       EXPECT_EQ(s.iRequest(0x8000B, s.iFont, At(name)), 0);
       return TInt(std::hash<std::u16string>()(Str(name)));
     },
     [](CFontPeer& f) {
       TBuf16<24> name;
       f.getName(&name);
       EXPECT_GT(name.Length(), 0);
       return TInt(std::hash<std::u16string>()(Str(name)));
     }},
    {"LogicalFontsSize",
     [](TScene& s) {
       const TInt font = s.iRequest(0x8000C, s.iDisplay, 0, 9, 0);
       const TInt size = font ? s.iRequest(0x80007, font) : -1;
       s.iRequest(0x80002, font);
       return size;
     },
     [](CFontPeer&) { return 9; }},
};

class FontRowTest : public ResourceRequestTest, public ::testing::WithParamInterface<TFontCase> {};

TEST_P(FontRowTest, AnswersAsThePeer) {
  TInt display = 0, font = 0, answer = 0;
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    display = request(0x50001);
    const TPtrC16 face = Text(u"Sans");
    font = request(0x80001, display, At(face), 11, KFontStyleBold | KFontStyleItalic);
    ASSERT_NE(font, 0);
    TScene scene{request, display, font};
    answer = GetParam().iRequest(scene);
  });
  ASSERT_NE(font, 0);
  EXPECT_EQ(answer, GetParam().iExpected(*AddressOf<CFontPeer>(font)));
  EXPECT_EQ(Send(0x80002, font), 0);
  Send(0x60004, display);
}

INSTANTIATE_TEST_SUITE_P(Rows, FontRowTest, ::testing::ValuesIn(KFontCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(ResourceRequestTest, ColoursAndCursorsAreMadeOnTheDeviceAndDisposed) {
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    const TInt colour = aRequest(0x70001, aDisplay, 10, 200, 30);
    ASSERT_NE(colour, 0);
    const CColorPeer* peer = AddressOf<CColorPeer>(colour);
    EXPECT_EQ((std::array<int, 3>{peer->getRed(), peer->getGreen(), peer->getBlue()}),
              (std::array<int, 3>{10, 200, 30}));
    EXPECT_EQ(aRequest(0x70002, colour), 0);
    const TInt cursor = aRequest(0x120002, aDisplay, 3);
    EXPECT_NE(cursor, 0);
    EXPECT_EQ(aRequest(0x120001, cursor), 0);
  });
}

// ---- operations without a row, and requests without their object

struct TKindCase {
  const char* iName;
  TInt iKind;
  std::vector<TInt> iRows;  // the operations the kind lists
  TInt iUnknownAnswer;
};

void PrintTo(const TKindCase& aCase, std::ostream* aStream) { *aStream << aCase.iName; }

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
  const TKindCase& kind = GetParam();
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    KIV_ErrorStruct error{};
    const TInt frame = aRequest(0x40001, aDisplay);
    const TInt image = aRequest(0x170002, 4, 4, KRed, At(error));
    const TInt colour = aRequest(0x70001, aDisplay, 1, 2, 3);
    ASSERT_NE(image, 0);
    const TInt objects[] = {aDisplay, frame, image, colour};
    for (TInt op = 0; op <= 0x20; ++op) {
      if (std::find(kind.iRows.begin(), kind.iRows.end(), op) != kind.iRows.end()) continue;
      for (TInt object : objects) {
        EXPECT_EQ(aRequest(kind.iKind | op, object, At(error), 1, At(error)), kind.iUnknownAnswer)
            << std::hex << (kind.iKind | op);
      }
    }
    TInt pixel = 0;
    const TRect one(1, 1, 2, 2);
    const RGBArrayRegion region{0, 1};
    aRequest(0x170005, image, At(one), At(region), At(pixel));
    EXPECT_EQ(pixel, KRed);
    EXPECT_EQ(AddressOf<CColorPeer>(colour)->getBlue(), 3);
    EXPECT_EQ(error.error_code, 0);
    aRequest(0x170009, image);
    aRequest(0x70002, colour);
    aRequest(0xB0002, frame);
  });
}

// A row that needs an object in i0 answers 0 and calls nothing without
// one (the creating rows whose i0 is data, and the clipboard's and message
// box's rows, have none to need).
TEST_P(KindTest, RowsWithoutTheirObjectAnswerZero) {
  const TKindCase& kind = GetParam();
  const std::vector<TInt> withoutObject = {0x200001, 0x200002, 0x170002, 0x90001, 0x230001};
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    KIV_ErrorStruct error{};
    const TRect rect(0, 0, 4, 4);
    for (TInt op : kind.iRows) {
      const TInt code = kind.iKind | op;
      if (std::find(withoutObject.begin(), withoutObject.end(), code) != withoutObject.end()) continue;
      EXPECT_EQ(request(code, 0, At(rect), At(error), At(error)), 0) << std::hex << code;
    }
    if (error.free_error_string) freeNativeString(error.error_string);
  });
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::ValuesIn(KKindCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// ---- graphics contexts, drawing into an image: each row on a fresh white
// 20x20 image whose context draws in red; the probes say which pixels the
// row turned from white.

class TDraw {
public:
  TDraw(TClient& aRequest, TInt aDisplay, TInt aGraphics) : iRequest(aRequest), iDisplay(aDisplay), iGc(aGraphics) {}
  TInt operator()(TInt aCode, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) { return iRequest(aCode, iGc, a1, a2, a3); }
  TInt Rect(TInt aLeft, TInt aTop, TInt aRight, TInt aBottom) {
    iRects.emplace_back(aLeft, aTop, aRight, aBottom);
    return At(iRects.back());
  }
  TInt Point(TInt aX, TInt aY) {
    iPoints.emplace_back(aX, aY);
    return At(iPoints.back());
  }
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
    iImages.push_back(iRequest(0x170002, 4, 4, aArgb, At(error)));
    return iImages.back();
  }
  TInt Colour(TInt aRed, TInt aGreen, TInt aBlue) {
    iColours.push_back(iRequest(0x70001, iDisplay, aRed, aGreen, aBlue));
    return iColours.back();
  }
  TInt Text(const std::u16string& aText) {
    iTexts.push_back(aText);
    iDescriptors.emplace_back(::Text(iTexts.back()));
    return At(iDescriptors.back());
  }
  TInt Font() { return iRequest(0x60002, iDisplay); }
  void Free() {
    for (TInt image : iImages) iRequest(0x170009, image);
    for (TInt colour : iColours) iRequest(0x70002, colour);
  }

private:
  TClient& iRequest;
  TInt iDisplay;
  TInt iGc;
  std::deque<TRect> iRects;
  std::deque<TPoint> iPoints;
  std::deque<std::u16string> iTexts;
  std::deque<TPtrC16> iDescriptors;
  std::vector<TInt> iImages;
  std::vector<TInt> iColours;
};

struct TProbe {
  TPoint iAt;
  TInt iArgb;
};

struct TDrawCase {
  const char* iName;
  std::function<void(TDraw&)> iDraw;
  std::vector<TProbe> iProbes;
};

void PrintTo(const TDrawCase& aCase, std::ostream* aStream) { *aStream << aCase.iName; }

const TDrawCase KDrawCases[] = {
    {"DrawImage",
     [](TDraw& d) { EXPECT_EQ(d(0x110002, d.Image(KBlue), d.Point(10, 10)), 0); },
     {{{10, 10}, KBlue}, {{13, 13}, KBlue}, {{14, 14}, KWhite}}},
    {"DrawImageRegionScales",
     [](TDraw& d) { d(0x110003, d.Image(KBlue), d.Rect(0, 0, 2, 2), d.Rect(2, 2, 10, 10)); },
     {{{2, 2}, KBlue}, {{9, 9}, KBlue}, {{10, 10}, KWhite}}},
    {"DrawLine",
     [](TDraw& d) { d(0x110004, d.Point(0, 5), d.Point(19, 5)); },
     {{{0, 5}, KRed}, {{10, 5}, KRed}, {{10, 6}, KWhite}}},
    {"DrawRectangle",
     [](TDraw& d) { d(0x110005, d.Rect(2, 2, 12, 12)); },
     {{{2, 6}, KRed}, {{6, 2}, KRed}, {{6, 6}, KWhite}}},
    {"FillBackgroundInItsColour",
     [](TDraw& d) { d(0x110006, d.Colour(0, 0, 255), d.Rect(0, 0, 5, 5)); },
     {{{0, 0}, KBlue}, {{4, 4}, KBlue}, {{5, 5}, KWhite}}},
    {"FillOval",
     [](TDraw& d) { d(0x110007, d.Rect(0, 0, 20, 20)); },
     {{{10, 10}, KRed}, {{0, 0}, KWhite}, {{19, 19}, KWhite}}},
    {"FillRectangle",
     [](TDraw& d) { d(0x110008, d.Rect(3, 3, 6, 6)); },
     {{{3, 3}, KRed}, {{5, 5}, KRed}, {{6, 6}, KWhite}, {{2, 2}, KWhite}}},
    {"Clipping",
     [](TDraw& d) {
       d(0x11000A, d.Rect(0, 0, 5, 5));
       d(0x110008, d.Rect(0, 0, 20, 20));
     },
     {{{4, 4}, KRed}, {{5, 5}, KWhite}}},
    {"ClippingCleared",
     [](TDraw& d) {
       d(0x11000A, d.Rect(0, 0, 5, 5));
       d(0x11000A, 0);
       d(0x110008, d.Rect(0, 0, 20, 20));
     },
     {{{4, 4}, KRed}, {{15, 15}, KRed}}},
    {"Foreground",
     [](TDraw& d) {
       d(0x11000B, d.Colour(0, 0, 255));
       d(0x110004, d.Point(0, 1), d.Point(19, 1));
     },
     {{{1, 1}, KBlue}}},
    {"DrawArc", [](TDraw& d) { d(0x11000D, d.Rect(0, 0, 20, 20), 0, 360); }, {{{10, 10}, KWhite}, {{10, 0}, KRed}}},
    {"FillArc", [](TDraw& d) { d(0x11000E, d.Rect(0, 0, 20, 20), 0, 360); }, {{{10, 10}, KRed}}},
    {"DrawPolyline",
     [](TDraw& d) {
       d(0x11000F, d.Points({{0, 2}, {19, 2}, {19, 10}}), 3);
     },
     {{{10, 2}, KRed}, {{19, 6}, KRed}, {{0, 10}, KWhite}}},
    {"CopyArea",
     [](TDraw& d) {
       d(0x110008, d.Rect(0, 0, 3, 3));
       d(0x110010, d.Rect(0, 0, 3, 3), 10, 10);
     },
     {{{11, 11}, KRed}, {{1, 1}, KRed}, {{14, 14}, KWhite}}},
    {"DrawRoundRectangle",
     [](TDraw& d) { d(0x110011, d.Rect(0, 0, 20, 20), 6, 6); },
     {{{10, 0}, KRed}, {{10, 10}, KWhite}}},
    {"FillRoundRectangle",
     [](TDraw& d) { d(0x110012, d.Rect(0, 0, 20, 20), 6, 6); },
     {{{10, 10}, KRed}, {{0, 0}, KWhite}}},
    {"DrawOval", [](TDraw& d) { d(0x110013, d.Rect(0, 0, 20, 20)); }, {{{10, 10}, KWhite}, {{10, 0}, KRed}}},
    {"DrawPolygon",
     [](TDraw& d) {
       d(0x110017, d.Points({{2, 2}, {17, 2}, {17, 17}, {2, 17}}), 4);
     },
     {{{2, 10}, KRed}, {{10, 17}, KRed}, {{10, 10}, KWhite}}},
    {"FillPolygon",
     [](TDraw& d) {
       d(0x110018, d.Points({{2, 2}, {17, 2}, {17, 17}, {2, 17}}), 4);
     },
     {{{10, 10}, KRed}, {{0, 0}, KWhite}}},
    {"LineWidth",
     [](TDraw& d) {
       d(0x11001A, 5);
       d(0x110004, d.Point(0, 10), d.Point(19, 10));
     },
     {{{10, 8}, KRed}, {{10, 12}, KRed}, {{10, 15}, KWhite}}},
    {"XorTwiceLeavesWhite",
     [](TDraw& d) {
       d(0x11001B, 1);
       d(0x110008, d.Rect(0, 0, 5, 5));
       d(0x110008, d.Rect(0, 0, 5, 5));
     },
     {{{2, 2}, KWhite}}},
    // Not drawn: a negative count, and a row without its image.
    {"NegativePointCounts",
     [](TDraw& d) {
       const TInt points = d.Points({{0, 0}, {19, 19}, {0, 19}});
       for (TInt code : {0x11000F, 0x110017, 0x110018}) EXPECT_EQ(d(code, points, -1), 0);
     },
     {{{0, 0}, KWhite}, {{5, 10}, KWhite}}},
    {"DrawImageWithoutImage", [](TDraw& d) { EXPECT_EQ(d(0x110002, 0, d.Point(0, 0)), 0); }, {{{0, 0}, KWhite}}},
    // Answered and kept: the drawing that follows uses them; fills are in
    // the background colour.
    {"SettersBeforeAFill",
     [](TDraw& d) {
       d(0x11001C, d.Colour(0, 0, 255));
       d(0x11000C, d.Font());
       d(0x110019, 1);
       d(0x110014, d.Text(u"x"), d.Point(0, 0), 0);
       d(0x110008, d.Rect(15, 15, 20, 20));
     },
     {{{17, 17}, KBlue}}},
};

class DrawRowTest : public ResourceRequestTest, public ::testing::WithParamInterface<TDrawCase> {};

TEST_P(DrawRowTest, DrawsIntoTheImage) {
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    KIV_ErrorStruct error{};
    const TInt image = aRequest(0x170002, 20, 20, KWhite, At(error));
    ASSERT_NE(image, 0);
    const TInt gc = aRequest(0x17000E, image, At(error));
    ASSERT_NE(gc, 0);
    const TInt red = aRequest(0x70001, aDisplay, 255, 0, 0);
    aRequest(0x11000B, gc, red);
    aRequest(0x11001C, gc, red);
    TDraw draw(aRequest, aDisplay, gc);
    GetParam().iDraw(draw);
    std::vector<TInt> pixels(400);
    const TRect all(0, 0, 20, 20);
    const RGBArrayRegion region{0, 20};
    EXPECT_EQ(aRequest(0x170005, image, At(all), At(region), AddressValue(pixels.data())), 0);
    for (const TProbe& probe : GetParam().iProbes) {
      EXPECT_EQ(pixels[probe.iAt.iY * 20 + probe.iAt.iX] | 0xFF000000, TUint32(probe.iArgb))
          << probe.iAt.iX << "," << probe.iAt.iY;
    }
    draw.Free();
    aRequest(0x70002, red);
    aRequest(0x170009, image);
    EXPECT_EQ(error.error_code, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawRowTest, ::testing::ValuesIn(KDrawCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// ---- the validity list

TEST_F(ResourceRequestTest, GraphicsDisposedTwiceIsDeletedOnce) {
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    const TInt frame = aRequest(0x40001, aDisplay);
    const TInt gc = aRequest(0x3000D, frame);
    ASSERT_NE(gc, 0);
    EXPECT_TRUE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(gc)));
    EXPECT_EQ(aRequest(0x110001, gc), 0);
    EXPECT_FALSE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(gc)));
    EXPECT_EQ(aRequest(0x110001, gc), 0) << "not listed: nothing";
    aRequest(0xB0002, frame);
  });
}

TEST_F(ResourceRequestTest, ImageDisposeDelistsItsContexts) {
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    KIV_ErrorStruct error{};
    const TInt image = aRequest(0x170002, 8, 8, KWhite, At(error));
    const TInt first = aRequest(0x17000E, image, At(error));
    const TInt second = aRequest(0x17000E, image, At(error));
    const TInt other = aRequest(0x170002, 8, 8, KWhite, At(error));
    const TInt kept = aRequest(0x17000E, other, At(error));
    for (TInt gc : {first, second, kept}) EXPECT_TRUE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(gc)));
    EXPECT_EQ(aRequest(0x170009, image), 0);
    EXPECT_FALSE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(first)));
    EXPECT_FALSE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(second)));
    EXPECT_TRUE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(kept)));
    // The contexts went with the image: disposing or drawing with them
    // touches nothing.
    const TRect rect(0, 0, 8, 8);
    for (TInt gc : {first, second}) {
      EXPECT_EQ(aRequest(0x110008, gc, At(rect)), 0);
      EXPECT_EQ(aRequest(0x110001, gc), 0);
    }
    const TInt red = aRequest(0x70001, aDisplay, 255, 0, 0);
    EXPECT_EQ(aRequest(0x110006, kept, red, At(rect)), 0);
    TInt pixel = 0;
    const RGBArrayRegion region{0, 1};
    const TRect one(3, 3, 4, 4);
    aRequest(0x170005, other, At(one), At(region), At(pixel));
    EXPECT_EQ(TUint32(pixel) | 0xFF000000, TUint32(KRed)) << "the other image's context still draws";
    aRequest(0x110001, kept);
    aRequest(0x170009, other);
    aRequest(0x70002, red);
  });
}

// ---- the clipboard

class ClipboardTest : public ResourceRequestTest {
protected:
  // The clipboard's text as a Java thread reads it: the text object of
  // operation 1, read in the client thread and freed by operation 3.
  static std::u16string Read(TClient& aRequest) {
    const TInt text = aRequest(0x200001);
    EXPECT_NE(text, 0);
    if (!text) return u"(none)";
    const CPlainText* plain = AddressOf<CPlainText>(text);
    std::u16string read;
    while (TInt(read.size()) < plain->DocumentLength()) read += Str(plain->Read(TInt(read.size())));
    EXPECT_EQ(aRequest(0x200003, text), 0);
    return read;
  }
};

TEST_F(ClipboardTest, WrittenTextReadsBackUnitForUnit) {
  const std::u16string texts[] = {u"plain", u"line\u2028break", std::u16string(u"lone ") + char16_t(0xD800) + u"!",
                                  std::u16string(300, u'x')};
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    for (const std::u16string& text : texts) {
      const TPtrC16 descriptor = Text(text);
      EXPECT_EQ(request(0x200002, At(descriptor)), 0);
      EXPECT_EQ(Read(request), text);
      EXPECT_EQ(Read(request), text) << "reading leaves it";
    }
  });
}

// Java sends null for the empty string: the clipboard is emptied.
TEST_F(ClipboardTest, ANullWriteEmptiesTheClipboard) {
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    const TPtrC16 text = Text(u"before");
    request(0x200002, At(text));
    EXPECT_EQ(request(0x200002, 0), 0);
    EXPECT_EQ(Read(request), u"");
    EXPECT_EQ(request(0x200003, 0), 0) << "no text, nothing to free";
  });
}

// ---- sound

class SoundRequestTest : public ResourceRequestTest {
protected:
  void SetUp() override {
    ResourceRequestTest::SetUp();
    TAudioPlayerTestHook::Reset();
  }
  void TearDown() override {
    TAudioPlayerTestHook::Reset();
    __UHEAP_RESET;
    ResourceRequestTest::TearDown();
  }
  // Serves until the players have played aSamples samples.
  void PlayOut(size_t aSamples) {
    for (TInt i = 0; i < 2000 && TAudioPlayerTestHook::Samples().size() < aSamples; ++i) {
      RunReady();
      User::After(1000);
    }
  }
  const std::string iWav = MakeWav(400);
  const std::vector<int16_t> iSamples = WavSamples(400, 1);
};

// The peer plays its own copy: the caller's bytes change at once after the
// request, as Java's array does.
TEST_F(SoundRequestTest, PlaysItsCopyOfTheBytes) {
  TInt sound = 0;
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    sound = request(0x230001);
    ASSERT_NE(sound, 0);
    EXPECT_EQ(request(0x230002, sound), -1);
    std::string bytes = iWav;
    TPtr8 data(reinterpret_cast<TUint8*>(bytes.data()), TInt(bytes.size()), TInt(bytes.size()));
    KIV_ErrorStruct error{};
    EXPECT_EQ(request(0x230003, sound, At(data), 0, At(error)), 0);
    std::fill(bytes.begin() + 44, bytes.end(), '\x55');
    EXPECT_EQ(error.error_code, 0);
  });
  PlayOut(iSamples.size());
  EXPECT_EQ(TAudioPlayerTestHook::Samples(), std::vector<TInt16>(iSamples.begin(), iSamples.end()));
  EXPECT_EQ(Send(0x230005, sound), 0);
}

// A play while the sound plays is ignored: only the first sound is heard,
// once; stop ends it.
TEST_F(SoundRequestTest, APlayWhileBusyIsIgnored) {
  TInt sound = 0;
  const std::string other = MakeWav(100);
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    sound = request(0x230001);
    TPtr8 data(reinterpret_cast<TUint8*>(const_cast<char*>(iWav.data())), TInt(iWav.size()), TInt(iWav.size()));
    TPtr8 busy(reinterpret_cast<TUint8*>(const_cast<char*>(other.data())), TInt(other.size()), TInt(other.size()));
    KIV_ErrorStruct error{};
    EXPECT_EQ(request(0x230003, sound, At(data), 0, At(error)), 0);
    EXPECT_EQ(request(0x230003, sound, At(busy), 2, At(error)), 0);
    EXPECT_EQ(error.error_code, 0);
  });
  PlayOut(iSamples.size());
  for (TInt i = 0; i < 20; ++i) RunReady();
  EXPECT_EQ(TAudioPlayerTestHook::Samples(), std::vector<TInt16>(iSamples.begin(), iSamples.end()));
  EXPECT_EQ(Send(0x230004, sound), 0);
  EXPECT_EQ(AddressOf<CSoundPeer>(sound)->IsBusy(), 0);
  EXPECT_EQ(Send(0x230005, sound), 0);
}

// The copy cannot be made: the record says no memory and the peer stays
// idle, ready for the next play.
TEST_F(SoundRequestTest, ACopyWithoutMemoryLeavesTheErrorInTheRecord) {
  CServerStep failNext([] { __UHEAP_FAILNEXT(1); });
  TInt sound = 0;
  Client([&](TTestSession& aSession) {
    TClient request{aSession};
    sound = request(0x230001);
    ASSERT_NE(sound, 0);
    KIV_ErrorStruct error{};
    TPtr8 data(reinterpret_cast<TUint8*>(const_cast<char*>(iWav.data())), TInt(iWav.size()), TInt(iWav.size()));
    failNext.Take();  // the server's next allocation
    EXPECT_EQ(request(0x230003, sound, At(data), 0, At(error)), 0);
    EXPECT_EQ(error.error_code, -4);
    EXPECT_EQ(AddressOf<CSoundPeer>(sound)->IsBusy(), 0);
    EXPECT_EQ(request(0x230005, sound), 0);
  });
}

// ---- file dialogs and message boxes (without running the dialog)

TEST_F(ResourceRequestTest, FileDialogRowsAnswerWithoutRunningTheDialog) {
  WithDisplay([&](TClient& aRequest, TInt aDisplay) {
    const TInt frame = aRequest(0x40001, aDisplay);
    const TInt dialog = aRequest(0x210001, frame, 0x2000);
    ASSERT_NE(dialog, 0);
    const TRect bounds(10, 20, 110, 220);
    const TPtrC16 path = Text(u"C:\\data\\");
    const TPtrC16 name = Text(u"a.txt");
    const TPtrC16 title = Text(u"Save");
    EXPECT_EQ(aRequest(0x210003, dialog, At(bounds)), 0);
    EXPECT_EQ(aRequest(0x210004, dialog, At(path)), 0);
    EXPECT_EQ(aRequest(0x210005, dialog, At(name)), 0);
    EXPECT_EQ(aRequest(0x210006, dialog, At(title)), 0);
    EXPECT_EQ(aRequest(0x210004, dialog, 0), 0) << "no text is the empty text";
    EXPECT_EQ(aRequest(0x210007, dialog), 0x2000);
    EXPECT_EQ(aRequest(0x210008, dialog), 0) << "no file chosen yet";
    EXPECT_EQ(aRequest(0x210009, dialog), -1);
    const TPtrC16 message = Text(u"Hello");
    EXPECT_EQ(aRequest(0x90001, frame, 0, At(title), At(message)), 0x1000);
    EXPECT_EQ(aRequest(0x90001, 0, 0, 0, 0), 0x1000);
    aRequest(0xB0002, dialog);
    aRequest(0xB0002, frame);
  });
}

}  // namespace
