// Files of the emulated drives: a platform name such as
// "Z:\Resource\Apps\kivpeer10.rsc" is the file z/resource/apps/kivpeer10.rsc
// under the emulator root ($EMULATOR_ROOT, else "build/emulator"), each
// part matched in any case.
#ifndef EMULATORFILE_H
#define EMULATORFILE_H

#include <e32std.h>

#include <string>

// The host path of an existing file; empty when the name is not a drive
// path ("X:\..."), has a part that is empty, "." or "..", or holds
// characters outside printable ASCII, or when a part is missing.
std::string EmulatorFilePath(const TDesC16& aName);

// The whole file: KErrNotFound when it is not there, KErrTooBig when it
// holds more than aMaxBytes.
TInt ReadEmulatorFile(const TDesC16& aName, size_t aMaxBytes, std::string& aBytes);

// The text of a UTF-8 line of such a file as 16-bit characters (those
// beyond them as U+FFFD); EFalse when the bytes are not UTF-8.
TBool DecodeUtf8(const std::string& aBytes, std::u16string& aText);

#endif
