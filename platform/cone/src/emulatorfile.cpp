// Files of the emulated drives.
#include <emulatorfile.h>
#include <f32file.h>

// Opens a file-server session of its own for each call and closes it before returning.
TInt ReadEmulatorFile(const TDesC16& aName, TInt aMaxBytes, std::string& aBytes) {
  RFs fs;
  TInt error = fs.Connect();
  if (error != KErrNone) return error;
  RFile file;
  error = file.Open(fs, aName, EFileRead | EFileShareReadersOnly);
  TInt size = 0;
  if (error == KErrNone) error = file.Size(size);
  // A file over the limit is refused before any byte is read.
  if (error == KErrNone && size > aMaxBytes) error = KErrTooBig;
  if (error == KErrNone) {
    aBytes.assign(size_t(size), '\0');
    // Reads straight into the string's storage; a read shorter than the size becomes KErrCorrupt.
    TPtr8 bytes(reinterpret_cast<TUint8*>(aBytes.data()), 0, size);
    error = file.Read(bytes);
    if (error == KErrNone && bytes.Length() != size) error = KErrCorrupt;
  }
  file.Close();
  fs.Close();
  // A bad name, a missing path and a drive that is not ready all count as KErrNotFound.
  return error == KErrBadName || error == KErrPathNotFound || error == KErrNotReady ? KErrNotFound : error;
}

TBool DecodeUtf8(const std::string& aBytes, std::u16string& aText) {
  aText.clear();
  for (size_t i = 0; i < aBytes.size();) {
    const unsigned char lead = aBytes[i];
    // The lead byte picks the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4.
    // A continuation byte or F8 to FF gives 0 and fails.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > aBytes.size()) return EFalse;
    // The mask keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = aBytes[i + k];
      if ((next >> 6) != 2) return EFalse;
      code = code << 6 | (next & 0x3F);
    }
    static const char32_t KLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 gives 0, below 0x80), code points past U+10FFFF and
    // surrogates. On failure aText keeps what was decoded so far.
    if (code < KLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return EFalse;
    aText += code > 0xFFFF ? u'\uFFFD' : char16_t(code);
    i += length;
  }
  return ETrue;
}
