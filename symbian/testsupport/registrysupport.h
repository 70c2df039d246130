// What the Java bindings' registry needs of the toolkit below it, for
// programs that run the bindings under a VM before the display exists: a
// display record holding the registry, widgets of such a display, the
// requests that store the registry and the targets (answered in the
// user-interface thread of TUiThread), and a native lookup of the
// registry's three natives. Include it in one source file of a program: it
// defines the display's registry read.
#ifndef REGISTRYSUPPORT_H
#define REGISTRYSUPPORT_H

#include <com_vyx_kiv_r7kt_OS.h>
#include <eventposter.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <tarn.h>
#include <widgetpeer.h>

#include <cstring>
#include <initializer_list>
#include <utility>

struct TTestDisplay {
  CallbackLookup* iCallbacks = nullptr;
};

class TTestWidget : public CWidgetPeer {
public:
  explicit TTestWidget(TTestDisplay& aDisplay) : CWidgetPeer(0), iDisplay(aDisplay) {}
  // The widget's display is the test's record, reached by request.
  CDisplay* getDisplay() const override { return nullptr; }
  TTestDisplay& iDisplay;
};

// Answers Display_SetCallbacks, Widget_SetCallbackTarget (through the
// poster's widget registry) and Widget_GetDisplay; false for other codes.
inline bool AnswerRegistryRequest(CEventPoster& aPoster, TInt aCode, TInt a0, TInt a1, TInt& aResult) {
  aResult = 0;
  switch (aCode) {
    case EDisplay_SetCallbacks:
      AddressOf<TTestDisplay>(a0)->iCallbacks = AddressOf<CallbackLookup>(a1);
      return true;
    case EWidget_SetCallbackTarget:
      aResult = AddressValue(aPoster.widgetSetData(AddressOf<TTestWidget>(a0), AddressOf<CallbackTarget>(a1)));
      return true;
    case EWidget_GetDisplay:
      aResult = AddressValue(&AddressOf<TTestWidget>(a0)->iDisplay);
      return true;
  }
  return false;
}

typedef std::pair<const char*, TTarnFunc> TNativeRow;

// The registry's natives and aMore, by JNI name.
inline TTarnFunc LookupNative(const char* aName, std::initializer_list<TNativeRow> aMore = {}) {
  static const TNativeRow KRegistryNatives[] = {
      {"Java_com_vyx_kiv_r7kt_OS_Display_1InitCallbacks",
       reinterpret_cast<TTarnFunc>(&Java_com_vyx_kiv_r7kt_OS_Display_1InitCallbacks)},
      {"Java_com_vyx_kiv_r7kt_OS_Display_1RegisterCallback",
       reinterpret_cast<TTarnFunc>(&Java_com_vyx_kiv_r7kt_OS_Display_1RegisterCallback)},
      {"Java_com_vyx_kiv_r7kt_OS_Widget_1SetData",
       reinterpret_cast<TTarnFunc>(&Java_com_vyx_kiv_r7kt_OS_Widget_1SetData)},
  };
  for (const TNativeRow& row : KRegistryNatives) {
    if (std::strcmp(row.first, aName) == 0) {
      return row.second;
    }
  }
  for (const TNativeRow& row : aMore) {
    if (std::strcmp(row.first, aName) == 0) {
      return row.second;
    }
  }
  return nullptr;
}

// The display keeps the registry; here it is the test's display record.
extern "C" CallbackLookup* Display_GetCallbacks(int aDisplayHandle) {
  return aDisplayHandle ? AddressOf<TTestDisplay>(aDisplayHandle)->iCallbacks : nullptr;
}

#endif
