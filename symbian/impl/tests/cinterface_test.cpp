// The C interface: per-thread sessions (one per thread, released by the
// device's dispose, connected again afterwards, a failed connection not
// kept), the request of every function against a recording server whose
// fixture is the table of request codes with the kinds of their argument
// slots, handles of 0 refused, the functions that answer without a
// request, the event loop on a display's queue, and the conversions.
#include <colorpeer.h>
#include <display.h>
#include <eventrunnable.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <serverfixture.h>
#include <txtetext.h>
#include <typeconverter.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

typedef std::array<TInt, 5> TRequest;  // code, i0 to i3

// Records every request and answers each with KAnswer.
class TRecordingServer : public TavoServer {
public:
  static constexpr TInt KAnswer = 0x1234;
  TRecordingServer() : TavoServer(nullptr, nullptr) {}
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    std::lock_guard lock(iLock);
    iRequests.push_back({aCode, a0, a1, a2, a3});
    return KAnswer;
  }
  std::vector<TRequest> Requests() {
    std::lock_guard lock(iLock);
    return iRequests;
  }

  std::mutex iLock;
  std::vector<TRequest> iRequests;
};

class CInterfaceTest : public ServerThreadTest {
protected:
  void StartServer() {
    iServer = new TRecordingServer;
    ASSERT_EQ(StartUnderServerName(*iServer), KErrNone);
  }
  void TearDown() override {
    delete iServer;
    ServerThreadTest::TearDown();
  }
  TRecordingServer* iServer = nullptr;
};

TEST_F(CInterfaceTest, OneSessionPerThreadReleasedByDisposeAndMadeAgain) {
  StartServer();
  RunClient([&] {
    TavoClientSession* first = GetClientSession();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetClientSession(), first);
    TavoClientSession* other = nullptr;
    std::thread([&] {
      other = GetClientSession();
      EXPECT_EQ(Widget_GetDisplay(8), TRecordingServer::KAnswer);
      ReleaseClientSession();
    }).join();
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, first);
    KIV_ErrorStruct error = {0, nullptr, 0};
    Device_Dispose(77, &error);
    EXPECT_EQ(Dll::Tls(), nullptr);
    EXPECT_EQ(error.error_code, 0);
    // Released twice: the second finds the slot empty.
    ReleaseClientSession();
    EXPECT_EQ(Widget_GetDisplay(9), TRecordingServer::KAnswer);
    EXPECT_NE(Dll::Tls(), nullptr);
    ReleaseClientSession();
  });
  EXPECT_EQ(iServer->Requests(),
            (std::vector<TRequest>{{0xB0003, 8, 0, 0, 0}, {0x60004, 77, 0, 0, 0}, {0xB0003, 9, 0, 0, 0}}));
}

TEST_F(CInterfaceTest, ASessionThatCannotConnectIsNotKept) {
  std::thread([] {
    EXPECT_EQ(GetClientSession(), nullptr);
    EXPECT_EQ(Dll::Tls(), nullptr);
    EXPECT_EQ(Widget_GetDisplay(8), 0);
  }).join();
  StartServer();
  RunClient([] {
    __UHEAP_FAILNEXT(1);
    EXPECT_EQ(GetClientSession(), nullptr);
    __UHEAP_RESET;
    EXPECT_NE(GetClientSession(), nullptr);
    ReleaseClientSession();
  });
}

// The fixture: every request code the functions send, with the kinds of
// its argument slots: i an int, a an address, t a string, p a point, s a
// size, r a rectangle, and the records the server fills: P a point (11,
// 12), S a size (13 x 14), R a rectangle (10, 20)-(40, 60), V a view of a
// string buffer (filled with "Sans"). Slots beyond the kinds must be 0.
const std::map<TInt, const char*> KSlotKinds = {
    {0xB0001, "ia"},   {0xB0002, "i"},   {0xB0003, "i"},    {0x30001, "ips"},  {0x30002, "ii"},   {0x30003, "ii"},
    {0x30004, "ii"},   {0x30005, "ii"},  {0x30006, "ii"},   {0x30007, "ii"},   {0x30008, "i"},    {0x3000A, "iP"},
    {0x3000B, "iR"},   {0x3000C, "ii"},  {0x3000D, "i"},    {0x3000E, "i"},    {0x3000F, "iir"},  {0x30011, "i"},
    {0x30012, "ii"},   {0x30013, "i"},   {0x30015, "i"},    {0x30016, "ips"},  {0x30017, "ii"},   {0x30018, "ii"},
    {0x30019, "ii"},   {0x3001A, "i"},   {0x3001B, "i"},    {0x20001, "ii"},   {0xA0001, "iR"},   {0xA0003, "i"},
    {0xA0004, "i"},    {0x40001, "ii"},  {0x40002, "ii"},   {0x40003, "ii"},   {0x40004, "i"},    {0x40005, "ii"},
    {0x40006, "ii"},   {0x40007, "ii"},  {0x40008, "it"},   {0x4000A, "i"},    {0x10001, "ii"},   {0x10002, "it"},
    {0x10003, "ii"},   {0x10004, "ii"},  {0x240001, "ii"},  {0x140001, "it"},  {0x140002, "ii"},  {0x140003, "ii"},
    {0x140006, "ii"},  {0x130001, "ii"}, {0x160001, "ii"},  {0x1C0001, "i"},   {0x1E0001, "i"},   {0x50001, ""},
    {0x50003, "i"},    {0x50004, "ii"},  {0x50005, "ia"},   {0x5000B, "iii"},  {0x5000C, "i"},    {0x5000D, "t"},
    {0x5000E, "iiii"}, {0x5000F, "iii"}, {0x50010, "ip"},   {0x60001, "i"},    {0x60002, "i"},    {0x60003, "ii"},
    {0x60004, "i"},    {0x60005, "i"},   {0x60007, "iti"},  {0x60008, "a"},    {0x60009, "i"},    {0x6000B, "iir"},
    {0x200001, ""},    {0x200002, "t"},  {0x200003, "a"},   {0x80001, "itii"}, {0x80002, "i"},    {0x80003, "i"},
    {0x80004, "i"},    {0x80005, "i"},   {0x80006, "i"},    {0x80007, "i"},    {0x80008, "itiS"}, {0x80009, "ii"},
    {0x8000A, "i"},    {0x8000B, "iV"},  {0x8000C, "iiii"}, {0x8000D, "it"},   {0x70001, "iiii"}, {0x70002, "i"},
    {0x120001, "i"},   {0x120002, "ii"},
};

// Objects whose addresses the requests carry and the server answers (only
// a real address converts to a 32-bit handle and back); the log and the
// expected results name them.
TUint8 targetObject, lookupObject, listObject;
const TUint8 answerObject = 0;
CallbackLookup* const KLookup = reinterpret_cast<CallbackLookup*>(&lookupObject);
CallbackTarget* const KTarget = reinterpret_cast<CallbackTarget*>(&targetObject);
CDesC16Array* const KList = reinterpret_cast<CDesC16Array*>(&listObject);

// The records the display keeps, whose addresses the device requests answer.
const TPoint KDpi(96, 97);
const TRect KScreen(0, 0, 240, 320);

std::string Hex(TInt aValue) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", aValue);
  return text;
}

std::string Utf8(const TDesC16& aText) {
  std::string text;
  for (TInt i = 0; i < aText.Length(); ++i) {
    text += char(aText[i]);
  }
  return text;
}

// Writes each request as its code and slots, as the fixture reads them,
// fills the out-records and answers: the device's records, a depth, a
// clipboard text, else KAnswer.
class TScriptedServer : public TavoServer {
public:
  static inline const TInt KAnswer = AddressValue(&answerObject);
  TScriptedServer() : TavoServer(nullptr, nullptr) {}
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    const TInt slots[4] = {a0, a1, a2, a3};
    std::string entry = Hex(aCode);
    const auto kinds = KSlotKinds.find(aCode);
    const std::string kind = kinds == KSlotKinds.end() ? "????" : kinds->second;
    for (size_t i = 0; i < 4; ++i) {
      entry += " " + Slot(i < kind.size() ? kind[i] : '0', slots[i]);
    }
    while (entry.size() > 2 && entry.compare(entry.size() - 2, 2, " 0") == 0) {
      entry.resize(entry.size() - 2);
    }
    std::lock_guard lock(iLock);
    iLog += (iLog.empty() ? "" : "; ") + entry;
    switch (aCode) {
      case 0x60001:
        return AddressValue(&KDpi);
      case 0x60009:
        return AddressValue(&KScreen);
      case 0x60005:
        return iDepth;
      case 0x200001: {
        if (!iClipboard) {
          return 0;
        }
        CPlainText* text = CPlainText::NewL();
        text->InsertL(0, TPtrC16(iClipboard));
        return AddressValue(text);
      }
      case 0x200003:
        delete AddressOf<CPlainText>(a0);
        return 0;
    }
    return KAnswer;
  }
  std::string Log() {
    std::lock_guard lock(iLock);
    return iLog;
  }

  TInt iDepth = 16;
  const char16_t* iClipboard = u"clip";
  KIV_ErrorStruct* iError = nullptr;

private:
  std::string Slot(char aKind, TInt aValue) {
    if (aValue != 0 && iError && aValue == AddressValue(iError)) {
      return "err";
    }
    switch (aKind) {
      case 'i':
        return std::to_string(aValue);
      case 'a':
        return aValue == AddressValue(KTarget)   ? "target"
               : aValue == AddressValue(KLookup) ? "lookup"
               : aValue == AddressValue(KList)   ? "list"
                                                 : Hex(aValue);
      case 't':
        return "'" + Utf8(*AddressOf<TDesC16>(aValue)) + "'";
      case 'p': {
        const TPoint& point = *AddressOf<TPoint>(aValue);
        return "(" + std::to_string(point.iX) + "," + std::to_string(point.iY) + ")";
      }
      case 's': {
        const TSize& size = *AddressOf<TSize>(aValue);
        return "[" + std::to_string(size.iWidth) + "x" + std::to_string(size.iHeight) + "]";
      }
      case 'r': {
        const TRect& rect = *AddressOf<TRect>(aValue);
        return "{" + std::to_string(rect.iTl.iX) + "," + std::to_string(rect.iTl.iY) + "," +
               std::to_string(rect.iBr.iX) + "," + std::to_string(rect.iBr.iY) + "}";
      }
      case 'P':
        *AddressOf<TPoint>(aValue) = TPoint(11, 12);
        return "P";
      case 'S':
        *AddressOf<TSize>(aValue) = TSize(13, 14);
        return "S";
      case 'R':
        *AddressOf<TRect>(aValue) = TRect(10, 20, 40, 60);
        return "R";
      case 'V': {
        TPtr16& view = *AddressOf<TPtr16>(aValue);
        view.Copy(TPtrC16(u"Sans"));
        return "V" + std::to_string(view.MaxLength());
      }
      case '0':
        return aValue ? "!" + std::to_string(aValue) : "0";
    }
    return "?";
  }

  std::mutex iLock;
  std::string iLog;
};

class CFunctionTest : public ServerThreadTest {
protected:
  void TearDown() override {
    delete iServer;
    ServerThreadTest::TearDown();
  }
  // Runs aCall in a client thread against a new scripted server; answers
  // what it returned.
  std::string Run(const std::function<std::string(KIV_ErrorStruct*)>& aCall) {
    iServer = new TScriptedServer;
    iServer->iDepth = iDepth;
    iServer->iError = &iError;
    EXPECT_EQ(StartUnderServerName(*iServer), KErrNone);
    std::string result;
    RunClient([&] {
      result = aCall(&iError);
      ReleaseClientSession();
    });
    // No function of these families hands its error record on, and the
    // record stays clear.
    EXPECT_EQ(iError.error_code, 0);
    return result;
  }

  TScriptedServer* iServer = nullptr;
  TInt iDepth = 16;
  KIV_ErrorStruct iError = {0, nullptr, 0};
};

// One function: called with the handle (7, or 0 to see it refused), its
// result and out-values as text, and the requests it sends.
struct TFunctionCase {
  const char* name;
  std::string (*call)(int aHandle, KIV_ErrorStruct* aError);
  const char* result;
  const char* requests;
  bool noHandle = false;  // sends its request whatever the handle
};

std::string Int(int aValue) { return std::to_string(aValue); }
std::string Ints(std::initializer_list<int> aValues) {
  std::string text;
  for (const int value : aValues) {
    text += (text.empty() ? "" : " ") + std::to_string(value);
  }
  return text;
}

TPtrC16 KText(u"abc");

#define V(aCall) [](int h, KIV_ErrorStruct* e) -> std::string { return (void)h, (void)e, aCall, ""; }
#define I(aCall) [](int h, KIV_ErrorStruct* e) -> std::string { return (void)h, (void)e, Int(aCall); }
#define OUT2(aCall)                              \
  [](int h, KIV_ErrorStruct* e) -> std::string { \
    int o[2] = {-1, -1};                         \
    aCall;                                       \
    return (void)h, (void)e, Ints({o[0], o[1]}); \
  }
#define OUT4(aCall)                                          \
  [](int h, KIV_ErrorStruct* e) -> std::string {             \
    int o[4] = {-1, -1, -1, -1};                             \
    aCall;                                                   \
    return (void)h, (void)e, Ints({o[0], o[1], o[2], o[3]}); \
  }

const TFunctionCase KFunctionCases[] = {
    {"Widget_SetCallbackTarget", I(AddressValue(Widget_SetCallbackTarget(h, KTarget))), "answer", "b0001 7 target"},
    {"Widget_Dispose", V(Widget_Dispose(h, e)), "", "b0002 7"},
    {"Widget_GetDisplay", I(Widget_GetDisplay(h)), "answer", "b0003 7"},
    {"Control_SetBounds", V(Control_SetBounds(h, 1, 2, 3, 4, e)), "", "30001 7 (1,2) [3x4]"},
    {"Control_SetEnabled", V(Control_SetEnabled(h, 1, e)), "", "30002 7 1"},
    {"Control_SetForeground", V(Control_SetForeground(h, 5, e)), "", "30003 7 5"},
    {"Control_SetBackground", V(Control_SetBackground(h, 5, e)), "", "30004 7 5"},
    {"Control_SetFont", V(Control_SetFont(h, 5, e)), "", "30005 7 5"},
    {"Control_SetVisible", V(Control_SetVisible(h, 0, e)), "", "30006 7"},
    {"Control_SetCursor", V(Control_SetCursor(h, 5, e)), "", "30007 7 5"},
    {"Control_ForceFocus", I(Control_ForceFocus(h, e)), "answer", "30008 7"},
    {"Control_GetMinimumSize", OUT2(Control_GetMinimumSize(h, &o[0], &o[1], e)), "11 12", "3000a 7 P"},
    {"Control_GetBounds", OUT4(Control_GetBounds(h, &o[0], &o[1], &o[2], &o[3], e)), "10 20 30 40", "3000b 7 R"},
    {"Control_MoveAbove", V(Control_MoveAbove(h, 5, e)), "", "3000c 7 5"},
    {"Control_NewGraphics", I(Control_NewGraphics(h, e)), "answer", "3000d 7"},
    {"Control_GetBackgroundRGB", I(Control_GetBackgroundRGB(h, e)), "answer", "3000e 7"},
    {"Control_CopyArea", V(Control_CopyArea(h, 5, 1, 2, 3, 4, e)), "", "3000f 7 5 {1,2,4,6}"},
    {"Control_CopyAreaWraps", V(Control_CopyArea(h, 5, 0x7FFFFFFF, 2, 1, 4, e)), "",
     "3000f 7 5 {2147483647,2,-2147483648,6}"},
    {"Control_GetBorderWidth", I(Control_GetBorderWidth(h, e)), "answer", "30011 7"},
    {"Control_SetRedraw", V(Control_SetRedraw(h, 1, e)), "", "30012 7 1"},
    {"Control_GetForegroundRGB", I(Control_GetForegroundRGB(h, e)), "answer", "30013 7"},
    {"Control_Redraw", V(Control_Redraw(h, e)), "", "30015 7"},
    {"Control_RedrawRegion", V(Control_RedrawRegion(h, 1, 2, 3, 4, e)), "", "30016 7 (1,2) [3x4]"},
    {"Control_SetPointerCapture", V(Control_SetPointerCapture(h, 1, e)), "", "30017 7 1"},
    {"Control_Update", V(Control_Update(h, 1, e)), "", "30018 7 1"},
    {"Control_MoveBelow", V(Control_MoveBelow(h, 5, e)), "", "30019 7 5"},
    {"Control_GetDefaultFont", I(Control_GetDefaultFont(h, e)), "answer", "3001a 7"},
    {"Control_InheritsBackground", I(Control_InheritsBackground(h, e)), "answer", "3001b 7"},
    {"Control_IsReparentable", I(Control_IsReparentable(h, e)), "0", "", true},
    {"Control_SetParent", I(Control_SetParent(h, 5, e)), "0", "", true},
    {"Composite_New", I(Composite_New(h, 0x800, e)), "answer", "20001 7 2048"},
    {"Scrollable_GetInsets", OUT4(Scrollable_GetInsets(h, &o[0], &o[1], &o[2], &o[3], e)), "10 20 40 60",
     "a0001 7 R"},
    {"Scrollable_GetHorizontalBar", I(Scrollable_GetHorizontalBar(h, e)), "answer", "a0003 7"},
    {"Scrollable_GetVerticalBar", I(Scrollable_GetVerticalBar(h, e)), "answer", "a0004 7"},
    {"Scrollable_SetAdjustableEnabled", V(Scrollable_SetAdjustableEnabled(3, h, 1, e)), "", "30002 7 1"},
    {"Scrollable_SetAdjustableVisibleWithoutScrollable", V(Scrollable_SetAdjustableVisible(0, h, 0, e)), "",
     "30006 7"},
    {"Scrollable_GetAdjustableBounds",
     OUT4(Scrollable_GetAdjustableBounds(3, h, &o[0], &o[1], &o[2], &o[3], e)), "10 20 30 40", "3000b 7 R"},
    {"Shell_New", I(Shell_New(h, 0x40, e)), "answer", "40001 7 64"},
    {"Shell_NewChild", I(Shell_NewChild(h, 0x40, e)), "answer", "40002 7 64"},
    {"Shell_SetMenuBar", V(Shell_SetMenuBar(h, 5, e)), "", "40003 7 5"},
    {"Shell_GetMinimized", I(Shell_GetMinimized(h, e)), "answer", "40004 7"},
    {"Shell_SetMinimized", V(Shell_SetMinimized(h, 1, e)), "", "40005 7 1"},
    {"Shell_SetMaximized", V(Shell_SetMaximized(h, 1, e)), "", "40006 7 1"},
    {"Shell_SetImage", V(Shell_SetImage(h, 5, e)), "", "40007 7 5"},
    {"Shell_SetText", V(Shell_SetText(h, &KText, e)), "", "40008 7 'abc'"},
    {"Shell_GetMaximized", I(Shell_GetMaximized(h, e)), "answer", "4000a 7"},
    {"Shell_Close", V(Shell_Close(h, e)), "", "", true},
    {"Shell_SetResizable", V(Shell_SetResizable(h, 1, e)), "", "", true},
    {"Shell_SetDefaultButton", V(Shell_SetDefaultButton(h, 5, e)), "", "", true},
    {"Label_New", I(Label_New(h, 0x100, e)), "answer", "10001 7 256"},
    {"Label_SetText", V(Label_SetText(h, &KText, e)), "", "10002 7 'abc'"},
    {"Label_SetAlignment", V(Label_SetAlignment(h, 2, e)), "", "10003 7 2"},
    {"Label_SetImage", V(Label_SetImage(h, 5, e)), "", "10004 7 5"},
    {"Label_GetMinimumSize", OUT2(Label_GetMinimumSize(h, 99, &o[0], &o[1], e)), "11 12", "3000a 7 P"},
    {"Separator_New", I(Separator_New(h, 8, e)), "answer", "240001 7 8"},
    {"Button_SetLabel", V(Button_SetLabel(h, &KText, e)), "", "140001 7 'abc'"},
    {"Button_SetSelection", V(Button_SetSelection(h, 1, e)), "", "140002 7 1"},
    {"Button_SetAlignment", V(Button_SetAlignment(h, 2, e)), "", "140003 7 2"},
    {"Button_SetImage", V(Button_SetImage(h, 5, e)), "", "140006 7 5"},
    {"PushButton_New", I(PushButton_New(h, 3, e)), "answer", "130001 7 3"},
    {"ToggleButton_New", I(ToggleButton_New(h, 3, e)), "answer", "160001 7 3"},
    {"Checkbox_NewSendsNoStyle", I(Checkbox_New(h, 3, e)), "answer", "1c0001 7"},
    {"RadioButton_NewSendsNoStyle", I(RadioButton_New(h, 3, e)), "answer", "1e0001 7"},
    {"Display_New", I(Display_New(e)), "answer", "50001", true},
    {"Display_SetCallbacks", V(Display_SetCallbacks(h, KLookup)), "", "50005 7 lookup"},
    {"Display_Beep", V(Display_Beep(h, e)), "", "50003 7"},
    {"Display_GetSystemColor", I(Display_GetSystemColor(h, 25, e)), "answer", "50004 7 25"},
    {"Display_StartTimer", V(Display_StartTimer(h, 100, 3, e)), "", "5000b 7 100 3"},
    {"Display_GetDoubleClickTime", I(Display_GetDoubleClickTime(h, e)), "answer", "5000c 7"},
    {"Display_SetAppName", V(Display_SetAppName(&KText, e)), "", "5000d 'abc'", true},
    {"Display_PostKeyEvent", I(Display_PostKeyEvent(h, 1, 1005, u'\xe9', e)), "answer", "5000e 7 1 1005 233"},
    {"Display_PostPointerEvent", I(Display_PostPointerEvent(h, 1, 8, e)), "answer", "5000f 7 1 8"},
    {"Display_PostPointerMoveEvent", I(Display_PostPointerMoveEvent(h, 30, 40, e)), "answer", "50010 7 (30,40)"},
    {"Display_SetFullScreenShell", V(Display_SetFullScreenShell(h, 5, e)), "", "", true},
    {"Display_ClearFocus", V(Display_ClearFocus(h, e)), "", "", true},
    {"Device_GetDPI", OUT2(Device_GetDPI(h, &o[0], &o[1], e)), "96 97", "60001 7"},
    {"Device_GetSystemFont", I(Device_GetSystemFont(h, e)), "answer", "60002 7"},
    {"Device_GetTypefaces",
     [](int h, KIV_ErrorStruct* e) {
       int flag = -1;
       return Ints({AddressValue(Device_GetTypefaces(h, 1, &flag, e)), flag});
     },
     "answer 1", "60003 7 1"},
    {"Device_GetDepth", I(Device_GetDepth(h, e)), "16", "60005 7"},
    {"Device_GetTypefaceVariants",
     [](int h, KIV_ErrorStruct* e) {
       int flag = -1;
       return Ints({AddressValue(Device_GetTypefaceVariants(h, &KText, 1, &flag, e)), flag});
     },
     "answer 1", "60007 7 'abc' 1"},
    {"Device_GetBounds", OUT4(Device_GetBounds(h, &o[0], &o[1], &o[2], &o[3], e)), "0 0 240 320", "60009 7"},
    {"Device_CopyArea", V(Device_CopyArea(h, 5, 1, 2, 3, 4, e)), "", "6000b 7 5 {1,2,4,6}"},
    {"Device_IsDirect", I(Device_IsDirect(h, e)), "1", "60005 7"},
    {"Device_GetDirectPaletteMasks", OUT4(Device_GetDirectPaletteMasks(h, &o[0], &o[1], &o[2], &o[3], e)),
     "63488 2016 31 0", "", true},
    {"Device_GetIndexedPalette",
     [](int h, KIV_ErrorStruct* e) -> std::string {
       TUint8 red[2] = {1, 2};
       Device_GetIndexedPalette(h, red, red, red, e);
       return Ints({red[0], red[1]});
     },
     "1 2", "", true},
    {"Device_NewGraphics", I(Device_NewGraphics(h, e)), "0", "", true},
    {"Device_GetAvailableAcceleratedMemory", I(Device_GetAvailableAcceleratedMemory(h, e)), "0", "", true},
    {"Clipboard_SetText", V(Clipboard_SetText(&KText, e)), "", "200002 'abc'", true},
    {"Font_New", I(Font_New(h, &KText, 12, 1, e)), "answer", "80001 7 'abc' 12 1"},
    {"Font_Dispose", V(Font_Dispose(h, e)), "", "80002 7"},
    {"Font_GetAscent", I(Font_GetAscent(h, e)), "answer", "80003 7"},
    {"Font_GetDescent", I(Font_GetDescent(h, e)), "answer", "80004 7"},
    {"Font_GetAverageCharWidth", I(Font_GetAverageCharWidth(h, e)), "answer", "80005 7"},
    {"Font_GetLeading", I(Font_GetLeading(h, e)), "answer", "80006 7"},
    {"Font_GetSizeInPoints", I(Font_GetSizeInPoints(h, e)), "answer", "80007 7"},
    {"Font_StringExtent", OUT2(Font_StringExtent(h, &KText, 2, &o[0], &o[1], e)), "13 14", "80008 7 'abc' 2 S"},
    {"Font_GetAdvanceWidth", I(Font_GetAdvanceWidth(h, u'W', e)), "answer", "80009 7 87"},
    {"Font_GetStyle", I(Font_GetStyle(h, e)), "answer", "8000a 7"},
    {"Font_GetName",
     [](int h, KIV_ErrorStruct* e) -> std::string {
       int flag = -1;
       TDesC16* name = Font_GetName(h, &flag, e);
       const std::string text = name ? Utf8(*name) + " " + Int(flag) : "0 " + Int(flag);
       if (name) {
         freeNativeString(name);
       }
       return text;
     },
     "Sans 1", "8000b 7 V24"},
    {"Font_NewLogical", I(Font_NewLogical(h, 2, 12, 1, e)), "answer", "8000c 7 2 12 1"},
    {"Font_StringAdvance", I(Font_StringAdvance(h, &KText, e)), "answer", "8000d 7 'abc'"},
    {"Color_New", I(Color_New(h, 10, 20, 30, e)), "answer", "70001 7 10 20 30"},
    {"Color_Dispose", V(Color_Dispose(h, e)), "", "70002 7"},
    {"Cursor_Dispose", V(Cursor_Dispose(h, e)), "", "120001 7"},
    {"Cursor_New", I(Cursor_New(h, 3, e)), "answer", "120002 7 3"},
    {"Platform_GetCapability", I(Platform_GetCapability(4, e)), "2622", "", true},
    {"Clipboard_GetText",
     [](int, KIV_ErrorStruct* e) -> std::string {
       int flag = -1;
       TDesC16* text = Clipboard_GetText(&flag, e);
       const std::string result = text ? Utf8(*text) + " " + Int(flag) : "null";
       freeNativeString(text);
       return result;
     },
     "clip 1", "200001; 200003 *", true},
};

#undef V
#undef I
#undef OUT2
#undef OUT4

class FunctionTest : public CFunctionTest, public ::testing::WithParamInterface<TFunctionCase> {};

// The clipboard text's address varies: it shows as *.
// An expected result with the server's answer, named "answer", as a number.
std::string Answered(std::string aResult) {
  const std::string name = "answer";
  for (size_t at; (at = aResult.find(name)) != std::string::npos;) {
    aResult.replace(at, name.size(), std::to_string(TScriptedServer::KAnswer));
  }
  return aResult;
}

std::string WithoutAddresses(std::string aLog) {
  const std::string freeText = "200003 ";
  const size_t at = aLog.find(freeText);
  return at == std::string::npos ? aLog : aLog.substr(0, at + freeText.size()) + "*";
}

TEST_P(FunctionTest, SendsItsRequestWithItsSlotsAndAnswers) {
  const TFunctionCase& c = GetParam();
  EXPECT_EQ(Run([&](KIV_ErrorStruct* aError) { return c.call(7, aError); }), Answered(c.result));
  EXPECT_EQ(WithoutAddresses(iServer->Log()), c.requests);
}

TEST_P(FunctionTest, AHandleOf0IsRefusedBeforeAnyRequest) {
  const TFunctionCase& c = GetParam();
  const std::string result = Run([&](KIV_ErrorStruct* aError) { return c.call(0, aError); });
  if (c.noHandle) {
    EXPECT_EQ(WithoutAddresses(iServer->Log()), c.requests);
  } else {
    EXPECT_EQ(iServer->Log(), "");
    // Results are 0 and out-values left as they were.
    EXPECT_EQ(result.find_first_not_of("0 -1 "), std::string::npos) << result;
  }
}

INSTANTIATE_TEST_SUITE_P(Functions, FunctionTest, ::testing::ValuesIn(KFunctionCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(CFunctionTest, FreeNativeStringArraySendsTheListAndNothingForNone) {
  EXPECT_EQ(Run([](KIV_ErrorStruct*) {
              freeNativeStringArray(KList);
              freeNativeStringArray(nullptr);
              return std::string();
            }),
            "");
  EXPECT_EQ(iServer->Log(), "60008 list");
}

struct TDepthCase {
  TInt depth;
  int direct;
};

class DirectTest : public CFunctionTest, public ::testing::WithParamInterface<TDepthCase> {};

TEST_P(DirectTest, IsDirectAboveEightBitsPerPixel) {
  iDepth = GetParam().depth;
  EXPECT_EQ(Run([](KIV_ErrorStruct* aError) { return Int(Device_IsDirect(7, aError)); }), Int(GetParam().direct));
}

INSTANTIATE_TEST_SUITE_P(Depths, DirectTest,
                         ::testing::Values(TDepthCase{1, 0}, TDepthCase{2, 0}, TDepthCase{4, 0}, TDepthCase{8, 0},
                                           TDepthCase{12, 1}, TDepthCase{16, 1}, TDepthCase{24, 1}),
                         [](const auto& aInfo) { return "Depth" + std::to_string(aInfo.param.depth); });

TEST_F(CFunctionTest, ClipboardTextFreedInTheServerOnEveryPath) {
  // An empty clipboard is an empty buffer.
  EXPECT_EQ(Run([](KIV_ErrorStruct* aError) {
              int flag = -1;
              TDesC16* text = Clipboard_GetText(&flag, aError);
              const std::string result = Int(getNativeStringLength(text)) + " " + Int(flag);
              freeNativeString(text);
              __UHEAP_FAILNEXT(1);
              TDesC16* none = Clipboard_GetText(&flag, aError);
              __UHEAP_RESET;
              return result + ", " + (none ? "text" : "null") + " " + Int(flag);
            }),
            "4 1, null 0");
  const std::string log = iServer->Log();
  size_t frees = 0;
  for (size_t at = log.find("200003"); at != std::string::npos; at = log.find("200003", at + 1)) {
    ++frees;
  }
  EXPECT_EQ(frees, 2u) << log;
}

TEST_F(CFunctionTest, NoClipboardObjectNoSecondRequest) {
  EXPECT_EQ(Run([this](KIV_ErrorStruct* aError) {
              iServer->iClipboard = nullptr;
              int flag = -1;
              const int text = AddressValue(Clipboard_GetText(&flag, aError));
              return Int(text) + " " + Int(flag);
            }),
            "0 0");
  EXPECT_EQ(iServer->Log(), "200001");
}

TEST_F(CFunctionTest, FontNameWithoutMemorySendsNothing) {
  EXPECT_EQ(Run([](KIV_ErrorStruct* aError) {
              int flag = -1;
              __UHEAP_FAILNEXT(1);
              const int name = AddressValue(Font_GetName(7, &flag, aError));
              __UHEAP_RESET;
              return Int(name) + " " + Int(flag);
            }),
            "0 0");
  EXPECT_EQ(iServer->Log(), "");
}

TEST(CInterface, PlatformAnswersWithoutARequest) {
  KIV_ErrorStruct error = {0, nullptr, 0};
  EXPECT_EQ(Platform_GetCapability(4, &error), 2622);
  for (const int capability : {0, 3, 5, -4}) {
    EXPECT_EQ(Platform_GetCapability(capability, &error), 0);
  }
  int flag = -1;
  TDesC16* name = Platform_GetName(&flag, &error);
  EXPECT_TRUE(*name == TPtrC16(u"Uikon"));
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(Dll::Tls(), nullptr);
}

TEST(CInterface, ColourComponentsAreReadWithoutARequest) {
  CColorPeer colour(TRgb(10, 20, 30));
  const int handle = AddressValue(&colour);
  KIV_ErrorStruct error = {0, nullptr, 0};
  EXPECT_EQ(Color_GetRed(handle, &error), 10);
  EXPECT_EQ(Color_GetGreen(handle, &error), 20);
  EXPECT_EQ(Color_GetBlue(handle, &error), 30);
  EXPECT_EQ(Color_GetRed(0, &error), 0);
  EXPECT_EQ(Dll::Tls(), nullptr);
}

// The event loop on a display's queue, from Java threads.
class TCountingEvent : public EventRunnable {
public:
  explicit TCountingEvent(std::atomic<int>& aRuns) : iRuns(aRuns) {}
  void Run() override { ++iRuns; }
  std::atomic<int>& iRuns;
};

class EventLoopTest : public ServerThreadTest {
protected:
  void SetUp() override {
    ServerThreadTest::SetUp();
    iServer = new TScriptedServer;
    ASSERT_EQ(StartUnderServerName(*iServer), KErrNone);
    iDisplay = new CDisplay(nullptr, nullptr, nullptr);
    TRAPD(error, iDisplay->ConstructL());
    ASSERT_EQ(error, KErrNone);
    iHandle = AddressValue(iDisplay);
  }
  void TearDown() override {
    delete iDisplay;
    delete iServer;
    ServerThreadTest::TearDown();
  }
  void Post() {
    TCountingEvent* event = new TCountingEvent(iRuns);
    event->setEventPoster(iDisplay->getEventPoster());
    iDisplay->getEventPoster()->PostEvent(event);
  }

  TScriptedServer* iServer = nullptr;
  CDisplay* iDisplay = nullptr;
  int iHandle = 0;
  std::atomic<int> iRuns = 0;
  KIV_ErrorStruct iError = {0, nullptr, 0};
};

TEST_F(EventLoopTest, ReadAndDispatchRunsOneQueuedEventAtATime) {
  RunClient([&] {
    EXPECT_EQ(Display_ReadAndDispatch(iHandle, &iError), 0);
    // The event loop's thread has its session: the event may make requests.
    EXPECT_NE(Dll::Tls(), nullptr);
    Post();
    Post();
    EXPECT_EQ(Display_ReadAndDispatch(iHandle, &iError), 1);
    EXPECT_EQ(iRuns, 1);
    EXPECT_EQ(Display_ReadAndDispatch(iHandle, &iError), 1);
    EXPECT_EQ(Display_ReadAndDispatch(iHandle, &iError), 0);
    EXPECT_EQ(iRuns, 2);
    EXPECT_EQ(Display_ReadAndDispatch(0, &iError), 0);
    ReleaseClientSession();
  });
  EXPECT_EQ(iServer->Log(), "");
}

TEST_F(EventLoopTest, SleepReturnsAtOnceWithAQueuedEventAndOtherwiseOnWake) {
  RunClient([&] {
    Post();
    Display_Sleep(iHandle, &iError);
    EXPECT_EQ(Display_ReadAndDispatch(iHandle, &iError), 1);
    // A wake with nobody asleep is not remembered.
    Display_Wake(iHandle, &iError);
    std::atomic<bool> awake = false;
    std::thread sleeper([&] {
      Display_Sleep(iHandle, &iError);
      awake = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(awake);
    Display_Wake(iHandle, &iError);
    sleeper.join();
    EXPECT_TRUE(awake);
    // An event queued meanwhile wakes the sleeper as well.
    std::thread second([&] { Display_Sleep(iHandle, &iError); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Post();
    second.join();
    EXPECT_EQ(Display_ReadAndDispatch(iHandle, &iError), 1);
    EXPECT_EQ(Display_GetCallbacks(iHandle), nullptr);
    ReleaseClientSession();
  });
}

TEST(CInterface, InsetsAreZeroAndNeedNoRequest) {
  int insets[4] = {7, 7, 7, 7};
  KIV_ErrorStruct error = {0, nullptr, 0};
  Display_GetInsets(1, &insets[0], &insets[1], &insets[2], &insets[3], &error);
  EXPECT_EQ(insets[0] | insets[1] | insets[2] | insets[3], 0);
  EXPECT_EQ(Dll::Tls(), nullptr);
}

TEST(TypeConverter, ViewsCopyNoCharacters) {
  const char16_t text[] = u"abc";
  int flag = 0;
  TDesC16* view = convertToNativeString(text, 3, &flag);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(getNativeStringLength(view), 3);
  EXPECT_EQ(getNativeStringData(view, &flag), text);
  EXPECT_EQ(flag, 0);
  freeNativeStringData(getNativeStringData(view, &flag));
  freeNativeString(view);
  TDesC16* empty = convertToNativeString(text, 0, &flag);
  EXPECT_EQ(getNativeStringLength(empty), 0);
  EXPECT_EQ(flag, 1);
  freeNativeString(empty);
  __UHEAP_FAILNEXT(1);
  EXPECT_EQ(convertToNativeString(text, 3, &flag), nullptr);
  EXPECT_EQ(flag, 0);
  __UHEAP_RESET;
}

TEST(TypeConverter, NullStringsAndLists) {
  int flag = 1;
  EXPECT_EQ(getNativeStringData(nullptr, &flag), nullptr);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(getNativeStringArrayLength(nullptr), 0);
  for (const int index : {0, 5, -1}) {
    flag = 1;
    EXPECT_EQ(getNativeStringArrayElement(nullptr, index, &flag), nullptr);
    EXPECT_EQ(flag, 0);
  }
}

TEST(TypeConverter, ListElementsAreViewsOfTheList) {
  CTrapCleanup* cleanup = CTrapCleanup::New();
  CDesC16ArrayFlat list(2);
  TRAPD(error, list.AppendL(TPtrC16(u"one", 3)); list.AppendL(TPtrC16(u"", 0)));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(getNativeStringArrayLength(&list), 2);
  int flag = 0;
  TDesC16* first = getNativeStringArrayElement(&list, 0, &flag);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(first->Ptr(), list[0].Ptr());
  EXPECT_TRUE(*first == TPtrC16(u"one", 3));
  freeNativeString(first);
  TDesC16* second = getNativeStringArrayElement(&list, 1, &flag);
  EXPECT_EQ(getNativeStringLength(second), 0);
  freeNativeString(second);
  for (const int index : {2, -1}) {
    flag = 1;
    EXPECT_EQ(getNativeStringArrayElement(&list, index, &flag), nullptr);
    EXPECT_EQ(flag, 0);
  }
  delete cleanup;
}

}  // namespace
