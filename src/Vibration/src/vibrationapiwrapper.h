// The emulator's vibration: drives no hardware, reports every switch-on as a
// success at once and ignores switch-off.
#ifndef VIBRATIONAPIWRAPPER_H
#define VIBRATIONAPIWRAPPER_H

#include <vibration.h>

namespace Brevik {

class CVibrationAPIWrapper : public CVibration {
public:
  static CVibrationAPIWrapper* NewL(MVibrationObserver* aObserver);
  static CVibrationAPIWrapper* NewLC(MVibrationObserver* aObserver);

  TVersion Version() override;
  void VibrationOn(TUint8 aIntensity, TUint8 aDuration) override;
  void VibrationOff() override;

private:
  explicit CVibrationAPIWrapper(MVibrationObserver* aObserver);
  void ConstructL();
  void ResponsFromVibrationPlugin(TInt aStatus);

private:
  MVibrationObserver* iObserver;
};

}  // namespace Brevik

#endif
