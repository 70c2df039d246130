// Vibration API: switches the device's vibration on and off and reports the
// outcome of a switch-on to the caller's observer.
//
// The library Vibration.dll exports CVibration::NewL as ordinal 1 and
// CVibration::NewLC as ordinal 2:
//
//   typedef Brevik::CVibration* (*TNewL)(Brevik::MVibrationObserver*);
//   Brevik::CVibration* vibration =
//       LibraryFunctionCast<TNewL>(lib.Lookup(1))(observer);
#ifndef VIBRATION_H
#define VIBRATION_H

#include <e32base.h>

namespace Brevik {

class CVibration;

class MVibrationObserver {
public:
  // The vibration was switched on or off by the device itself.
  virtual void VibrationStateChanged(CVibration* aVibration, TBool aOn) = 0;
  // The outcome of CVibration::VibrationOn. The observer may delete
  // aVibration here.
  virtual void VibrationResponse(CVibration* aVibration, TInt aStatus) = 0;
};

class CVibration : public CBase {
public:
  // aObserver may be null; it is not owned.
  IMPORT_C static CVibration* NewL(MVibrationObserver* aObserver);
  IMPORT_C static CVibration* NewLC(MVibrationObserver* aObserver);

  virtual TVersion Version() = 0;
  // Vibrates with the given intensity for the given duration; the outcome
  // reaches the observer's VibrationResponse.
  virtual void VibrationOn(TUint8 aIntensity, TUint8 aDuration) = 0;
  virtual void VibrationOff() = 0;
};

}  // namespace Brevik

#endif
