/*
 * Implements the emulator's vibration object behind the two exported factories. CVibration::NewL
 * and NewLC forward to CVibrationAPIWrapper, which uses two-phase construction on the cleanup
 * stack. VibrationOn reports KErrNone to the observer before it returns, and VibrationOff does
 * nothing.
 */
#include "vibrationapiwrapper.h"

namespace Brevik {

namespace {
const TInt KVersionMajor = 1;
const TInt KVersionMinor = 0;
const TInt KVersionBuild = 0;
}  // namespace

EXPORT_C CVibration* CVibration::NewL(MVibrationObserver* aObserver) { return CVibrationAPIWrapper::NewL(aObserver); }

EXPORT_C CVibration* CVibration::NewLC(MVibrationObserver* aObserver) { return CVibrationAPIWrapper::NewLC(aObserver); }

CVibrationAPIWrapper* CVibrationAPIWrapper::NewL(MVibrationObserver* aObserver) {
  CVibrationAPIWrapper* self = NewLC(aObserver);
  CleanupStack::Pop(self);
  return self;
}

CVibrationAPIWrapper* CVibrationAPIWrapper::NewLC(MVibrationObserver* aObserver) {
  CVibrationAPIWrapper* self = new (ELeave) CVibrationAPIWrapper(aObserver);
  CleanupStack::PushL(self);
  self->ConstructL();
  return self;
}

CVibrationAPIWrapper::CVibrationAPIWrapper(MVibrationObserver* aObserver) : iObserver(aObserver) {}

// The emulator has no vibration device to open.
void CVibrationAPIWrapper::ConstructL() {}

TVersion CVibrationAPIWrapper::Version() { return TVersion(KVersionMajor, KVersionMinor, KVersionBuild); }

void CVibrationAPIWrapper::VibrationOn(TUint8 /*aIntensity*/, TUint8 /*aDuration*/) {
  ResponsFromVibrationPlugin(KErrNone);
}

void CVibrationAPIWrapper::VibrationOff() {}

// Skips the callback when the observer is null. The observer may delete this object inside the
// call, so no member may be touched after it, here or in VibrationOn.
void CVibrationAPIWrapper::ResponsFromVibrationPlugin(TInt aStatus) {
  if (iObserver) {
    iObserver->VibrationResponse(this, aStatus);
  }
}

}  // namespace Brevik

// Gives NewL ordinal 1 and NewLC ordinal 2, the numbers clients pass to RLibrary::Lookup.
EXPORT_ORDINAL_TABLE(Brevik::CVibration::NewL, Brevik::CVibration::NewLC);
