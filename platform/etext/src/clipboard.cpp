// Stores, dictionaries and the process's clipboard.
#include <baclipb.h>

#include <mutex>
#include <new>

namespace {

// Standard containers report exhaustion by exception; the platform by a
// leave.
template <typename TFunction> void LeaveOnNoMemory(TFunction aFunction) {
  // Running the call inside the try turns an allocation failure in a string, vector or map
  // operation into a KErrNoMemory leave, so no C++ exception escapes into platform code.
  try {
    aFunction();
  } catch (const std::bad_alloc&) {
    User::Leave(KErrNoMemory);
  }
}

// The clipboard's content: the last committed store and dictionary.
struct TClipboardContent {
  // One lock guards both pointers, so a reader never copies a store paired with another commit's
  // dictionary.
  std::mutex iLock;
  CStreamStore* iStore = nullptr;
  CStreamDictionary* iDictionary = nullptr;
};

TClipboardContent& Content() {
  // Built on first use and kept until the process ends; null pointers mean nothing has been
  // committed yet.
  static TClipboardContent content;
  return content;
}

}  // namespace

CStreamStore* CStreamStore::NewL() { return new (ELeave) CStreamStore; }

TStreamId CStreamStore::WriteL(const TDesC16& aData) {
  LeaveOnNoMemory(
      [&] { iStreams.emplace_back(reinterpret_cast<const char16_t*>(aData.Ptr()), size_t(aData.Length())); });
  // Ids are 1-based, which leaves 0 for KNullStreamId: the second stream written gets id 2 and is
  // stored at index 1.
  return TStreamId(TUint32(iStreams.size()));
}

TPtrC16 CStreamStore::Read(TStreamId aId) const {
  // Id 0 and ids past the last stream give an empty pointer instead of an out-of-range index.
  if (aId.Value() == 0 || aId.Value() > iStreams.size()) return TPtrC16();
  const std::u16string& stream = iStreams[aId.Value() - 1];
  return TPtrC16(reinterpret_cast<const TText16*>(stream.data()), TInt(stream.size()));
}

void CStreamStore::CopyFromL(const CStreamStore& aStore) {
  LeaveOnNoMemory([&] { iStreams = aStore.iStreams; });
}

CStreamDictionary* CStreamDictionary::NewL() { return new (ELeave) CStreamDictionary; }

void CStreamDictionary::AssignL(TUid aUid, TStreamId aId) {
  LeaveOnNoMemory([&] { iEntries[aUid.iUid] = aId; });
}

TStreamId CStreamDictionary::At(TUid aUid) const {
  const auto entry = iEntries.find(aUid.iUid);
  return entry == iEntries.end() ? KNullStreamId : entry->second;
}

void CStreamDictionary::CopyFromL(const CStreamDictionary& aDictionary) {
  LeaveOnNoMemory([&] { iEntries = aDictionary.iEntries; });
}

CClipboard* CClipboard::NewForReadingL(RFs& aFs) {
  CClipboard* clipboard = NewForReadingLC(aFs);
  CleanupStack::Pop(clipboard);
  return clipboard;
}

CClipboard* CClipboard::NewForReadingLC(RFs&) {
  CClipboard* clipboard = new (ELeave) CClipboard;
  CleanupStack::PushL(clipboard);
  clipboard->ConstructL(ETrue);
  return clipboard;
}

CClipboard* CClipboard::NewForWritingLC(RFs&) {
  CClipboard* clipboard = new (ELeave) CClipboard;
  CleanupStack::PushL(clipboard);
  clipboard->ConstructL(EFalse);
  return clipboard;
}

// A reader works on a copy, so that a writer committing meanwhile (from
// another thread) leaves it alone.
void CClipboard::ConstructL(TBool aForReading) {
  iForReading = aForReading;
  iStore = CStreamStore::NewL();
  iDictionary = CStreamDictionary::NewL();
  if (!aForReading) return;
  TClipboardContent& content = Content();
  std::lock_guard lock(content.iLock);
  // With nothing committed, the reader keeps an empty store and dictionary, and PasteFromStoreL
  // finds no plain text in them.
  if (content.iStore) {
    iStore->CopyFromL(*content.iStore);
    iDictionary->CopyFromL(*content.iDictionary);
  }
}

CClipboard::~CClipboard() {
  delete iStore;
  delete iDictionary;
}

void CClipboard::CommitL() {
  // A reader holds a private copy, so committing it is refused with KErrAccessDenied.
  if (iForReading) User::Leave(KErrAccessDenied);
  // The copies are made before the lock is taken, so a leave leaves the committed content as it
  // was; the cleanup stack frees any copy already made.
  CStreamStore* store = CStreamStore::NewL();
  CleanupStack::PushL(store);
  store->CopyFromL(*iStore);
  CStreamDictionary* dictionary = CStreamDictionary::NewL();
  CleanupStack::PushL(dictionary);
  dictionary->CopyFromL(*iDictionary);
  CleanupStack::Pop(2);
  TClipboardContent& content = Content();
  std::lock_guard lock(content.iLock);
  // The swap happens under the lock, so a reader copies either the old pair or the new one.
  delete content.iStore;
  delete content.iDictionary;
  content.iStore = store;
  content.iDictionary = dictionary;
}
