// The launcher executable's entry points and the sections that launchforge
// rewrites in a copy: .VYXLAUN (the application UID, also named by the
// symbol ".VYXLAUN") and .SYMBIAN (the emulator image header).
#include <eikstart.h>
#include <flogger.h>

#include "launcher.h"

namespace {

// The platform's emulator image header: UIDs, priority, secure and vendor
// ids, capabilities, module version and flags, 48 bytes.
struct TEmulatorImageHeader {
  TUint32 iUids[3];
  TUint32 iPriority;
  TUint32 iSecureId;
  TUint32 iVendorId;
  TUint32 iCapabilities[2];
  TUint32 iSpare[2];
  TUint32 iModuleVersion;
  TUint32 iFlags;
};
static_assert(sizeof(TEmulatorImageHeader) == 48);

}  // namespace

// Read through a volatile object: the compiler must take the word from the
// section, where launchforge may have written another UID. The build adds
// the symbol ".VYXLAUN" for it (the name of its section, which the
// assembler keeps for the section itself), as the device build has it.
extern "C" __attribute__((section(".VYXLAUN"), used)) const volatile TUint32 gApplicationUid = 0x10012003;

__attribute__((section(".SYMBIAN"), used)) extern const TEmulatorImageHeader KEmulatorImageHeader = {
    {0x1000007A, 0x100039CE, 0x10012003}, 350, 0x10012003, 0, {0, 0}, {0, 0}, 0x00010000, 0};

CApaApplication* NewApplication() {
  _LIT(KStartFolder, "tarn");
  _LIT(KStartFile, "launcher");
  _LIT(KLaunched, "launched");
  RFileLogger::Write(KStartFolder, KStartFile, EFileLoggingModeAppend, KLaunched);
  return new TarnLauncherApplication;
}

TInt E32Main() { return EikStart::RunApplication(NewApplication); }

extern "C" TInt _E32Startup() { return E32Main(); }

EXPORT_ORDINAL_TABLE(NewApplication, _E32Startup);
