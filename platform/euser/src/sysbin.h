// The emulator's root folder and its sys/bin folder, from which RLibrary
// loads libraries and RProcess starts programs.
#ifndef EUSER_SRC_SYSBIN_H
#define EUSER_SRC_SYSBIN_H

#include <e32std.h>

#include <string>
#include <vector>

// $EMULATOR_ROOT, or "build/emulator" when it is not set.
std::string EmulatorRoot();
std::string SysBin();

// The file part of a platform name ("Z:\sys\bin\Foo.dll" gives "Foo.dll"),
// as 8-bit text; empty when it holds characters no file name here has.
std::string PlatformFileName(const TDesC16& aName);

// The path of the sys/bin entry whose name matches aName in any case, or
// empty when there is none.
std::string FindInSysBin(const std::string& aName);

// The names of the sys/bin entries.
std::vector<std::string> SysBinEntries();

#endif
