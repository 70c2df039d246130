// CDisplay: the beep sequence, the one-shot timers, the system colours,
// the screen, the caption and synthetic input.
#include <apgwgnam.h>
#include <coemain.h>
#include <eikappui.h>
#include <eikdoc.h>
#include <eikenv.h>
#include <gulutil.h>
#include <mdaaudiotoneplayer.h>

#include <kivaddress.h>
#include "colorpeer.h"
#include "display.h"
#include "displaytimer.h"
#include "displaytypeface.h"
#include "fontpeer.h"
#include "imagepeer.h"

#include <algorithm>

namespace {

const TInt KBeepFrequency = 1000;
const TInt64 KBeepDuration = 1000000;  // microseconds
const TInt KDisplayTimerPriority = 20;
const TInt KDpi = 72;

// The logical colour of each system colour id.
const TLogicalColor KSystemColors[] = {
    EColorWindowBackground,            // 0
    EColorControlHighlightBackground,  // 1
    EColorControlHighlightText,        // 2
    EColorControlBackground,           // 3
    EColorControlBackground,           // 4
    EColorControlText,                 // 5
    EColorControlBackground,           // 6
    EColorWindowBackground,            // 7
    EColorWindowText,                  // 8
    EColorWindowText,                  // 9
    EColorMenubarBackground,           // 10
    EColorMenubarText,                 // 11
    EColorLabelText,                   // 12
    EColorWindowBackground,            // 13
    EColorLabelTextEmphasis,           // 14
    EColorLabelTextEmphasis,           // 15
    EColorLabelText,                   // 16
    EColorControlBackground,           // 17
    EColorControlText,                 // 18
    EColorControlHighlightText,        // 19
    EColorControlHighlightText,        // 20
    EColorControlDimmedText,           // 21
    EColorControlDimmedText,           // 22
    EColorScrollBarShaft,              // 23
    EColorWindowBackground,            // 24
    EColorWindowText,                  // 25
};

// The raw event of a Java button going down (aType 1) or up.
struct TButtonEvent {
  int iJavaButton;
  TRawEvent::TType iDown;
  TRawEvent::TType iUp;
};
const TButtonEvent KButtonEvents[] = {
    {8, TRawEvent::EButton1Down, TRawEvent::EButton1Up},
    {16, TRawEvent::EButton2Down, TRawEvent::EButton2Up},
    {32, TRawEvent::EButton3Down, TRawEvent::EButton3Up},
};

const int KKeyDown = 1;

const TInt KDescriptorArrayGranularity = 8;
const TInt KHeightListGranularity = 50;
const TInt KTwipsPerPoint = 20;
_LIT(KDefaultTypefaceName, "System");
_LIT(KVariantFormat, "1|%S|%d|%d|");
// Plain, bold, italic, bold and italic in the font style bits.
const int KVariantStyles[] = {0, 2, 4, 6};
const int KSystemFontSize = 12;
const int KSystemFontStyle = 0;

}  // namespace

TInt TypefaceInfoOrderFunc(const TypefaceInfo& aFirst, const TypefaceInfo& aSecond) {
  return aFirst.name.Compare(aSecond.name);
}

namespace {

// An entry for the name, to look one up.
TBool KeyFor(const TDesC16* aName, TypefaceInfo& aKey) {
  if (!aName || aName->Length() > KMaxTypefaceInfoName) return EFalse;
  aKey.name = *aName;
  return ETrue;
}

}  // namespace

// Only the first beep of a run starts preparing a tone. Later calls only raise fBeepCount, and the
// completion callbacks play the rest one after another. For example, three quick calls leave the
// count at 3, and each finished play lowers it by one and prepares again until it reaches 0.
void CDisplay::beep() {
  if (!fToneUtility) {
    fToneUtility = CMdaAudioToneUtility::NewL(*this, nullptr);
  }
  if (++fBeepCount == 1) {
    fToneUtility->PrepareToPlayTone(KBeepFrequency, TTimeIntervalMicroSeconds(KBeepDuration));
  }
}

// On success the prepared tone plays, and MatoPlayComplete continues the chain. On failure this
// beep is dropped, and the next pending one, if any, is prepared anew.
void CDisplay::MatoPrepareComplete(int aError) {
  if (aError == KErrNone) {
    fToneUtility->Play();
    return;
  }
  --fBeepCount;
  if (fToneUtility->State() == EMdaAudioToneUtilityPrepared) {
    fToneUtility->CancelPrepare();
  }
  if (fBeepCount > 0) {
    fToneUtility->PrepareToPlayTone(KBeepFrequency, TTimeIntervalMicroSeconds(KBeepDuration));
  }
}

// The play result is ignored: each finished play uses up one pending beep.
void CDisplay::MatoPlayComplete(int) {
  if (--fBeepCount > 0) {
    fToneUtility->PrepareToPlayTone(KBeepFrequency, TTimeIntervalMicroSeconds(KBeepDuration));
  }
}

// The timer stays in fTimers until timerDone runs. The list is kept in address order so that
// timerDone can find the timer by binary search.
void CDisplay::startTimer(int aMilliseconds, int aId) {
  CDisplayTimer* timer = CDisplayTimer::NewL(this, aMilliseconds, aId);
  fTimers.InsertInAddressOrder(timer);
  timer->start();
}

// A timer not in the list is still deleted.
void CDisplay::timerDone(CDisplayTimer* aTimer) {
  const TInt index = fTimers.FindInAddressOrder(aTimer);
  if (index >= 0) {
    fTimers.Remove(index);
  }
  delete aTimer;
}

// ConstructL runs under the cleanup stack, so a leave frees the half-made timer. The timer joins
// the active scheduler only after it is fully built.
CDisplayTimer* CDisplayTimer::NewL(CDisplay* aDisplay, int aMilliseconds, int aId) {
  CDisplayTimer* self = new (ELeave) CDisplayTimer(aDisplay, aMilliseconds, aId);
  CleanupStack::PushL(self);
  self->ConstructL();
  CActiveScheduler::Add(self);
  CleanupStack::Pop(self);
  return self;
}

CDisplayTimer::CDisplayTimer(CDisplay* aDisplay, int aMilliseconds, int aId)
    : CTimer(KDisplayTimerPriority), fMilliseconds(aMilliseconds), fId(aId), fDisplay(aDisplay), fRemaining(0) {}

void CDisplayTimer::start() {
  // The delay is widened to 64 bits before it is scaled to microseconds. For example, 5,000,000 ms
  // becomes 5,000,000,000 µs, which does not fit in a TInt.
  fRemaining = TInt64(std::max(fMilliseconds, 0)) * 1000;
  WaitStep();
}

void CDisplayTimer::WaitStep() {
  // Each wait is at most KMaxTInt µs. A delay of 5,000,000,000 µs waits in three steps:
  // 2147483647, 2147483647 and 705032706.
  const TInt64 step = std::min<TInt64>(fRemaining, KMaxTInt);
  fRemaining -= step;
  After(TTimeIntervalMicroSeconds32(TInt(step)));
}

void CDisplayTimer::RunL() {
  // Steps continue only while time remains and the last wait ended with KErrNone. Any other status
  // goes straight on to posting the event.
  if (fRemaining > 0 && iStatus.Int() == KErrNone) {
    WaitStep();
    return;
  }
  // A display that Java deletes in the event deletes this timer with it.
  TLifeWatch shown(fDisplay);
  fDisplay->getEventPoster()->postDisplayTimerEvent(AddressValue(fDisplay), fId);
  // The timer is removed and deleted only while the display lives. After timerDone, this object
  // must not be touched.
  if (!shown.Gone()) fDisplay->timerDone(this);
}

// ---- system colours, screen and caption

CColorPeer* CDisplay::getSystemColor(long aId) {
  // Ids outside the table's 26 entries, including negative ones, fall back to the window
  // background colour.
  const TLogicalColor logical = aId >= 0 && aId < long(sizeof KSystemColors / sizeof KSystemColors[0])
                                    ? KSystemColors[aId]
                                    : EColorWindowBackground;
  const TRgb color = CEikonEnv::Static()->Color(logical);
  // Only red, green and blue are carried over to the new peer.
  return new CColorPeer(TRgb(color.Red(), color.Green(), color.Blue()));
}

int CDisplay::getDoubleClickTime() {
  TTimeIntervalMicroSeconds32 interval;
  TInt distance = 0;
  CCoeEnv::Static()->WsSession().GetDoubleClickSettings(interval, distance);
  // The window server's interval in microseconds is turned into whole milliseconds, rounding down.
  // The distance is read but not used.
  return interval.Int() / 1000;
}

// The name object is the display's only for the call.
void CDisplay::setCaption(const TDesC16& aCaption) {
  CCoeEnv* env = CCoeEnv::Static();
  // The name starts from the root window group's current name; the caption and the document name
  // are both then set to aCaption.
  CApaWindowGroupName* name = CApaWindowGroupName::NewL(env->WsSession(), env->RootWin().Identifier());
  CleanupStack::PushL(name);
  name->SetCaptionL(aCaption);
  name->SetDocNameL(aCaption);
  User::LeaveIfError(name->SetWindowGroupName(env->RootWin()));
  CEikAppUi* appUi = dynamic_cast<CEikAppUi*>(env->AppUi());
  // The task name is updated only when the app UI is an Eikon one that has a document.
  if (appUi && appUi->Document()) appUi->Document()->UpdateTaskNameL(name);
  CleanupStack::PopAndDestroy(name);
}

TPoint* CDisplay::getDPI() {
  // Made on the first call and cached, so every later call returns the same point.
  if (!fDpi) fDpi = new (ELeave) TPoint(KDpi, KDpi);
  return fDpi;
}

TRect* CDisplay::getBounds() {
  // The screen size is read once, on the first call. Later calls return the cached rectangle.
  if (!fBounds) fBounds = new (ELeave) TRect(TPoint(0, 0), getScreenDevice()->SizeInPixels());
  return fBounds;
}

CGraphicsDevice* CDisplay::getGraphicsDevice() { return getScreenDevice(); }

void CDisplay::copyArea(CImagePeer* aImage, const TRect& aRect) {
  getScreenDevice()->CopyScreenToBitmap(aImage->Bitmap(), aRect);
}

// ---- synthetic input

int CDisplay::postKeyEvent(int aType, int aJavaKeyCode, unsigned short aCharacter) {
  // KKeyDown gives a key-down event; any other aType gives key-up.
  const TEventCode code = aType == KKeyDown ? EEventKeyDown : EEventKeyUp;
  TKeyEvent key = {0, 0, 0, 0};
  if (aJavaKeyCode != 0) {
    key.iScanCode = CEventPoster::convertToNativeScanCode(aJavaKeyCode);
    // A Java key with no native scan code simulates nothing and answers 0. A Java code of 0 sends
    // scan code 0 and relies on aCharacter.
    if (key.iScanCode == 0) return 0;
  }
  CCoeEnv* env = CCoeEnv::Static();
  env->SimulateKeyEventL(key, code);
  // Only a press adds an EEventKey. It carries the native key code, or aCharacter when there is
  // none.
  if (aType == KKeyDown) {
    key.iCode = aJavaKeyCode != 0 ? TUint(CEventPoster::convertToNativeKeyCode(aJavaKeyCode)) : 0;
    if (key.iCode == 0) key.iCode = aCharacter;
    env->SimulateKeyEventL(key, EEventKey);
  }
  return 1;
}

int CDisplay::postPointerEvent(int aType, int aJavaButton) {
  RWsSession& ws = CCoeEnv::Static()->WsSession();
  // The raw button event is sent at the pointer cursor's current position, which stays where it
  // is.
  const TPoint position = ws.PointerCursorPosition();
  for (const TButtonEvent& button : KButtonEvents) {
    if (button.iJavaButton != aJavaButton) continue;
    TRawEvent event;
    event.Set(aType == KKeyDown ? button.iDown : button.iUp, position.iX, position.iY);
    ws.SimulateRawEvent(event);
    return 1;
  }
  // A Java button missing from KButtonEvents simulates nothing.
  return 0;
}

int CDisplay::postPointerMoveEvent(const TPoint& aPoint) {
  CCoeEnv::Static()->WsSession().SetPointerCursorPosition(aPoint);
  return 1;
}

// ---- typefaces and fonts

void CDisplay::initFonts() {
  // Runs once. Every later call returns at once, even if the device's typefaces have changed
  // since.
  if (fFontsInitialized) return;
  if (!fTypefaceInfoOrder) fTypefaceInfoOrder = new (ELeave) TLinearOrder<TypefaceInfo>(TypefaceInfoOrderFunc);
  CWsScreenDevice* device = getScreenDevice();
  const TInt count = device->NumTypefaces();
  TBool haveDefault = EFalse;
  for (TInt i = 0; i < count; ++i) {
    TTypefaceSupport support;
    device->TypefaceSupport(support, i);
    TypefaceInfo* info = new (ELeave) TypefaceInfo;
    info->name = support.iTypeface.iName;
    info->isScalable = support.iIsScalable ? 1 : 0;
    info->typeface = support.iTypeface;
    // A name listed already keeps its first entry.
    if (fTypefaceList.InsertInOrder(info, *fTypefaceInfoOrder) != KErrNone) delete info;
    // Only the first typeface named "System" is taken as the default.
    if (!haveDefault && support.iTypeface.iName == KDefaultTypefaceName) {
      fDefaultTypeface = support.iTypeface;
      haveDefault = ETrue;
    }
  }
  // Without "System" the first typeface is the default; without any
  // typeface there is none, and the lists are empty.
  if (!haveDefault && count > 0) {
    TTypefaceSupport support;
    device->TypefaceSupport(support, 0);
    fDefaultTypeface = support.iTypeface;
  }
  fFontsInitialized = 1;
}

// A typeface is listed only if its isScalable flag equals aScalable exactly. Names come in the
// list's sorted order, and the caller owns the array.
CDesC16Array* CDisplay::getTypefaces(int aScalable) {
  initFonts();
  CDesC16ArrayFlat* names = new (ELeave) CDesC16ArrayFlat(KDescriptorArrayGranularity);
  for (TInt i = 0; i < fTypefaceList.Count(); ++i) {
    if (fTypefaceList[i]->isScalable != aScalable) continue;
    TRAPD(error, names->AppendL(fTypefaceList[i]->name));
    (void)error;  // a name that cannot be added is left out
  }
  return names;
}

CDesC16Array* CDisplay::getTypefaceVariants(TDesC16* aName, int aScalable) {
  // A null name answers null rather than an empty array.
  if (!aName) return nullptr;
  initFonts();
  CDesC16ArrayFlat* variants = new (ELeave) CDesC16ArrayFlat(KDescriptorArrayGranularity);
  CleanupStack::PushL(variants);
  const TypefaceInfo* found = nullptr;
  // The search is linear, because it must match the scalability flag as well as the name.
  for (TInt i = 0; i < fTypefaceList.Count() && !found; ++i) {
    if (fTypefaceList[i]->isScalable == aScalable && fTypefaceList[i]->name == *aName) found = fTypefaceList[i];
  }
  if (found) {
    CArrayFixFlat<TInt>* heights = new (ELeave) CArrayFixFlat<TInt>(KHeightListGranularity);
    CleanupStack::PushL(heights);
    FontUtils::GetAvailableHeightsInTwipsL(*getScreenDevice(), found->name, *heights);
    // The extra 32 characters hold the format's fixed text and the two numbers.
    HBufC16* variant = HBufC16::NewLC(aName->Length() + 32);
    for (TInt i = 0; i < heights->Count(); ++i) {
      const TInt points = FontUtils::PointsFromTwips((*heights)[i]);
      // Each height gives four entries. For example, name "System" at 12 points with style 2 gives
      // "1|System|12|2|".
      for (int style : KVariantStyles) {
        variant->Des().Format(KVariantFormat, aName, points, style);
        variants->AppendL(*variant);
      }
    }
    // Destroys the variant buffer and the height list. A name that is not found gives an empty
    // array.
    CleanupStack::PopAndDestroy(2, heights);
  }
  CleanupStack::Pop(variants);
  return variants;
}

TTypeface CDisplay::convertToNativeTypefaceL(const TDesC16* aName) {
  initFonts();
  TypefaceInfo key;
  if (KeyFor(aName, key)) {
    // Binary search on the exact name. A name that is unknown, null or too long for a key yields
    // fDefaultTypeface.
    const TInt index = fTypefaceList.FindInOrder(&key, *fTypefaceInfoOrder);
    if (index >= 0) return fTypefaceList[index]->typeface;
  }
  return fDefaultTypeface;
}

CFontPeer* CDisplay::getSystemFont() {
  CFontPeer* font = new CFontPeer(this);
  if (!font) return nullptr;
  const TPtrC16 name(KDefaultTypefaceName);
  // A failed ConstructL deletes the peer and answers null instead of leaving.
  TRAPD(error, font->ConstructL(&name, KSystemFontSize, KSystemFontStyle));
  if (error != KErrNone) {
    delete font;
    return nullptr;
  }
  return font;
}

int CDisplay::getVerticalPixelsPerInch() {
  // The DPI's 72 points times 20 gives 1440 twips, one inch, which the device converts to vertical
  // pixels.
  return getGraphicsDevice()->VerticalTwipsToPixels(getDPI()->iY * KTwipsPerPoint);
}
