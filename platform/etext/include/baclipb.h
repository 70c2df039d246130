// The clipboard: one store with its dictionary per process, in memory.
// A reader sees what the last committed writer left (nothing before the
// first); a writer starts from an empty store and replaces the clipboard's
// when it commits.
#ifndef BACLIPB_H
#define BACLIPB_H

#include <f32file.h>
#include <s32stor.h>

// The dictionary entry of plain text.
const TUid KClipboardUidTypePlainText = {0x100000CB};

class CClipboard : public CBase {
public:
  static CClipboard* NewForReadingL(RFs& aFs);
  static CClipboard* NewForReadingLC(RFs& aFs);
  static CClipboard* NewForWritingLC(RFs& aFs);
  ~CClipboard();

  CStreamStore& Store() const { return *iStore; }
  CStreamDictionary& StreamDictionary() const { return *iDictionary; }
  // Makes what was written the clipboard's content; leaves with
  // KErrAccessDenied for a clipboard opened for reading.
  void CommitL();

private:
  CClipboard() = default;
  void ConstructL(TBool aForReading);

  CStreamStore* iStore = nullptr;
  CStreamDictionary* iDictionary = nullptr;
  TBool iForReading = EFalse;
};

#endif
