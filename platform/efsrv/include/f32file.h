// The file server: sessions, files, entries and file-name parsing. The
// emulator's drives C:, D: and Z: are the folders c/, d/ and z/ under the
// emulator root ($EMULATOR_ROOT, else build/emulator); names are matched
// without regard to case, and a name cannot reach outside its drive's
// folder. Z: is the phone's ROM: it cannot be written.
#ifndef F32FILE_H
#define F32FILE_H

#include <e32base.h>
#include <e32std.h>

class CFileRecord;

// File modes: one share mode, then access bits.
enum TFileMode {
  EFileShareExclusive = 0x0,
  EFileShareReadersOnly = 0x1,
  EFileShareAny = 0x2,
  EFileShareReadersOrWriters = 0x3,
  EFileStream = 0x0,
  EFileStreamText = 0x100,
  EFileRead = 0x0,
  EFileWrite = 0x200,
};

enum TSeek { ESeekAddress, ESeekStart, ESeekCurrent, ESeekEnd };

const TUint KEntryAttNormal = 0x0;
const TUint KEntryAttDir = 0x10;
const TInt KMaxFileName = 256;

// What the file server knows of one file or folder.
class TEntry {
public:
  TEntry() : iAtt(0), iSize(0) {}
  TBool IsDir() const { return (iAtt & KEntryAttDir) != 0; }
  TUint iAtt;
  TInt iSize;
  TBuf16<KMaxFileName> iName;
};

// A session with the file server. Relative names are taken against the
// session path, "C:\" at first.
class RFs {
public:
  RFs() : iConnected(EFalse) {}
  TInt Connect(TInt aMessageSlots = -1);
  void Close();
  TInt SessionPath(TDes16& aPath) const;
  TInt SetSessionPath(const TDesC16& aPath);
  // KErrNotFound for a missing file, KErrPathNotFound for a missing
  // folder on the way.
  TInt Entry(const TDesC16& aName, TEntry& aEntry) const;
  // Makes every missing folder of the path part of aPath (a name ending in
  // "\" is all path); KErrAlreadyExists when there was none to make.
  TInt MkDirAll(const TDesC16& aPath);
  TInt MkDir(const TDesC16& aPath);
  TInt Delete(const TDesC16& aName);
  // The host path that a platform name stands for (for tests and for the
  // platform's own libraries); KErrBadName for a name that is not valid or
  // leaves its drive, KErrNotReady for a drive the emulator lacks.
  TInt HostPath(const TDesC16& aName, TDes8& aPath) const;

private:
  friend class RFile;
  TInt Resolve(const TDesC16& aName, TBool aForWriting, TDes8& aPath) const;
  TBool iConnected;
  TBuf16<KMaxFileName> iSessionPath;
};

// An open file. Opens obey the share modes of the other handles open on
// the same file in the process: an exclusive open and any other open
// exclude each other, and readers-only admits no writer.
class RFile {
public:
  RFile() : iRecord(nullptr) {}
  TInt Open(RFs& aFs, const TDesC16& aName, TUint aFileMode);
  // KErrAlreadyExists when the file is there.
  TInt Create(RFs& aFs, const TDesC16& aName, TUint aFileMode);
  // Creates the file or empties the one that is there.
  TInt Replace(RFs& aFs, const TDesC16& aName, TUint aFileMode);
  // Creates and opens a file of a unique name ending in ".$$$" in the
  // folder aPath (with or without its closing "\") and answers its full
  // name. KErrBadName for a folder name that is not valid (or too long to
  // hold the file's), KErrPathNotFound for a folder that is not there.
  TInt Temp(RFs& aFs, const TDesC16& aPath, TDes16& aName, TUint aFileMode);
  void Close();
  // Reads up to the descriptor's maximum length (or aLength) from the
  // current position; a read at the end gives an empty descriptor.
  TInt Read(TDes8& aDes) const;
  TInt Read(TDes8& aDes, TInt aLength) const;
  TInt Write(const TDesC8& aDes);
  TInt Seek(TSeek aMode, TInt& aPos) const;
  TInt Size(TInt& aSize) const;
  TInt SetSize(TInt aSize);
  TInt Flush() { return iRecord ? KErrNone : KErrBadHandle; }

private:
  TInt OpenHost(const RFs& aFs, const TDesC16& aName, TUint aFileMode, TInt aHostFlags);
  CFileRecord* iRecord;
};

// The parts of a file name: drive, path, name and extension. Parts missing
// in the name are taken from the related name, then from the default name.
class TParseBase {
public:
  const TDesC16& FullName() const { return iFull; }
  TPtrC16 Drive() const { return iFull.Left(iPathStart); }
  TPtrC16 Path() const { return iFull.Mid(iPathStart, iNameStart - iPathStart); }
  TPtrC16 DriveAndPath() const { return iFull.Left(iNameStart); }
  TPtrC16 Name() const { return iFull.Mid(iNameStart, iExtStart - iNameStart); }
  TPtrC16 Ext() const { return iFull.Mid(iExtStart); }
  TPtrC16 NameAndExt() const { return iFull.Mid(iNameStart); }
  TBool DrivePresent() const { return iPathStart > 0; }
  TBool PathPresent() const { return iNameStart > iPathStart; }
  TBool NamePresent() const { return iExtStart > iNameStart; }
  TBool ExtPresent() const { return iFull.Length() > iExtStart; }

protected:
  TParseBase() : iPathStart(0), iNameStart(0), iExtStart(0) {}
  TInt DoSet(const TDesC16& aName, const TDesC16* aRelated, const TDesC16* aDefault);

  TBuf16<KMaxFileName> iFull;
  TInt iPathStart;
  TInt iNameStart;
  TInt iExtStart;
};

class TParse : public TParseBase {
public:
  // KErrBadName when the combined name is too long or holds a character
  // that no file name may (a control character, <, >, ", /, | or a colon
  // other than the drive's); the wildcards * and ? are parts of names.
  TInt Set(const TDesC16& aName, const TDesC16* aRelated, const TDesC16* aDefault) {
    return DoSet(aName, aRelated, aDefault);
  }
};

class TParsePtrC : public TParseBase {
public:
  explicit TParsePtrC(const TDesC16& aName) { DoSet(aName, nullptr, nullptr); }
};

#endif
