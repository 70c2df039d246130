// Reading the small text files of the emulated drives that the control
// environment and Uikon know (resource files, icon files).
#ifndef EMULATORFILE_H
#define EMULATORFILE_H

#include <e32std.h>

#include <string>

// The whole file, through the file server: KErrNotFound when it is not
// there (or the name is not one of a drive), KErrTooBig when it holds
// more than aMaxBytes.
TInt ReadEmulatorFile(const TDesC16& aName, TInt aMaxBytes, std::string& aBytes);

// The text of a UTF-8 line of such a file as 16-bit characters (those
// beyond them as U+FFFD); EFalse when the bytes are not UTF-8.
TBool DecodeUtf8(const std::string& aBytes, std::u16string& aText);

#endif
