// TParse: the drive, path, name and extension of a file name.
#include <f32file.h>

namespace {

// The four parts of one name, as offsets into it.
struct TParts {
  TPtrC16 iDrive;
  TPtrC16 iPath;
  TPtrC16 iName;
  TPtrC16 iExt;
};

// Splits on the last "\" and, after it, the last dot: "D:\apps\My.Game.kiv" gives "D:", "\apps\",
// "My.Game" and ".kiv"; a name with no dot has an empty extension.
TParts Split(const TDesC16& aName) {
  TParts parts;
  TInt at = 0;
  // A drive is taken only when the second character is a colon, so "1:" counts as one here.
  if (aName.Length() >= 2 && aName[1] == ':') {
    parts.iDrive.Set(aName.Left(2));
    at = 2;
  }
  TInt lastSlash = -1;
  for (TInt i = at; i < aName.Length(); ++i) {
    if (aName[i] == '\\') {
      lastSlash = i;
    }
  }
  const TInt nameStart = lastSlash >= 0 ? lastSlash + 1 : at;
  parts.iPath.Set(aName.Mid(at, nameStart - at));
  TInt dot = -1;
  for (TInt i = nameStart; i < aName.Length(); ++i) {
    if (aName[i] == '.') {
      dot = i;
    }
  }
  const TInt extStart = dot >= 0 ? dot : aName.Length();
  parts.iName.Set(aName.Mid(nameStart, extStart - nameStart));
  parts.iExt.Set(aName.Mid(extStart));
  return parts;
}

// The part of the name, else of the related name, else of the default.
const TPtrC16& Pick(const TPtrC16 TParts::*aPart, const TParts& aName, const TParts* aRelated, const TParts* aDefault) {
  // With neither a related nor a default name, the name's own part is taken even when empty.
  if ((aName.*aPart).Length() > 0 || (!aRelated && !aDefault)) {
    return aName.*aPart;
  }
  if (aRelated && (aRelated->*aPart).Length() > 0) {
    return aRelated->*aPart;
  }
  // Returns a reference into one of DoSet's TParts, which stay alive until the name is built.
  return aDefault ? aDefault->*aPart : aName.*aPart;
}

// Characters that no file name holds; a colon only as the drive's.
TBool HasBadCharacter(const TDesC16& aName) {
  for (TInt i = 0; i < aName.Length(); ++i) {
    const TText c = aName[i];
    // A colon is allowed only at index 1, where a drive's colon sits.
    if (c < 0x20 || c == '<' || c == '>' || c == '"' || c == '/' || c == '|' || (c == ':' && i != 1)) return ETrue;
  }
  return EFalse;
}

}  // namespace

TInt TParseBase::DoSet(const TDesC16& aName, const TDesC16* aRelated, const TDesC16* aDefault) {
  // Cleared first so a refused name leaves an empty name with all offsets zero.
  iFull.Zero();
  iPathStart = iNameStart = iExtStart = 0;
  if (HasBadCharacter(aName) || (aRelated && HasBadCharacter(*aRelated)) || (aDefault && HasBadCharacter(*aDefault))) {
    return KErrBadName;
  }
  const TParts name = Split(aName);
  TParts related;
  TParts fallback;
  if (aRelated) {
    related = Split(*aRelated);
  }
  if (aDefault) {
    fallback = Split(*aDefault);
  }
  const TParts* relatedParts = aRelated ? &related : nullptr;
  const TParts* defaultParts = aDefault ? &fallback : nullptr;
  const TPtrC16& drive = Pick(&TParts::iDrive, name, relatedParts, defaultParts);
  const TPtrC16& path = Pick(&TParts::iPath, name, relatedParts, defaultParts);
  const TPtrC16& file = Pick(&TParts::iName, name, relatedParts, defaultParts);
  const TPtrC16& ext = Pick(&TParts::iExt, name, relatedParts, defaultParts);
  // iFull holds KMaxFileName characters: "C:\" and 253 more fit, but 254 more are refused.
  if (drive.Length() + path.Length() + file.Length() + ext.Length() > iFull.MaxLength()) {
    return KErrBadName;
  }
  iFull.Append(drive);
  // The offsets are recorded as each part goes in; the accessors in the header cut iFull at them.
  iPathStart = iFull.Length();
  iFull.Append(path);
  iNameStart = iFull.Length();
  iFull.Append(file);
  iExtStart = iFull.Length();
  iFull.Append(ext);
  return KErrNone;
}
