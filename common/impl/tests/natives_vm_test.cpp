// The natives under the VM with -Xcheck:jni, over the real C
// interface and a scripted user-interface thread: the VM finds every
// native of the table by its JNI name, and a Java program creates a
// display, a shell and a composite, runs its event loop in a Java thread
// that sleeps until pen input arrives, uses the clipboard and the device
// queries and disposes everything. The display is a real one (its event
// queue and registry); the shell and composite are peers of the test.
#include <callbacks.h>
#include <com_vyx_kiv_eswt_OS.h>
#include <com_vyx_kiv_r7kt_OS.h>
#include <display.h>
#include <eventrunnable.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <requestrecords.h>
#include <tarn.h>
#include <txtetext.h>
#include <uithread.h>
#include <vmtest.h>
#include <widgetpeer.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "callbackregistry.h"
#include "nativetable.h"
#include "nativetemplates.h"

namespace {

// Every native of the table by its JNI name.
#define KIV_LOOKUP_ROW(aClass, aFamily, aOperation, ...)         \
  {"Java_com_vyx_kiv_" #aClass "_OS_" #aFamily "_1" #aOperation, \
   reinterpret_cast<TTarnFunc>(&KIV_NATIVE_NAME(aClass, aFamily, aOperation))},

struct TNativeRow {
  const char* iName;
  TTarnFunc iAddress;
};

const TNativeRow KNatives[] = {KIV_ALL_NATIVES(KIV_LOOKUP_ROW)};

}  // namespace

// The library's native lookup, the one the launcher's VM binds through.
extern "C" TTarnFunc jni_lookup(const char* aName);

namespace {

// The natives the VM found no row for, and the rows no native matched.
std::mutex gMissingLock;
std::set<std::string> gMissing;
std::set<std::string> gUnmatchedRows;

// A widget peer of the test: the shell or the composite.
class TPeer : public CWidgetPeer {
public:
  explicit TPeer(CDisplay* aDisplay) : CWidgetPeer(0), iDisplay(aDisplay) {}
  CDisplay* getDisplay() const override { return iDisplay; }
  CDisplay* iDisplay;
};

TUiThread* gUiThread;
CDisplay* gDisplay;
TPeer* gComposite;
std::u16string gClipboard;
const TPoint KDpi(120, 121);
const TRect KScreen(0, 0, 240, 320);

std::mutex gSeenLock;
std::string gSeen;
void Seen(const std::string& aWhat) {
  std::lock_guard lock(gSeenLock);
  gSeen += (gSeen.empty() ? "" : " ") + aWhat;
}
std::string TakeSeen() {
  std::lock_guard lock(gSeenLock);
  std::string seen;
  seen.swap(gSeen);
  return seen;
}

std::string Utf8(const TDesC16& aText) {
  std::string text;
  for (TInt i = 0; i < aText.Length(); ++i) {
    text += aText[i] < 0x80 ? std::string(1, char(aText[i])) : "\\u" + std::to_string(aText[i]);
  }
  return text;
}

CDesC16Array* NewList(std::initializer_list<const char16_t*> aNames) {
  CDesC16ArrayFlat* list = new CDesC16ArrayFlat(2);
  for (const char16_t* name : aNames) {
    list->AppendL(TPtrC16(name));
  }
  return list;
}

// The codes of the requests that reached the user-interface thread.
std::string gCodes;
std::string TakeCodes() {
  std::lock_guard lock(gSeenLock);
  std::string codes;
  codes.swap(gCodes);
  return codes;
}

// The cases' requests; false for a code they do not use.
bool HandleCase(TInt aCode, TInt a1, TInt a2, TInt& aResult) {
  aResult = 0;
  switch (aCode) {
    case ELabeledMenuItem_SetText:
      Seen("item text '" + Utf8(*AddressOf<TDesC16>(a1)) + "'");
      return true;
    case EButton_SetLabel:
      Seen("label '" + Utf8(*AddressOf<TDesC16>(a1)) + "'");
      return true;
    case EGraphics_DrawPolyline:
    case EGraphics_DrawPolygon:
    case EGraphics_FillPolygon: {
      const TPoint* points = AddressOf<TPoint>(a1);
      Seen("points " + std::to_string(a2) + " from " + std::to_string(points[0].iX) + "," +
           std::to_string(points[0].iY) + " to " + std::to_string(points[a2 - 1].iX));
      return true;
    }
  }
  return false;
}

// The user-interface thread's side of the requests the program makes.
TInt Handle(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  {
    std::lock_guard lock(gSeenLock);
    char code[16];
    std::snprintf(code, sizeof code, "%s%X", gCodes.empty() ? "" : " ", unsigned(aCode));
    gCodes += code;
  }
  TInt result = 0;
  if (HandleCase(aCode, a1, a2, result)) {
    return result;
  }
  switch (aCode) {
    case EDisplay_New:
      gDisplay = new CDisplay(nullptr, nullptr, nullptr);
      gDisplay->ConstructL();
      Seen("display");
      return AddressValue(gDisplay);
    case EDisplay_SetCallbacks:
      AddressOf<CDisplay>(a0)->SetCallbacks(AddressOf<CallbackLookup>(a1));
      return 0;
    case EShell_New:
      Seen("shell");
      return AddressValue(new TPeer(AddressOf<CDisplay>(a0)));
    case EShell_SetText:
      Seen("title '" + Utf8(*AddressOf<TDesC16>(a1)) + "'");
      return 0;
    case EComposite_New:
      Seen("composite " + std::to_string(a1));
      gComposite = new TPeer(AddressOf<TPeer>(a0)->iDisplay);
      return AddressValue(gComposite);
    case EControl_SetBounds: {
      const TPoint& at = *AddressOf<TPoint>(a1);
      const TSize& size = *AddressOf<TSize>(a2);
      Seen("bounds " + std::to_string(at.iX) + "," + std::to_string(at.iY) + " " + std::to_string(size.iWidth) + "x" +
           std::to_string(size.iHeight));
      return 0;
    }
    case EControl_GetBounds:
      *AddressOf<TRect>(a1) = TRect(10, 20, 40, 60);
      return 0;
    case EWidget_SetCallbackTarget: {
      TPeer* peer = AddressOf<TPeer>(a0);
      return AddressValue(peer->iDisplay->getEventPoster()->widgetSetData(peer, AddressOf<CallbackTarget>(a1)));
    }
    case EWidget_GetDisplay:
      return AddressValue(AddressOf<TPeer>(a0)->iDisplay);
    case EWidget_Dispose: {
      TPeer* peer = AddressOf<TPeer>(a0);
      peer->iDisplay->getEventPoster()->widgetDispose(peer);
      delete peer;
      Seen("dispose");
      return 0;
    }
    case EDisplay_PostPointerEvent: {
      // Pen input for the composite, queued for the event loop.
      CallbackTarget* target = gComposite->getData();
      gDisplay->getEventPoster()->PostWidgetEvent(
          new IntegerCallbackRunnable(target, &PointerCallback, a1, 10, 20, a2, 0), target);
      return 1;
    }
    case EDisplay_PostKeyEvent:
      Seen("key " + std::to_string(a2) + " " + std::to_string(a3));
      return 1;
    case EClipboard_SetText:
      gClipboard.assign(AddressOf<TDesC16>(a0)->Ptr(), AddressOf<TDesC16>(a0)->Length());
      return 0;
    case EClipboard_GetText: {
      CPlainText* text = CPlainText::NewL();
      text->InsertL(0, TPtrC16(gClipboard.data(), TInt(gClipboard.size())));
      return AddressValue(text);
    }
    case EClipboard_FreeText:
      delete AddressOf<CPlainText>(a0);
      Seen("clipboard freed");
      return 0;
    case EDevice_GetDPI:
      return AddressValue(&KDpi);
    case EDevice_GetBounds:
      return AddressValue(&KScreen);
    case EDevice_GetDepth:
      return 16;
    case EDevice_GetTypefaces:
      return AddressValue(NewList({u"Sans", u"Serif"}));
    case EDevice_GetTypefaceVariants:
      Seen("variants of " + Utf8(*AddressOf<TDesC16>(a1)) + " " + std::to_string(a2));
      return AddressValue(NewList({u"1|Sans|8|0|"}));
    case EDevice_FreeStringArray:
      delete AddressOf<CDesC16Array>(a0);
      Seen("list freed");
      return 0;
    case EDevice_Dispose:
      delete AddressOf<CDisplay>(a0);
      gDisplay = nullptr;
      Seen("display disposed");
      return 0;
  }
  Seen("? " + std::to_string(aCode));
  return 0;
}

class NativesVmTest : public vmtest::VmTest {};

TEST_F(NativesVmTest, TheVmBindsEveryNativeThroughTheLookupAndEveryRowMatchesANative) {
  std::lock_guard lock(gMissingLock);
  EXPECT_TRUE(gMissing.empty()) << *gMissing.begin();
  EXPECT_TRUE(gUnmatchedRows.empty()) << *gUnmatchedRows.begin();
  EXPECT_EQ(std::size(KNatives), 278u);
  // The lookup answers each row's own native, none a stand-in.
  for (const TNativeRow& row : KNatives) {
    EXPECT_EQ(jni_lookup(row.iName), row.iAddress) << row.iName;
  }
}

TEST_F(NativesVmTest, AProgramRunsItsDisplayShellCompositeAndEventLoop) {
  TakeSeen();
  const std::string text = vmtest::RunJava("nativetest/App");
  const std::string pen = "composite.pointer 1 10 20 8 0 in event loop";
  EXPECT_EQ(text, "bounds [10, 20, 30, 40] | " + pen + " | " + pen + " | " + pen +
                      " | posted true true true | pen arrived true | clipboard clip \u00fc | device [0, 0, 240, 320] "
                      "[120, 121] 16 true "
                      "[63488, 2016, 31, 0] | typefaces [Sans, Serif] [1|Sans|8|0|] | platform Uikon 2622 [0, 0, 0, "
                      "0] false true");
  EXPECT_EQ(TakeSeen(),
            "display shell title 'Title \\u233' title '' composite 2048 bounds 10,20 30x40 clipboard freed list freed "
            "variants of Sans 0 list freed key 1005 233 dispose dispose display disposed");
}

// A Java case of nativetest.Cases: the text it answers, what the toolkit
// saw and the codes of the requests that reached it (none where the
// native refuses its input).
struct TJavaCase {
  const char* name;
  const char* text;
  const char* seen;
  const char* codes;
};

const TJavaCase KJavaCases[] = {
    {"MenuItemNullAccelerator", "set", "item text 'Open'", "F0002"},
    // Unpaired surrogates pass as the UTF-16 units they are.
    {"LoneSurrogateLabel", "set", "label 'a\\u55296z\\u56320'", "140001"},
    {"HandlesOf0", "0 null null false null null", "", ""},
    {"PolygonPastTheEnd", "ArrayIndexOutOfBoundsException", "", ""},
    {"PolylineNegative", "IllegalArgumentException", "", ""},
    {"FillPolygonNull", "NullPointerException", "", ""},
    {"PolygonFits", "none", "points 2 from 0,0 to 0", "110017"},
    {"PolygonOfTheLargestX", "none", "", ""},
    {"PolylineOfTheLargestX", "none", "points 3 from 0,0 to 3", "11000F"},
    {"SelectIndicesPastTheEnd", "ArrayIndexOutOfBoundsException", "", ""},
    {"SoundNegative", "IllegalArgumentException", "", ""},
    {"SoundPastTheEnd", "ArrayIndexOutOfBoundsException", "", ""},
    {"FileDataNull", "NullPointerException", "", ""},
    {"ByteDataShort", "ArrayIndexOutOfBoundsException", "", ""},
    {"ByteDataPaletteShort", "ArrayIndexOutOfBoundsException", "", ""},
    {"IntDataPastAnInt", "ArrayIndexOutOfBoundsException", "", ""},
    {"IntDataAlphaShort", "ArrayIndexOutOfBoundsException", "", ""},
    {"RgbNegativeScanFits", "none", "", ""},
    {"RgbNegativeScanBeforeTheStart", "ArrayIndexOutOfBoundsException", "", ""},
    {"RgbNull", "NullPointerException", "", ""},
    {"PaletteNull", "NullPointerException", "", ""},
};

class JavaCaseTest : public NativesVmTest, public ::testing::WithParamInterface<TJavaCase> {};

TEST_P(JavaCaseTest, AnswersAndReachesTheToolkitAsItShould) {
  const TJavaCase& c = GetParam();
  TakeSeen();
  TakeCodes();
  EXPECT_EQ(vmtest::RunJava("nativetest/Cases", c.name), c.text);
  EXPECT_EQ(TakeSeen(), c.seen);
  EXPECT_EQ(TakeCodes(), c.codes);
}

INSTANTIATE_TEST_SUITE_P(Cases, JavaCaseTest, ::testing::ValuesIn(KJavaCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

}  // namespace

int main(int aArgc, char** aArgv) {
  TUiThread uiThread(&Handle);
  if (uiThread.Started() != KErrNone) {
    return 1;
  }
  gUiThread = &uiThread;
  TTarnConfig config;
  config.iClassPath = {TARN_VMTEST_JAR, KIV_JAVA_CLASS_DIR, NATIVETEST_CLASSES};
  config.iLookup = &jni_lookup;
  config.iMissing = [](const std::string& aName) {
    std::lock_guard lock(gMissingLock);
    gMissing.insert(aName);
  };
  for (const TNativeRow& row : KNatives) {
    config.iRows.push_back(row.iName);
  }
  config.iUnmatchedRow = [](const std::string& aName) {
    std::lock_guard lock(gMissingLock);
    gUnmatchedRows.insert(aName);
  };
  const int result = vmtest::Main(aArgc, aArgv, config);
  TUiThread::StopFromClient();
  return result;
}
