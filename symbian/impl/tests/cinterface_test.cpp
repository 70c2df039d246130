// The C interface: per-thread sessions (one per thread, released by the
// device's dispose, connected again afterwards, a failed connection not
// kept), the request of every function against a recording server whose
// fixture is the table of request codes with the kinds of their argument
// slots, handles of 0 refused, the functions that answer without a
// request, the event loop on a display's queue, and the conversions.
#include <colorpeer.h>
#include <display.h>
#include <eventrunnable.h>
#include <heapcells.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <requestrecords.h>
#include <scriptedserver.h>
#include <serverfixture.h>
#include <serversideconnectionprovider.h>
#include <txtetext.h>
#include <typeconverter.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

namespace {

// One recorded request: the request code followed by its four argument slots, in the order
// SendMessageAndWait passes them, so expected logs can be written as plain brace lists and
// compared element by element.
typedef std::array<TInt, 5> TRequest;  // code, i0 to i3

// Records every request and answers each with KAnswer.
class TRecordingServer : public TavoServer {
public:
  // Every request gets this one answer, so a test that sees it knows the value came back through
  // the server, not the 0 that KivRequest returns when the thread has no session.
  static constexpr TInt KAnswer = 0x1234;
  // No handler objects are passed to the base; every request ends in the ServiceDispatchL override
  // below.
  TRecordingServer() : TavoServer(nullptr, nullptr) {}
  // Records the request under the lock before answering, so a snapshot taken by Requests() never
  // sees a half-added entry, even when several client threads, such as the extra thread in the
  // session test, make requests.
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    std::lock_guard lock(iLock);
    iRequests.push_back({aCode, a0, a1, a2, a3});
    return KAnswer;
  }
  // Returns a copy taken under the lock, so the test compares a fixed snapshot while the server
  // may still be running.
  std::vector<TRequest> Requests() {
    std::lock_guard lock(iLock);
    return iRequests;
  }

  std::mutex iLock;
  std::vector<TRequest> iRequests;
};

// The server is started only when a test calls StartServer, so a test can first run client code
// while no server exists and see how the sessions behave then.
class CInterfaceTest : public ServerThreadTest {
protected:
  void StartServer() {
    iServer = new TRecordingServer;
    ASSERT_EQ(StartUnderServerName(*iServer), KErrNone);
  }
  // The server is deleted before the base tears down; when StartServer never ran, iServer is still
  // null and the delete does nothing.
  void TearDown() override {
    delete iServer;
    ServerThreadTest::TearDown();
  }
  TRecordingServer* iServer = nullptr;
};

// One session is made per thread and reused on later calls from that thread. Device_Dispose
// releases the calling thread's session, and the next request connects a new one. Release calls
// send no request of their own, so the server sees exactly three requests.
TEST_F(CInterfaceTest, OneSessionPerThreadReleasedByDisposeAndMadeAgain) {
  StartServer();
  RunClient([&] {
    TavoClientSession* first = GetClientSession();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetClientSession(), first);
    TavoClientSession* other = nullptr;
    // A second thread makes its own session, distinct from the first, sends one request through it
    // and releases it before the join. Its request is therefore recorded before the dispose.
    std::thread([&] {
      other = GetClientSession();
      EXPECT_EQ(Widget_GetDisplay(8), TRecordingServer::KAnswer);
      ReleaseClientSession();
    }).join();
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, first);
    KIV_ErrorStruct error = {0, nullptr, 0};
    // Dispose sends its request with 77 in the first slot and then releases the session: the TLS
    // slot is empty afterwards, and the error record stays clear.
    Device_Dispose(77, &error);
    EXPECT_EQ(Dll::Tls(), nullptr);
    EXPECT_EQ(error.error_code, 0);
    // Released twice: the second finds the slot empty.
    ReleaseClientSession();
    // GetClientSession finds the slot empty and makes and connects a new session, so this request
    // still gets the server's answer and the slot is filled again.
    EXPECT_EQ(Widget_GetDisplay(9), TRecordingServer::KAnswer);
    EXPECT_NE(Dll::Tls(), nullptr);
    ReleaseClientSession();
  });
  // Request codes come from the enumeration; the release calls do not appear in this list.
  EXPECT_EQ(iServer->Requests(),
            (std::vector<TRequest>{
                {EWidget_GetDisplay, 8, 0, 0, 0}, {EDevice_Dispose, 77, 0, 0, 0}, {EWidget_GetDisplay, 9, 0, 0, 0}}));
}

// With no server running, the connection fails. GetClientSession returns null, nothing is stored
// in TLS, and a request function answers 0 without sending anything.
TEST_F(CInterfaceTest, ASessionThatCannotConnectIsNotKept) {
  std::thread([] {
    EXPECT_EQ(GetClientSession(), nullptr);
    EXPECT_EQ(Dll::Tls(), nullptr);
    EXPECT_EQ(Widget_GetDisplay(8), 0);
  }).join();
  StartServer();
  RunClient([] {
    // The next heap allocation fails, so making the session fails. The call after the reset
    // succeeds, which shows the failed attempt was not cached as a null or broken session.
    __UHEAP_FAILNEXT(1);
    EXPECT_EQ(GetClientSession(), nullptr);
    __UHEAP_RESET;
    EXPECT_NE(GetClientSession(), nullptr);
    ReleaseClientSession();
  });
}

// The fixture: every request code the functions send, with the kinds of
// its argument slots.
const std::map<TInt, std::string> KSlotKinds = ReadSlotKinds(KIV_REQUEST_CODES);

// Objects whose addresses the requests carry and the server answers (only
// a real address converts to a 32-bit handle and back); the log and the
// expected results name them.
TUint8 targetObject, lookupObject, listObject;
// These pointers are distinct addresses of the objects above, typed only so that they can be
// passed to the typed parameters; the log prints them by the names in KNames.
CallbackLookup* const KLookup = reinterpret_cast<CallbackLookup*>(&lookupObject);
CallbackTarget* const KTarget = reinterpret_cast<CallbackTarget*>(&targetObject);
CDesC16Array* const KList = reinterpret_cast<CDesC16Array*>(&listObject);
// Arrays passed through, named by the log.
int indicesArray[2], pixelsArray[2], rgbsArray[2];
TUint8 bytesArray[4] = {1, 2, 3, 4}, redArray[2], greenArray[2], blueArray[2], alphaArray[2];
// When an argument slot holds one of these addresses, the scripted server prints its name instead
// of a number, for example "1b000f 7 indices 2" for List_SelectIndices.
const std::map<const void*, std::string> KNames = {
    {indicesArray, "indices"}, {pixelsArray, "pixels"}, {rgbsArray, "rgbs"}, {bytesArray, "bytes"},
    {redArray, "red"},         {greenArray, "green"},   {blueArray, "blue"}, {alphaArray, "alpha"},
    {KTarget, "target"},       {KLookup, "lookup"},     {KList, "list"}};

// Each Run starts a fresh scripted server loaded with the fixture's current answers, points, texts
// and selection. A test therefore sets those members before Run, and the log it reads afterwards
// holds only that Run's requests.
class CFunctionTest : public ServerThreadTest {
protected:
  void TearDown() override {
    delete iServer;
    ServerThreadTest::TearDown();
  }
  // Runs aCall in a client thread against a new scripted server (the one
  // before goes); answers what it returned.
  std::string Run(const std::function<std::string(KIV_ErrorStruct*)>& aCall) {
    // The previous Run's server is deleted first, so two Runs in one test (as in FileDialogTest)
    // each start with an empty log.
    delete iServer;
    iServer = new TScriptedServer(KSlotKinds, KNames);
    // These values are copied into the server when it is made, so changing the fixture's members
    // after Run has no effect on that server. iError alone is shared, through its address.
    iServer->iDepth = iDepth;
    iServer->iError = &iError;
    iServer->iAnswers = iAnswers;
    iServer->iPoints = iPoints;
    iServer->iTexts = iTexts;
    iServer->iSelection = iSelection;
    EXPECT_EQ(StartUnderServerName(*iServer), KErrNone);
    std::string result;
    RunClient([&] {
      // The call gets the fixture's own error record, and the check below reads that record after
      // the client thread ends.
      result = aCall(&iError);
      // The session is released on the client thread that made it, before RunClient returns.
      ReleaseClientSession();
    });
    // The server fills no error record: the record stays clear.
    EXPECT_EQ(iError.error_code, 0);
    // The text built by the call, compared by the caller with the expected result.
    return result;
  }

  // Owned by the fixture: TearDown and the next Run delete it.
  TScriptedServer* iServer = nullptr;
  // The screen depth the server reports; 16 is why Device_GetDepth reads "16" in the function
  // table. DirectTest changes it.
  TInt iDepth = 16;
  // What the server is to answer and fill (TScriptedServer).
  std::map<TInt, TInt> iAnswers;
  std::map<TInt, TPoint> iPoints;
  std::map<TInt, std::u16string> iTexts;
  // The indices the list writes by default; the ListSelection read expects exactly 4 and 9.
  std::vector<int> iSelection = {4, 9};
  KIV_ErrorStruct iError = {0, nullptr, 0};
};

// One function: called with the handle (7, or 0 to see it refused), its
// result and out-values as text, and the requests it sends.
struct TFunctionCase {
  // Test name suffix and label for the case.
  const char* name;
  // Calls the function with the given handle and error record and prints its result and
  // out-values.
  std::string (*call)(int aHandle, KIV_ErrorStruct* aError);
  // Expected text; each "answer" in it is replaced by the server's answer before comparing.
  const char* result;
  // Expected request log: each request as its hex code and its printed slots, with requests
  // separated by "; ".
  const char* requests;
  // Set for functions that send no request at all, or whose request does not carry h. With a
  // handle of 0 their log is the same as with 7.
  bool noHandle = false;  // sends its request whatever the handle
};

// A number as decimal text.
std::string Int(int aValue) { return std::to_string(aValue); }
// Joins the values with single spaces, for example {11, 12} gives "11 12"; no values give "".
std::string Ints(std::initializer_list<int> aValues) {
  std::string text;
  for (const int value : aValues) {
    text += (text.empty() ? "" : " ") + std::to_string(value);
  }
  return text;
}

// Printed as 'abc' and 'de' in the logs.
TPtrC16 KText(u"abc");
TPtrC16 KOther(u"de");
// Seven ints, an odd count: as polygon points they make three pairs and the seventh int is
// dropped; the polyline case passes a length of 4 and so gets two points.
int KPairs[] = {1, 2, 3, 4, 5, 6, 7};

// Runs the call for its effect and gives "". The (void) casts only use h and e in the comma
// expression.
#define V(aCall) [](int h, KIV_ErrorStruct* e) -> std::string { return (void)h, (void)e, aCall, ""; }
// Gives the call's int result as decimal text.
#define I(aCall) [](int h, KIV_ErrorStruct* e) -> std::string { return (void)h, (void)e, Int(aCall); }
// The two out-values start at -1, so when a function writes nothing, the text shows "-1 -1". The
// handle-0 test accepts that.
#define OUT2(aCall)                              \
  [](int h, KIV_ErrorStruct* e) -> std::string { \
    int o[2] = {-1, -1};                         \
    aCall;                                       \
    return (void)h, (void)e, Ints({o[0], o[1]}); \
  }
// Same as OUT2 for four out-values, all starting at -1.
#define OUT4(aCall)                                          \
  [](int h, KIV_ErrorStruct* e) -> std::string {             \
    int o[4] = {-1, -1, -1, -1};                             \
    aCall;                                                   \
    return (void)h, (void)e, Ints({o[0], o[1], o[2], o[3]}); \
  }

// Rectangles are printed as {left,top,right,bottom} from RectOf. For example, Control_CopyArea(h,
// 5, 1, 2, 3, 4) sends {1,2,1+3,2+4} = {1,2,4,6}. Sums are held at the int range: 0x7FFFFFFF+1
// stays 2147483647, and KMinTInt-1 stays -2147483648. Negative extents invert: (10,10,-4,-5) gives
// {10,10,6,5}. Other forms the log shows are (x,y) for points and [WxH] for sizes.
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
    {"Control_CopyAreaSaturates", V(Control_CopyArea(h, 5, 0x7FFFFFFF, 2, 1, 4, e)), "",
     "3000f 7 5 {2147483647,2,2147483647,6}"},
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
       // The flag starts at -1 so the text shows whether the function wrote it. "answer 1" means
       // the returned pointer's value is the server's answer and the flag is 1.
       int flag = -1;
       return Ints({AddressValue(Device_GetTypefaces(h, 1, &flag, e)), flag});
     },
     "answer 1", "60003 7 1"},
    {"Device_GetDepth", I(Device_GetDepth(h, e)), "16", "60005 7"},
    {"Device_GetTypefaceVariants",
     [](int h, KIV_ErrorStruct* e) {
       // Same form as Device_GetTypefaces: the returned pointer as an int, then the flag.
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
       // One array is passed as red, green and blue. The expected "1 2", with no request in the
       // log, shows the function leaves the values as they were and asks the server nothing.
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
       // The server writes the name into a buffer that the function allocates; the printed flag
       // shows the caller is to free it, which the test does only when a name came back.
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
       // The text comes through two requests: the read, and then a second request carrying an
       // address that varies from run to run, which WithoutAddresses prints as "*".
       int flag = -1;
       TDesC16* text = Clipboard_GetText(&flag, e);
       const std::string result = text ? Utf8(*text) + " " + Int(flag) : "null";
       freeNativeString(text);
       return result;
     },
     "clip 1", "200001; 200003 *", true},    {"List_New", I(List_New(h, 0x800, e)), "answer", "1b0001 7 2048"},
    {"List_Deselect", V(List_Deselect(h, 3, e)), "", "1b0002 7 3"},
    {"List_DeselectAll", V(List_DeselectAll(h, e)), "", "1b0003 7"},
    {"List_GetSelectionCount", I(List_GetSelectionCount(h, e)), "answer", "1b0004 7"},
    {"List_RemoveAll", V(List_RemoveAll(h, e)), "", "1b0005 7"},
    {"List_SetItem", V(List_SetItem(h, 3, &KText, e)), "", "1b0006 7 3 'abc'"},
    {"List_IsSelected", I(List_IsSelected(h, 3, e)), "answer", "1b0008 7 3"},
    {"List_Select", V(List_Select(h, 3, e)), "", "1b0009 7 3"},
    {"List_GetSelectionIndex", I(List_GetSelectionIndex(h, e)), "answer", "1b000b 7"},
    {"List_Add", V(List_Add(h, &KText, 3, e)), "", "1b000c 7 'abc' 3"},
    {"List_SetMultipleMode", V(List_SetMultipleMode(h, 1, e)), "", "1b000e 7 1"},
    {"List_SelectIndices", V(List_SelectIndices(h, indicesArray, 2, e)), "", "1b000f 7 indices 2"},
    {"List_SelectIndicesNegativeCount", V(List_SelectIndices(h, indicesArray, -3, e)), "", "1b000f 7 indices"},
    {"List_SetTopItemIndex", V(List_SetTopItemIndex(h, 3, e)), "", "1b0010 7 3"},
    {"List_Remove", V(List_Remove(h, 3, e)), "", "1b0011 7 3"},
    {"List_GetMinimumSize", OUT2(List_GetMinimumSize(h, 4, &o[0], &o[1], e)), "11 12", "1b0012 7 P 4"},
    {"List_GetCurrentItemIndex", I(List_GetCurrentItemIndex(h, e)), "answer", "1b0013 7"},
    {"List_GetItemHeight", I(List_GetItemHeight(h, e)), "answer", "1b0014 7"},
    {"List_GetTopItemIndex", I(List_GetTopItemIndex(h, e)), "answer", "1b0015 7"},
    {"List_MakeSelectionVisible", V(List_MakeSelectionVisible(h, e)), "", "1b0016 7"},
    {"Choice_New", I(Choice_New(h, e)), "answer", "1a0001 7"},
    {"Choice_GetSelectedItemIndex", I(Choice_GetSelectedItemIndex(h, e)), "answer", "1a0002 7"},
    {"Choice_AddItem", V(Choice_AddItem(h, &KText, 3, e)), "", "1a0003 7 'abc' 3"},
    {"Choice_RemoveItem", V(Choice_RemoveItem(h, 3, e)), "", "1a0005 7 3"},
    {"Choice_SelectItem", V(Choice_SelectItem(h, 3, e)), "", "1a0006 7 3"},
    {"Choice_RemoveAllItems", V(Choice_RemoveAllItems(h, e)), "", "1a0007 7"},
    {"Combo_New", I(Combo_New(h, 0x1000000, e)), "answer", "250001 7 16777216"},
    {"Combo_GetTextSelection", OUT2(Combo_GetTextSelection(h, &o[0], &o[1], e)), "21 22", "250005 7 W W"},
    {"Combo_GetTextHeight", I(Combo_GetTextHeight(h, e)), "answer", "250008 7"},
    {"Combo_SetTextSelection", V(Combo_SetTextSelection(h, 1, 2, e)), "", "250009 7 1 2"},
    {"Combo_SetText", V(Combo_SetText(h, &KText, e)), "", "25000a 7 'abc'"},
    {"Combo_SetTextLimit", V(Combo_SetTextLimit(h, 30, e)), "", "25000b 7 30"},
    {"Combo_GetDefaultTextLimit", I(Combo_GetDefaultTextLimit(e)), "answer", "25000c", true},
    {"Combo_SetOrientation", V(Combo_SetOrientation(h, 2, e)), "", "25000d 7 2"},
    {"Combo_DeselectItem", V(Combo_DeselectItem(h, 3, e)), "", "25000e 7 3"},
    {"Combo_DeselectAllItems", V(Combo_DeselectAllItems(h, e)), "", "25000f 7"},
    {"Combo_GetItemHeight", I(Combo_GetItemHeight(h, e)), "answer", "250010 7"},
    {"Combo_SetItem", V(Combo_SetItem(h, &KText, 3, e)), "", "250011 7 'abc' 3"},
    {"Combo_SetVisibleItemCount", V(Combo_SetVisibleItemCount(h, 5, e)), "", "250012 7 5"},
    {"Combo_GetVisibleItemCount", I(Combo_GetVisibleItemCount(h, e)), "answer", "250013 7"},
    {"Combo_ReplaceText", V(Combo_ReplaceText(h, &KText, 1, 2, e)), "", "250014 7 'abc' 1 2"},
    {"Scrollbar_New", I(Scrollbar_New(h, e)), "answer", "150001 7"},
    {"Scrollbar_SetOrientation", V(Scrollbar_SetOrientation(h, 256, e)), "", "150006 7 256"},
    {"Adjustable_SetUnitIncrement", V(Adjustable_SetUnitIncrement(h, 2, e)), "", "150002 7 2"},
    {"Adjustable_SetMaximum", V(Adjustable_SetMaximum(h, 3, e)), "", "150003 7 3"},
    {"Adjustable_SetMinimum", V(Adjustable_SetMinimum(h, 4, e)), "", "150004 7 4"},
    {"Adjustable_SetVisibleAmount", V(Adjustable_SetVisibleAmount(h, 5, e)), "", "150005 7 5"},
    {"Adjustable_GetMaximum", I(Adjustable_GetMaximum(h, e)), "answer", "150007 7"},
    {"Adjustable_GetMinimum", I(Adjustable_GetMinimum(h, e)), "answer", "150008 7"},
    {"Adjustable_GetVisibleAmount", I(Adjustable_GetVisibleAmount(h, e)), "answer", "150009 7"},
    {"Adjustable_GetValue", I(Adjustable_GetValue(h, e)), "answer", "15000a 7"},
    {"Adjustable_SetValue", V(Adjustable_SetValue(h, 6, e)), "", "15000c 7 6"},
    {"Adjustable_SetBlockIncrement", V(Adjustable_SetBlockIncrement(h, 8, e)), "", "15000d 7 8"},
    {"Adjustable_GetUnitIncrement", I(Adjustable_GetUnitIncrement(h, e)), "answer", "15000e 7"},
    {"Adjustable_GetBlockIncrement", I(Adjustable_GetBlockIncrement(h, e)), "answer", "15000f 7"},
    {"ProgressBar_New", I(ProgressBar_New(h, 1, e)), "0", "", true},
    {"ProgressBar_SetMaximum", V(ProgressBar_SetMaximum(h, 1, e)), "", "", true},
    {"ProgressBar_SetMinimum", V(ProgressBar_SetMinimum(h, 1, e)), "", "", true},
    {"ProgressBar_SetSelection", V(ProgressBar_SetSelection(h, 1, e)), "", "", true},
    {"Graphics_Dispose", V(Graphics_Dispose(h, e)), "", "110001 7"},
    {"Graphics_DrawImage", V(Graphics_DrawImage(h, 5, 1, 2, e)), "", "110002 7 5 (1,2)"},
    {"Graphics_DrawImageRegion", V(Graphics_DrawImageRegion(h, 5, 1, 2, 3, 4, 5, 6, 7, 8, e)), "",
     "110003 7 5 {1,2,4,6} {5,6,12,14}"},
    {"Graphics_DrawLine", V(Graphics_DrawLine(h, 1, 2, 3, 4, e)), "", "110004 7 (1,2) (3,4)"},
    {"Graphics_DrawRectangle", V(Graphics_DrawRectangle(h, 1, 2, 3, 4, e)), "", "110005 7 {1,2,4,6}"},
    {"Graphics_DrawRectangleInverted", V(Graphics_DrawRectangle(h, 10, 10, -4, -5, e)), "", "110005 7 {10,10,6,5}"},
    {"Graphics_DrawFocus", V(Graphics_DrawFocus(h, 1, 2, 3, 4, e)), "", "110005 7 {1,2,4,6}"},
    {"Graphics_FillBackground", V(Graphics_FillBackground(h, 5, 1, 2, 3, 4, e)), "", "110006 7 5 {1,2,4,6}"},
    {"Graphics_FillOval", V(Graphics_FillOval(h, 1, 2, 3, 4, e)), "", "110007 7 {1,2,4,6}"},
    {"Graphics_FillRectangle", V(Graphics_FillRectangle(h, 1, 2, 3, 4, e)), "", "110008 7 {1,2,4,6}"},
    {"Graphics_FillRectangleSaturates", V(Graphics_FillRectangle(h, 0x7FFFFFFF, KMinTInt, 1, -1, e)), "",
     "110008 7 {2147483647,-2147483648,2147483647,-2147483648}"},
    {"Graphics_SetClipping", V(Graphics_SetClipping(h, 1, 2, 3, 4, e)), "", "11000a 7 {1,2,4,6}"},
    {"Graphics_ClearClipping", V(Graphics_ClearClipping(h, e)), "", "11000a 7"},
    {"Graphics_SetForeground", V(Graphics_SetForeground(h, 5, e)), "", "11000b 7 5"},
    {"Graphics_SetFont", V(Graphics_SetFont(h, 5, e)), "", "11000c 7 5"},
    {"Graphics_DrawArc", V(Graphics_DrawArc(h, 1, 2, 3, 4, 90, 180, e)), "", "11000d 7 {1,2,4,6} 90 180"},
    {"Graphics_FillArc", V(Graphics_FillArc(h, 1, 2, 3, 4, 90, 180, e)), "", "11000e 7 {1,2,4,6} 90 180"},
    {"Graphics_DrawPolyline", V(Graphics_DrawPolyline(h, KPairs, 4, e)), "", "11000f 7 [(1,2)(3,4)] 2"},
    {"Graphics_CopyArea", V(Graphics_CopyArea(h, 1, 2, 3, 4, 5, 6, e)), "", "110010 7 {1,2,4,6} 5 6"},
    {"Graphics_DrawRoundRectangle", V(Graphics_DrawRoundRectangle(h, 1, 2, 3, 4, 5, 6, e)), "",
     "110011 7 {1,2,4,6} 5 6"},
    {"Graphics_FillRoundRectangle", V(Graphics_FillRoundRectangle(h, 1, 2, 3, 4, 5, 6, e)), "",
     "110012 7 {1,2,4,6} 5 6"},
    {"Graphics_DrawOval", V(Graphics_DrawOval(h, 1, 2, 3, 4, e)), "", "110013 7 {1,2,4,6}"},
    {"Graphics_DrawString", V(Graphics_DrawString(h, &KText, 1, 2, 3, e)), "", "110014 7 'abc' (1,2) 3"},
    {"Graphics_DrawPolygon", V(Graphics_DrawPolygon(h, KPairs, 7, e)), "", "110017 7 [(1,2)(3,4)(5,6)] 3"},
    {"Graphics_FillPolygon", V(Graphics_FillPolygon(h, KPairs, 6, e)), "", "110018 7 [(1,2)(3,4)(5,6)] 3"},
    {"Graphics_SetLineStyle", V(Graphics_SetLineStyle(h, 2, e)), "", "110019 7 2"},
    {"Graphics_SetLineWidth", V(Graphics_SetLineWidth(h, 3, e)), "", "11001a 7 3"},
    {"Graphics_SetXORMode", V(Graphics_SetXORMode(h, 1, e)), "", "11001b 7 1"},
    {"Graphics_SetBackground", V(Graphics_SetBackground(h, 5, e)), "", "11001c 7 5"},
    {"Graphics_SetLineNodeStyle", V(Graphics_SetLineNodeStyle(h, 1, 2, 3, e)), "", "", true},
    {"Image_NewFromFile", I(Image_NewFromFile(h, &KText, e)), "answer", "170001 'abc' err", true},
    {"Image_NewFromSize", I(Image_NewFromSize(h, 10, 20, 0xFF00FF00, e)), "answer", "170002 10 20 -16711936 err",
     true},
    {"Image_NewFromHandle", I(Image_NewFromHandle(3, h, e)), "answer", "170003 7 err"},
    {"Image_NewFromFileData", I(Image_NewFromFileData(h, bytesArray, 4, e)), "answer", "170004 bytes 4 err", true},
    {"Image_GetRGB", V(Image_GetRGB(h, 1, 2, 3, 4, 5, 6, rgbsArray, e)), "", "170005 7 {1,2,4,6} {5,6} rgbs"},
    {"Image_GetBounds", OUT4(Image_GetBounds(h, &o[0], &o[1], &o[2], &o[3], e)), "10 20 30 40", "170006 7 R"},
    {"Image_GetSize", I(Image_GetSize(h, e)), "answer", "170007 7"},
    {"Image_GetDepth", I(Image_GetDepth(h, e)), "answer", "170008 7"},
    {"Image_Dispose", V(Image_Dispose(h, e)), "", "170009 7"},
    {"Image_Flip", I(Image_Flip(h, 0, 1, 1, 2, 3, 4, e)), "answer", "17000b 7 0 1 {1,2,4,6}"},
    {"Image_SetRGB", V(Image_SetRGB(h, 1, 2, 0x80FF0000, e)), "", "17000c 7 (1,2) -2130771968"},
    {"Image_NewGraphics", I(Image_NewGraphics(h, e)), "answer", "17000e 7 err"},
    {"Image_GetPixelsHighColor", V(Image_GetPixelsHighColor(h, pixelsArray, 2, e)), "", "17000f 7 pixels 2 err"},
    {"Image_GetPixelsLowColor", V(Image_GetPixelsLowColor(h, bytesArray, 4, e)), "", "170010 7 bytes 4 err"},
    {"Image_GetIndexedPalette", V(Image_GetIndexedPalette(h, redArray, greenArray, blueArray, 2, e)), "",
     "170011 7 {2,red,green,blue} err"},
    {"Image_CopyArea", V(Image_CopyArea(h, 5, 1, 2, 3, 4, e)), "", "170012 7 5 {1,2,4,6}"},
    {"Image_NewFromByteData",
     I(Image_NewFromByteData(h, 10, 20, bytesArray, 12, 8, redArray, greenArray, blueArray, 2, 3, e)), "answer",
     "170013 {10,20,12} bytes {8,{2,red,green,blue},3,-1,null} err", true},
    {"Image_NewFromIntData", I(Image_NewFromIntData(h, 10, 20, pixelsArray, 32, 3, 128, alphaArray, e)), "answer",
     "170014 [10x20] pixels {32,null,3,128,alpha} err", true},
    {"Image_GetTransparentColor", I(Image_GetTransparentColor(h, e)), "answer", "170015 7"},
    {"Image_GetDirectPaletteMasks", OUT4(Image_GetDirectPaletteMasks(h, &o[0], &o[1], &o[2], &o[3], e)),
     "63488 2016 31 0", "170016 7 M err"},
    {"DropDownMenu_New", I(DropDownMenu_New(h, e)), "answer", "e0001 7"},
    {"MenuBar_New", I(MenuBar_New(h, e)), "answer", "100001 7"},
    {"PopupMenu_New", I(PopupMenu_New(h, e)), "answer", "260001 7"},
    {"PopupMenu_Show", V(PopupMenu_Show(h, 30, 40, e)), "", "260002 7 30 40"},
    {"Menu_SetFont", V(Menu_SetFont(h, 5, e)), "", "1f0001 7 5"},
    {"PushMenuItem_New", I(PushMenuItem_New(h, 3, e)), "answer", "f0001 7 0 3"},
    {"CascadeMenuItem_New", I(CascadeMenuItem_New(h, 3, e)), "answer", "f0001 7 0 3"},
    {"StateMenuItem_NewSendsNoStyle", I(StateMenuItem_New(h, 3, 0x20, e)), "answer", "f0001 7 1 3"},
    {"SeparatorItem_New", I(SeparatorItem_New(h, 3, e)), "answer", "f0001 7 2 3"},
    {"LabeledMenuItem_SetTextSendsNoAccelerator", V(LabeledMenuItem_SetText(h, &KText, &KOther, e)), "",
     "f0002 7 'abc'"},
    {"AbstractMenuItem_SetEnabled", V(AbstractMenuItem_SetEnabled(h, 1, e)), "", "f0003 7 1"},
    {"StateMenuItem_SetSelection", V(StateMenuItem_SetSelection(h, 1, e)), "", "f0004 7 1"},
    {"LabeledMenuItem_SetAccelerator", V(LabeledMenuItem_SetAccelerator(h, 0x10041, e)), "", "f0005 7 65601"},
    {"CascadeMenuItem_SetMenu", V(CascadeMenuItem_SetMenu(h, 5, e)), "", "f0006 7 5"},
    {"LabeledMenuItem_SetFont", V(LabeledMenuItem_SetFont(h, 5, e)), "", "", true},
    {"LabeledMenuItem_SetImage", V(LabeledMenuItem_SetImage(h, 5, e)), "", "", true},
    {"FileDialog_New", I(FileDialog_New(h, 0x1000, e)), "answer", "210001 7 4096"},
    {"FileDialog_Open", I(FileDialog_Open(h, e)), "answer", "210002 7"},
    {"FileDialog_SetFilterPath", V(FileDialog_SetFilterPath(h, &KText, e)), "", "210004 7 'abc'"},
    {"FileDialog_SetFileName", V(FileDialog_SetFileName(h, &KText, e)), "", "210005 7 'abc'"},
    {"FileDialog_SetTitle", V(FileDialog_SetTitle(h, &KText, e)), "", "210006 7 'abc'"},
    {"MessageBox_Open", I(MessageBox_Open(5, 0x22, &KText, &KOther, e)), "answer", "90001 5 34 'abc' 'de'", true},
    {"Sound_New", I(Sound_New(e)), "answer", "230001", true},
    {"Sound_GetPreferredChunkSize", I(Sound_GetPreferredChunkSize(h, e)), "answer", "230002 7"},
    {"Sound_Play", V(Sound_Play(h, bytesArray, 4, 2, e)), "", "230003 7 <4/4 bytes> 2 err"},
    {"Sound_PlayNegativeLength", V(Sound_Play(h, bytesArray, -1, 2, e)), "", "", true},
    {"Sound_Stop", V(Sound_Stop(h, e)), "", "230004 7"},
    {"Sound_Dispose", V(Sound_Dispose(h, e)), "", "230005 7"},
    {"AbstractTextComponent_SetText", V(AbstractTextComponent_SetText(h, &KText, e)), "", "190001 7 'abc'"},
    {"AbstractTextComponent_GetCharCount", I(AbstractTextComponent_GetCharCount(h, e)), "answer", "190003 7"},
    {"AbstractTextComponent_SetCaretPosition", V(AbstractTextComponent_SetCaretPosition(h, 3, e)), "",
     "190004 7 3"},
    {"AbstractTextComponent_SetSelection", V(AbstractTextComponent_SetSelection(h, 1, 2, e)), "", "190005 7 1 2"},
    {"AbstractTextComponent_SetEditable", V(AbstractTextComponent_SetEditable(h, 1, e)), "", "190006 7 1"},
    {"AbstractTextComponent_SelectAll", V(AbstractTextComponent_SelectAll(h, e)), "", "190007 7"},
    {"AbstractTextComponent_GetSelection", OUT2(AbstractTextComponent_GetSelection(h, &o[0], &o[1], e)), "11 12",
     "190008 7 P"},
    {"AbstractTextComponent_SetEchoChar", V(AbstractTextComponent_SetEchoChar(h, u'*', e)), "", "190009 7 42"},
    {"AbstractTextComponent_Replace", V(AbstractTextComponent_Replace(h, &KText, 1, 2, e)), "",
     "19000a 7 'abc' 1 2"},
    {"AbstractTextComponent_GetLineHeight", I(AbstractTextComponent_GetLineHeight(h, e)), "answer", "19000b 7"},
    {"AbstractTextComponent_SetTextLimit", V(AbstractTextComponent_SetTextLimit(h, 30, e)), "", "19000c 7 30"},
    {"AbstractTextComponent_GetCaretPosition",
     OUT2(AbstractTextComponent_GetCaretPosition(h, &o[0], &o[1], e)), "21 22", "19000d 7 W W"},
    {"AbstractTextComponent_SetDoubleClickEnabled", V(AbstractTextComponent_SetDoubleClickEnabled(h, 1, e)), "",
     "", true},
    {"AbstractTextComponent_GetDefaultTextLimit", I(AbstractTextComponent_GetDefaultTextLimit(e)), "32767", "",
     true},
    {"AbstractTextComponent_GetMinimumSize",
     OUT2(AbstractTextComponent_GetMinimumSize(h, 99, &o[0], &o[1], e)), "11 12", "3000a 7 P"},
    {"AbstractTextComponent_GetDelimiter",
     [](int, KIV_ErrorStruct* e) -> std::string {
       // The delimiter comes without any request. The text prints its length, its first
       // character's code and the flag: here a one-character string, flagged to be freed.
       int flag = -1;
       TDesC16* delimiter = AbstractTextComponent_GetDelimiter(&flag, e);
       const std::string result = Ints({delimiter->Length(), (*delimiter)[0], flag});
       freeNativeString(delimiter);
       return result;
     },
     "1 8232 1", "", true},
    {"TextArea_New", I(TextArea_New(h, 0x100, e)), "answer", "1d0001 7 256"},
    {"TextArea_GetMinimumSize", OUT2(TextArea_GetMinimumSize(h, 4, 20, &o[0], &o[1], e)), "11 12",
     "1d0002 7 4 20 P"},
    {"TextArea_GetLineCount", I(TextArea_GetLineCount(h, e)), "answer", "1d0003 7"},
    {"TextArea_GetCaretLineNumber", I(TextArea_GetCaretLineNumber(h, e)), "answer", "1d0004 7"},
    {"TextArea_GetTopLine", I(TextArea_GetTopLine(h, e)), "answer", "1d0005 7"},
    {"TextArea_SetTopLine", V(TextArea_SetTopLine(h, 3, e)), "", "1d0006 7 3"},
    {"TextField_New", I(TextField_New(h, 4, e)), "answer", "180001 7 4"},
    {"TextField_GetMinimumSize", OUT2(TextField_GetMinimumSize(h, 20, &o[0], &o[1], e)), "11 12",
     "180002 7 20 P"},
};

#undef V
#undef I
#undef OUT2
#undef OUT4

// Runs every row of KFunctionCases through both tests below.
class FunctionTest : public CFunctionTest, public ::testing::WithParamInterface<TFunctionCase> {};

// The clipboard text's address varies: it shows as *.
// An expected result with the server's answer, named "answer", as a number.
std::string Answered(std::string aResult) {
  // Replaces every "answer" with the decimal value of the scripted server's answer. For example,
  // "answer 1" becomes that number followed by " 1". The search starts over each time, and a
  // replacement holds only digits, so the loop ends.
  const std::string name = "answer";
  for (size_t at; (at = aResult.find(name)) != std::string::npos;) {
    aResult.replace(at, name.size(), std::to_string(TScriptedServer::KAnswer));
  }
  return aResult;
}

// Keeps the log up to and including "200003 " and replaces the rest with "*"; logs without that
// code come back unchanged.
std::string WithoutAddresses(std::string aLog) {
  const std::string freeText = "200003 ";
  const size_t at = aLog.find(freeText);
  return at == std::string::npos ? aLog : aLog.substr(0, at + freeText.size()) + "*";
}

// Handle 7 is the one every expected log names after the request code.
TEST_P(FunctionTest, SendsItsRequestWithItsSlotsAndAnswers) {
  const TFunctionCase& c = GetParam();
  EXPECT_EQ(Run([&](KIV_ErrorStruct* aError) { return c.call(7, aError); }), Answered(c.result));
  EXPECT_EQ(WithoutAddresses(iServer->Log()), c.requests);
}

// Runs each function with handle 0. Functions that need a handle must send nothing and give only
// 0s and the untouched -1s. The set "0 -1 " admits only the characters '0', ' ', '-' and '1', so
// any real answer fails the check.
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

// Each instance is named by its case name, so a failing function is identified by name.
INSTANTIATE_TEST_SUITE_P(Functions, FunctionTest, ::testing::ValuesIn(KFunctionCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// freeNativeStringArray sends one request (60008) carrying the list's address, printed "list"; for
// null it sends nothing, so the log holds a single request.
TEST_F(CFunctionTest, FreeNativeStringArraySendsTheListAndNothingForNone) {
  EXPECT_EQ(Run([](KIV_ErrorStruct*) {
              freeNativeStringArray(KList);
              freeNativeStringArray(nullptr);
              return std::string();
            }),
            "");
  EXPECT_EQ(iServer->Log(), "60008 list");
}

// depth: what the server reports; direct: the expected result for it.
struct TDepthCase {
  TInt depth;
  int direct;
};

// Runs both IsDirect functions for each depth.
class DirectTest : public CFunctionTest, public ::testing::WithParamInterface<TDepthCase> {};

// The screen's depth and an image's alike.
TEST_P(DirectTest, IsDirectAboveEightBitsPerPixel) {
  // The device's depth reaches the server through iDepth (request 60005) and the image's through
  // the answer to EImage_GetDepth (170008). The two requests together are the expected log.
  iDepth = GetParam().depth;
  iAnswers[EImage_GetDepth] = GetParam().depth;
  EXPECT_EQ(Run([](KIV_ErrorStruct* aError) {
              return Ints({Device_IsDirect(7, aError), Image_IsDirect(7, aError)});
            }),
            Ints({GetParam().direct, GetParam().direct}));
  EXPECT_EQ(iServer->Log(), "60005 7; 170008 7");
}

// Depths of 8 or less give 0; 12, 16 and 24 give 1.
INSTANTIATE_TEST_SUITE_P(Depths, DirectTest,
                         ::testing::Values(TDepthCase{1, 0}, TDepthCase{2, 0}, TDepthCase{4, 0}, TDepthCase{8, 0},
                                           TDepthCase{12, 1}, TDepthCase{16, 1}, TDepthCase{24, 1}),
                         [](const auto& aInfo) { return "Depth" + std::to_string(aInfo.param.depth); });

// The first read gives a four-character text and flag 1. The second, with the first allocation
// failing, gives null and flag 0. Both reads still send the 200003 request, so the log counts two.
// This shows the server-side text is handed back even when the client buffer could not be made.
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
  // Counts each occurrence, starting each search one past the last match.
  for (size_t at = log.find("200003"); at != std::string::npos; at = log.find("200003", at + 1)) {
    ++frees;
  }
  EXPECT_EQ(frees, 2u) << log;
}

// With the server's clipboard object gone, only the first request is sent, and the function gives
// null with flag 0.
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

// A string result as text, freed when flagged.
std::string StringResult(TDesC16* aText, int aFlag) {
  const std::string result = aText ? "'" + Utf8(*aText) + "' " + Int(aFlag) : "null " + Int(aFlag);
  if (aText && aFlag) {
    freeNativeString(aText);
  }
  return result;
}

// A string read of the object 7 as text.
template <TDesC16* (*KRead)(int, int*, KIV_ErrorStruct*)> std::string StringOf(KIV_ErrorStruct* aError) {
  int flag = -1;
  TDesC16* text = KRead(7, &flag, aError);
  return StringResult(text, flag);
}
// The three reads that the read and allocation tables use.
const auto TextOf = StringOf<AbstractTextComponent_GetText>;
const auto SelectionTextOf = StringOf<AbstractTextComponent_GetSelectionText>;
const auto ComboTextOf = StringOf<Combo_GetText>;

// The length, the flag and the indices written.
std::string SelectionOf(KIV_ErrorStruct* aError) {
  int length = -1;
  int flag = -1;
  int* indices = List_GetSelectionIndices(7, &length, &flag, aError);
  std::string result = indices ? Ints({length, flag}) : "null " + Ints({length, flag});
  for (int i = 0; indices && i < length; ++i) {
    result += " " + Int(indices[i]);
  }
  // The array is freed only when the flag says the caller owns it.
  if (indices && flag) {
    freeNativeIntArray(indices);
  }
  return result;
}

// The reads of several requests, on what the server answers and fills.
struct TReadCase {
  const char* name;
  std::map<TInt, TInt> answers;
  std::map<TInt, TPoint> points;
  std::map<TInt, std::u16string> texts;
  std::vector<int> selection;
  std::string (*read)(KIV_ErrorStruct*);
  const char* result;
  const char* requests;
};

// The text read asks for the character count (7), then the native length (6), then the text into a
// 7-character buffer "V7" with start 0 and length 6. The selection read turns the selection (1,5)
// and native (1,4) into a 5-1=4 character buffer at 1 with length 4-1=3, the same for either
// direction. A list count of 0 or less sends no second request; a list that writes fewer indices
// than counted gives its own length.
const TReadCase KReadCases[] = {
    {"TwoLinesInTheJavaForm",
     {{EAbstractTextComponent_GetCharCount, 7}, {EAbstractTextComponent_GetNativeLength, 6}},
     {},
     {{EAbstractTextComponent_GetText, u"abc\r\nde"}},
     {},
     TextOf,
     "'abc\r\nde' 1",
     "190003 7; 19000e 7; 190002 7 V7 0 6"},
    {"EmptyText",
     {{EAbstractTextComponent_GetCharCount, 0}, {EAbstractTextComponent_GetNativeLength, 0}},
     {},
     {{EAbstractTextComponent_GetText, u""}},
     {},
     TextOf,
     "'' 1",
     "190003 7; 19000e 7; 190002 7 V0"},
    // The text grew between the requests: the buffer holds what was asked.
    {"TextThatGrew",
     {{EAbstractTextComponent_GetCharCount, 2}, {EAbstractTextComponent_GetNativeLength, 2}},
     {},
     {{EAbstractTextComponent_GetText, u"abcdef"}},
     {},
     TextOf,
     "'ab' 1",
     "190003 7; 19000e 7; 190002 7 V2 0 2"},
    {"SelectionLeftToRight",
     {},
     {{EAbstractTextComponent_GetSelection, {1, 5}}, {EAbstractTextComponent_GetNativeSelection, {1, 4}}},
     {{EAbstractTextComponent_GetText, u"bc\r\n"}},
     {},
     SelectionTextOf,
     "'bc\r\n' 1",
     "190008 7 P; 19000f 7 P; 190002 7 V4 1 3"},
    {"SelectionRightToLeft",
     {},
     {{EAbstractTextComponent_GetSelection, {5, 1}}, {EAbstractTextComponent_GetNativeSelection, {4, 1}}},
     {{EAbstractTextComponent_GetText, u"bc\r\n"}},
     {},
     SelectionTextOf,
     "'bc\r\n' 1",
     "190008 7 P; 19000f 7 P; 190002 7 V4 1 3"},
    {"EmptySelection",
     {},
     {{EAbstractTextComponent_GetSelection, {3, 3}}, {EAbstractTextComponent_GetNativeSelection, {3, 3}}},
     {{EAbstractTextComponent_GetText, u""}},
     {},
     SelectionTextOf,
     "'' 1",
     "190008 7 P; 19000f 7 P; 190002 7 V0 3"},
    {"ComboText",
     {{ECombo_GetTextLength, 3}},
     {},
     {{ECombo_GetText, u"abc"}},
     {},
     ComboTextOf,
     "'abc' 1",
     "250007 7; 250006 7 V3"},
    {"EmptyCombo",
     {{ECombo_GetTextLength, 0}},
     {},
     {{ECombo_GetText, u""}},
     {},
     ComboTextOf,
     "'' 1",
     "250007 7; 250006 7 V0"},
    {"ListSelection", {{EList_GetSelectionCount, 2}}, {}, {}, {4, 9}, SelectionOf, "2 1 4 9", "1b0004 7; 1b000a 7 L 2"},
    {"EmptyListSelectionOneRequest", {{EList_GetSelectionCount, 0}}, {}, {}, {}, SelectionOf, "0 1", "1b0004 7"},
    {"NegativeListCount", {{EList_GetSelectionCount, -2}}, {}, {}, {}, SelectionOf, "0 1", "1b0004 7"},
    // Deselected between the two requests: only what the list wrote.
    {"ListSelectionThatShrank",
     {{EList_GetSelectionCount, 3}},
     {},
     {},
     {4},
     SelectionOf,
     "1 1 4",
     "1b0004 7; 1b000a 7 L 3"},
};

// Runs each KReadCases row.
class ReadTest : public CFunctionTest, public ::testing::WithParamInterface<TReadCase> {};

// The fixture members are set before Run so that the new server gets them.
TEST_P(ReadTest, ReadsWhatTheServerWrote) {
  const TReadCase& c = GetParam();
  // Copies the case's answers and fill-ins into the fixture.
  iAnswers = c.answers;
  iPoints = c.points;
  iTexts = c.texts;
  iSelection = c.selection;
  EXPECT_EQ(Run(c.read), c.result);
  EXPECT_EQ(iServer->Log(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadTest, ::testing::ValuesIn(KReadCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// Polygons and polylines from Java's ints.
struct TPointsCase {
  const char* name;
  std::vector<int> ints;
  int length;
  void (*draw)(int, int*, int, KIV_ErrorStruct*);
  const char* requests;
};

// Pairs are taken from the ints; an odd last int is dropped. Fewer than two ints, or a negative
// length, sends an empty point list with no count. A polygon whose x is at either end of the int
// range sends nothing. A polyline with such an x, and a polygon with y at the top of the range,
// are sent as given.
const TPointsCase KPointsCases[] = {
    {"SevenIntsThreePoints", {1, 2, 3, 4, 5, 6, 7}, 7, Graphics_FillPolygon, "110018 7 [(1,2)(3,4)(5,6)] 3"},
    {"NoInts", {}, 0, Graphics_FillPolygon, "110018 7 []"},
    {"OneInt", {1}, 1, Graphics_FillPolygon, "110018 7 []"},
    {"NegativeLength", {1, 2, 3, 4}, -4, Graphics_DrawPolygon, "110017 7 []"},
    {"LargestXPolygonNotDrawn", {0x7FFFFFFF, 2, 3, 4}, 4, Graphics_DrawPolygon, ""},
    {"SmallestXPolygonNotDrawn", {3, 4, KMinTInt, 2}, 4, Graphics_FillPolygon, ""},
    {"LargestXPolylineDrawn", {0x7FFFFFFF, 2, 3, 4}, 4, Graphics_DrawPolyline, "11000f 7 [(2147483647,2)(3,4)] 2"},
    {"LargestYAccepted", {1, 0x7FFFFFFF}, 2, Graphics_DrawPolygon, "110017 7 [(1,2147483647)] 1"},
};

// Runs each KPointsCases row.
class PointsTest : public CFunctionTest, public ::testing::WithParamInterface<TPointsCase> {};

TEST_P(PointsTest, SendsThePointPairs) {
  const TPointsCase& c = GetParam();
  std::vector<int> ints = c.ints;
  Run([&](KIV_ErrorStruct* aError) {
    // An empty vector passes null rather than its data(), so the function sees no array at all.
    c.draw(7, ints.empty() ? nullptr : ints.data(), c.length, aError);
    return std::string();
  });
  EXPECT_EQ(iServer->Log(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Points, PointsTest, ::testing::ValuesIn(KPointsCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// The chosen path split into the file's name, a list of one entry that goes
// back to the server, and its folder.
struct TFileCase {
  const char* name;
  const char16_t* path;  // null: none chosen
  const char* names;
  const char* folder;
  const char* freed;
};

// The path is split at its last backslash: "C:\Data\Sounds\ring.wav" gives the name "ring.wav" and
// the folder "C:\Data\Sounds". A path with no backslash gives an empty folder, and a trailing
// backslash gives an empty name. With nothing chosen, both reads give null with flag 0 and the
// list is not sent back.
const TFileCase KFileCases[] = {
    {"FolderAndName", u"C:\\Data\\Sounds\\ring.wav", "1:ring.wav 1", "'C:\\Data\\Sounds' 1", "; 60008 [ring.wav]"},
    {"NameAlone", u"ring.wav", "1:ring.wav 1", "'' 1", "; 60008 [ring.wav]"},
    {"FolderAlone", u"C:\\Data\\", "1: 1", "'C:\\Data' 1", "; 60008 []"},
    {"NoneChosen", nullptr, "null 0", "null 0", ""},
};

class FileDialogTest : public CFunctionTest, public ::testing::WithParamInterface<TFileCase> {};

TEST_P(FileDialogTest, SplitsTheChosenPathAtItsLastBackslash) {
  const TFileCase& c = GetParam();
  // The view lives on the test's stack through both Runs; its address is the server's answer to
  // the file request, or 0 when no path was chosen.
  const TPtrC16 path(c.path ? c.path : u"");
  iAnswers[EFileDialog_GetFile] = c.path ? AddressValue(&path) : 0;
  EXPECT_EQ(Run([](KIV_ErrorStruct* aError) {
              int flag = -1;
              CDesC16Array* names = FileDialog_GetFileNames(7, &flag, aError);
              std::string result = "null " + Int(flag);
              if (names) {
                // Prints the list's length, its first name and the flag, then hands the list back,
                // which adds the 60008 request to the log.
                result = Int(getNativeStringArrayLength(names)) + ":" + Utf8((*names)[0]) + " " + Int(flag);
                freeNativeStringArray(names);
              }
              return result;
            }),
            c.names);
  // The file request, followed by the list's free request when a list was made.
  EXPECT_EQ(iServer->Log(), "210008 7" + std::string(c.freed));
  // The folder read sends only the file request, so its log is shorter than the list read's.
  EXPECT_EQ(Run(StringOf<FileDialog_GetFilterPath>), c.folder);
  EXPECT_EQ(iServer->Log(), "210008 7");
}

INSTANTIATE_TEST_SUITE_P(Paths, FileDialogTest, ::testing::ValuesIn(KFileCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// Allocation failing at the n-th allocation, each n until the call
// succeeds: a failed call answers null (with its flags and length 0),
// sends no request that would use what is missing, and leaves the heap as
// it found it.
struct TAllocationCase {
  const char* name;
  std::map<TInt, TInt> answers;
  std::string (*call)(KIV_ErrorStruct*);  // "null ..." when the call failed
  const char* failed;
  const char* user;  // the request that uses the allocated object
};

// A path with a folder, so that both file reads allocate.
const TPtrC16 KChosen(u"C:\\Data\\ring.wav");
// Ten ints: five points, which Graphics_FillPolygon must hold somewhere.
int KTenInts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// One case for each read that allocates. Graphics_FillPolygon always prints "drawn", so for it
// only the presence of its request tells success from failure.
const TAllocationCase KAllocationCases[] = {
    {"List_GetSelectionIndices", {{EList_GetSelectionCount, 2}}, SelectionOf, "null 0 0", "1b000a"},
    {"Combo_GetText", {{ECombo_GetTextLength, 3}}, ComboTextOf, "null 0", "250006"},
    {"AbstractTextComponent_GetText",
     {{EAbstractTextComponent_GetCharCount, 7}, {EAbstractTextComponent_GetNativeLength, 6}},
     TextOf,
     "null 0",
     "190002"},
    {"AbstractTextComponent_GetSelectionText", {}, SelectionTextOf, "null 0", "190002"},
    {"AbstractTextComponent_GetDelimiter",
     {},
     [](KIV_ErrorStruct* aError) {
       int flag = -1;
       TDesC16* text = AbstractTextComponent_GetDelimiter(&flag, aError);
       return StringResult(text, flag);
     },
     "null 0",
     "-"},
    {"Font_GetName", {}, StringOf<Font_GetName>, "null 0", "8000b"},
    {"FileDialog_GetFileNames",
     {{EFileDialog_GetFile, AddressValue(&KChosen)}},
     [](KIV_ErrorStruct* aError) {
       int flag = -1;
       CDesC16Array* names = FileDialog_GetFileNames(7, &flag, aError);
       freeNativeStringArray(names);
       return names ? std::string("list") : "null " + Int(flag);
     },
     "null 0",
     "60008"},
    {"FileDialog_GetFilterPath",
     {{EFileDialog_GetFile, AddressValue(&KChosen)}},
     StringOf<FileDialog_GetFilterPath>,
     "null 0",
     "-"},
    {"Graphics_FillPolygon",
     {},
     [](KIV_ErrorStruct* aError) {
       Graphics_FillPolygon(7, KTenInts, 10, aError);
       return std::string("drawn");
     },
     "drawn",
     "110018"},
};

class AllocationTest : public CFunctionTest, public ::testing::WithParamInterface<TAllocationCase> {};

// For n from 1 to 19 the n-th allocation fails. Each attempt must leave the same number of live
// heap cells. An attempt that failed must print the expected null text and must not have sent the
// request that needs the missing object. The loop ends at the first success: a non-null result
// whose user request was sent, or that has no such request.
TEST_P(AllocationTest, FailsCleanlyAtEveryAllocation) {
  const TAllocationCase& c = GetParam();
  iAnswers = c.answers;
  // The selection the server fills, so the selection-text read has a non-empty range to allocate
  // for.
  iPoints = {{EAbstractTextComponent_GetSelection, {1, 5}}, {EAbstractTextComponent_GetNativeSelection, {1, 4}}};
  Run([&](KIV_ErrorStruct* aError) {
    // The session is made before allocations fail.
    EXPECT_NE(GetClientSession(), nullptr);
    for (TInt n = 1; n < 20; ++n) {
      // The log is cleared for each attempt so that `used` looks only at this attempt.
      iServer->ClearLog();
      // The live heap cells before the call, compared after the reset.
      const long cells = HeapCellsAlive();
      __UHEAP_FAILNEXT(n);
      const std::string result = c.call(aError);
      __UHEAP_RESET;
      EXPECT_EQ(HeapCellsAlive(), cells) << "allocation " << n;
      const bool used = iServer->Log().find(c.user) != std::string::npos;
      // Success: a result that is not "null..." whose user request was sent, or whose case has no
      // user request.
      if (result.compare(0, 4, "null") != 0 && (used || c.user[0] == '-')) {
        return std::string();
      }
      EXPECT_EQ(result, c.failed) << "allocation " << n;
      EXPECT_FALSE(used) << "allocation " << n << ": " << iServer->Log();
    }
    // Reached only if all 19 attempts failed.
    ADD_FAILURE() << "never succeeded";
    return std::string();
  });
}

INSTANTIATE_TEST_SUITE_P(Functions, AllocationTest, ::testing::ValuesIn(KAllocationCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// Without a session (no server): nothing sent, null and 0, out-values and
// flags as they were.
TEST(CInterface, WithoutASessionNothingIsWritten) {
  std::thread([] {
    KIV_ErrorStruct error = {0, nullptr, 0};
    int out[4] = {-1, -1, -1, -1};
    EXPECT_EQ(AbstractTextComponent_GetText(7, &out[0], &error), nullptr);
    EXPECT_EQ(AbstractTextComponent_GetSelectionText(7, &out[0], &error), nullptr);
    EXPECT_EQ(Combo_GetText(7, &out[0], &error), nullptr);
    EXPECT_EQ(Font_GetName(7, &out[0], &error), nullptr);
    EXPECT_EQ(FileDialog_GetFileNames(7, &out[0], &error), nullptr);
    EXPECT_EQ(FileDialog_GetFilterPath(7, &out[0], &error), nullptr);
    EXPECT_EQ(List_GetSelectionIndices(7, &out[0], &out[1], &error), nullptr);
    Control_GetBounds(7, &out[0], &out[1], &out[2], &out[3], &error);
    AbstractTextComponent_GetSelection(7, &out[0], &out[1], &error);
    // Image_NewFromSize takes no handle but still needs a session, so here it gives 0.
    EXPECT_EQ(Image_NewFromSize(0, 10, 10, 0, &error), 0);
    EXPECT_EQ(Ints({out[0], out[1], out[2], out[3]}), "-1 -1 -1 -1");
    EXPECT_EQ(Dll::Tls(), nullptr);
  }).join();
}

// Capability 4 gives 2622 and the others listed give 0. The platform name is a fixed string with
// flag 0, so the caller must not free it. No session is made.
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

// The colour's components are read straight from the peer object whose address is the handle;
// handle 0 gives 0, and no session is made.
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
  // Atomic, because the event may run on a thread other than the one that checks the count.
  void Run() override { ++iRuns; }
  std::atomic<int>& iRuns;
};

// Each test gets a scripted server and a display. The display's handle is its address, so the
// event loop functions find it without a request.
class EventLoopTest : public ServerThreadTest {
protected:
  void SetUp() override {
    ServerThreadTest::SetUp();
    iServer = new TScriptedServer(KSlotKinds, KNames);
    ASSERT_EQ(StartUnderServerName(*iServer), KErrNone);
    // Made with null arguments and then constructed in a trap, which keeps a leave from ConstructL
    // as an error code.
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
  // Makes a counting event, gives it the display's poster and queues it on that poster.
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

// An empty queue gives 0. After two posts, each call runs exactly one event and gives 1, and a
// third call gives 0. Handle 0 gives 0, and the log stays empty because the loop makes no
// requests.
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
    // A handle of 0 is answered with 0 before the queue is looked at.
    EXPECT_EQ(Display_ReadAndDispatch(0, &iError), 0);
    ReleaseClientSession();
  });
  EXPECT_EQ(iServer->Log(), "");
}

// The sleeps that went to sleep (rather than returning at once), through
// the poster's test hook: each is counted, and each thread knows whether
// its last sleep was one.
class TSleeps {
public:
  // Installs the hook for this object's lifetime; the destructor removes it so later tests run
  // without it.
  TSleeps() {
    // Called on the sleeping thread: records in that thread's flag whether the sleep went to
    // sleep, and counts each one that did on the semaphore.
    TEventPosterTestHook::OnSleep() = [this](TEventPosterTestHook::TSleep aSleep) {
      tLastSlept = aSleep == TEventPosterTestHook::ESleeps;
      if (tLastSlept) iAsleep.release();
    };
  }
  // Clears the hook so that later sleeps call no object that is gone.
  ~TSleeps() { TEventPosterTestHook::OnSleep() = nullptr; }
  // Returns once another sleep has gone to sleep.
  void AwaitAsleep() { iAsleep.acquire(); }
  // Sleeps until woken from a sleep that went to sleep: an early return
  // (for a wake that came before) does not count.
  static void SleepUntilWoken(int aHandle, KIV_ErrorStruct* aError) {
    // A sleep that returned at once leaves the flag false, so the loop sleeps again until one that
    // really slept has returned.
    do {
      Display_Sleep(aHandle, aError);
    } while (!tLastSlept);
  }

private:
  // Per thread, because several sleepers run on their own threads at once.
  static thread_local bool tLastSlept;
  // Starts at 0: each AwaitAsleep takes one release made by a sleep that went to sleep.
  std::counting_semaphore<16> iAsleep{0};
};

// Each thread's flag starts false, so the first return of a sleep sets it before it is read.
thread_local bool TSleeps::tLastSlept = false;

// A sleeper on a thread of its own; Woke tells whether it was woken within
// a generous wait. One that was not is woken until it ends, so that the
// case goes on.
class TSleeperThread {
public:
  // The thread is started in the last member initializer. Members are built in declaration order,
  // so the promise and future already exist when the thread body runs.
  TSleeperThread(int aHandle, KIV_ErrorStruct* aError)
      : iHandle(aHandle), iError(aError), iThread([this] {
          TSleeps::SleepUntilWoken(iHandle, iError);
          iWoken.set_value();
        }) {}
  // Keeps waking every 10 ms until the sleeper has ended, so a sleeper that was not woken in time
  // still lets the test finish, and then joins it.
  ~TSleeperThread() {
    while (iFuture.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) Display_Wake(iHandle, iError);
    iThread.join();
  }
  // True when the sleeper ended within 10 seconds.
  bool Woke() { return iFuture.wait_for(std::chrono::seconds(10)) == std::future_status::ready; }

private:
  const int iHandle;
  KIV_ErrorStruct* const iError;
  std::promise<void> iWoken;
  // Taken from the promise at construction; both Woke and the destructor wait on it.
  std::future<void> iFuture = iWoken.get_future();
  std::thread iThread;
};

// A queued event makes Sleep return at once, and so does a wake left from before. One wake reaches
// every thread asleep on the display. Queuing an event wakes a sleeper, and that event is still
// there to dispatch afterwards.
TEST_F(EventLoopTest, SleepReturnsAtOnceWithAQueuedEventOrAWakeAndOtherwiseWhenWoken) {
  TSleeps sleeps;
  RunClient([&] {
    Post();
    // Returns at once because an event is queued; the dispatch after it runs that event.
    Display_Sleep(iHandle, &iError);
    EXPECT_EQ(Display_ReadAndDispatch(iHandle, &iError), 1);
    // A wake with nobody asleep is kept for the thread's next sleep.
    Display_Wake(iHandle, &iError);
    // Returns at once, using the wake that was kept.
    Display_Sleep(iHandle, &iError);
    {
      // Two threads asleep on one display: one wake reaches each.
      TSleeperThread first(iHandle, &iError);
      TSleeperThread second(iHandle, &iError);
      // Both sleepers must be asleep before the wake; a wake sent earlier would be kept for one
      // thread's next sleep instead.
      sleeps.AwaitAsleep();
      sleeps.AwaitAsleep();
      Display_Wake(iHandle, &iError);
      EXPECT_TRUE(first.Woke());
      EXPECT_TRUE(second.Woke());
    }
    {
      // An event queued while a thread sleeps wakes it.
      TSleeperThread sleeper(iHandle, &iError);
      sleeps.AwaitAsleep();
      // Posting is the only wake here; the event stays queued.
      Post();
      EXPECT_TRUE(sleeper.Woke());
    }
    // The event posted to wake the sleeper is still queued and runs here.
    EXPECT_EQ(Display_ReadAndDispatch(iHandle, &iError), 1);
    // The display was built with null arguments, and its callbacks read as null.
    EXPECT_EQ(Display_GetCallbacks(iHandle), nullptr);
    ReleaseClientSession();
  });
}

// All four insets are overwritten with 0, without a request and without making a session.
TEST(CInterface, InsetsAreZeroAndNeedNoRequest) {
  int insets[4] = {7, 7, 7, 7};
  KIV_ErrorStruct error = {0, nullptr, 0};
  Display_GetInsets(1, &insets[0], &insets[1], &insets[2], &insets[3], &error);
  EXPECT_EQ(insets[0] | insets[1] | insets[2] | insets[3], 0);
  EXPECT_EQ(Dll::Tls(), nullptr);
}

// convertToNativeString makes a view over the caller's characters. The view itself is allocated
// (flag 1), but its data pointer is the caller's text, flagged 0 as not owned. A length of 0 still
// makes a view. When the view cannot be allocated, the result is null with flag 0.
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

// Null strings and lists give null data with flag 0 and a length of 0, whatever the index.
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

// A list element is a new view, flagged 1, of the list's own characters: its Ptr() equals the
// entry's. An empty entry gives a view of length 0, and indexes out of range (2 and -1) give null
// with flag 0. The trap cleanup is made first because AppendL runs inside TRAPD.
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
  // Deleted last, after every use of the list's traps.
  delete cleanup;
}

}  // namespace
