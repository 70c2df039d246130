// CFbsBitmapDevice: a bitmap as a graphics device.
#include <bitdev.h>
#include <bitstd.h>

CFbsBitmapDevice* CFbsBitmapDevice::NewL(CFbsBitmap* aBitmap) {
  // A null bitmap leaves with KErrArgument before any device is allocated.
  if (!aBitmap) User::Leave(KErrArgument);
  CFbsBitmapDevice* device = new (ELeave) CFbsBitmapDevice;
  device->iBitmap = aBitmap;
  return device;
}

TDisplayMode CFbsBitmapDevice::DisplayMode() const { return iBitmap->DisplayMode(); }

TSize CFbsBitmapDevice::SizeInPixels() const { return iBitmap->SizeInPixels(); }

TInt CFbsBitmapDevice::CreateContext(CGraphicsContext*& aGc) {
  CFbsBitGc* gc = nullptr;
  // On failure, gc stays null and is passed back as null with the error.
  const TInt error = CreateContext(gc);
  aGc = gc;
  return error;
}

TInt CFbsBitmapDevice::CreateContext(CFbsBitGc*& aGc) {
  // A leave from NewL becomes the returned error code, and aGc is left unchanged.
  TRAPD(error, aGc = CFbsBitGc::NewL());
  // Activate binds the new context to this device's bitmap and resets its drawing state.
  if (error == KErrNone) aGc->Activate(this);
  return error;
}
