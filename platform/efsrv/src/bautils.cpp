// BaflUtils: file helpers of the base application framework.
#include <bautils.h>

TBool BaflUtils::FileExists(const RFs& aFs, const TDesC16& aName) {
  TEntry entry;
  // Entry succeeds for a folder as well, so a folder name also counts as existing.
  return aFs.Entry(aName, entry) == KErrNone;
}

void BaflUtils::NearestLanguageFile(const RFs& aFs, TDes16& aName) {
  TParsePtrC parse(aName);
  const TPtrC16 ext = parse.Ext();
  if (ext.Length() != 4 || ext[0] != '.' || (ext[1] | 0x20) != 'r' || (ext[2] | 0x20) != 's' ||
      (ext[3] | 0x20) != 'c') {
    return;
  }
  // The phone speaks English: language 01.
  TBuf16<KMaxFileName> variant;
  // Drops the last two characters, keeping ".r": "kivpeer10.rsc" becomes "kivpeer10.r01"; the |
  // 0x20 tests above let ".RSC" match too.
  variant.Copy(aName.Left(aName.Length() - 2));
  variant.Append(TChar('0'));
  variant.Append(TChar('1'));
  if (FileExists(aFs, variant)) {
    aName.Copy(variant);
  }
}
