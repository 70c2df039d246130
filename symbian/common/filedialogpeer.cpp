// CFileDialogPeer: the platform's open and save dialogs, and the message
// box.
#include "filedialogpeer.h"

#include <badesca.h>
#include <coemain.h>
#include <f32file.h>
#include <qiksavefiledlg.h>
#include <qikselectfiledlg.h>

#include "display.h"
#include "eventposter.h"
#include "framepeer.h"
#include "stylebits.h"

namespace {

const int KWindowClosing = 201;
const int KMessageBoxAnswer = 0x1000;

_LIT(KFallbackFolder, "C:\\");
_LIT(KTempExtension, ".$$$");

const char* const KMediaTypes[] = {"text/*", "audio/*", "image/*", "video/*"};

CFileDialogPeer* gFirstDialog = nullptr;

// A text that does not fit the buffer is stored empty rather than cut
// into another name; a null text is the empty one.
template <TInt N> void SetWhole(TBuf16<N>& aBuffer, const TDesC16* aText) {
  aBuffer.Zero();
  if (aText && aText->Length() <= N) aBuffer.Copy(*aText);
}

// aFolder, a "\" unless it ends in one (none for an empty folder), then
// aName; EFalse when the result does not fit.
TBool Join(const TDesC16& aFolder, const TDesC16& aName, TDes16& aPath) {
  const TBool separator = aFolder.Length() > 0 && aFolder[aFolder.Length() - 1] != '\\';
  if (aFolder.Length() + (separator ? 1 : 0) + aName.Length() > aPath.MaxLength()) return EFalse;
  aPath.Copy(aFolder);
  if (separator) aPath.Append('\\');
  aPath.Append(aName);
  return ETrue;
}

}  // namespace

CFileDialogPeer::CFileDialogPeer(CFramePeer* aParent, TInt aStyle)
    : CWidgetPeer(aStyle, aParent ? aParent->getDisplay() : nullptr),
      fParent(aParent),
      fX(0),
      fY(0),
      fWidth(0),
      fHeight(0),
      fLastSelectedFile(nullptr),
      fNextDialog(gFirstDialog) {
  gFirstDialog = this;
}

CFileDialogPeer::~CFileDialogPeer() {
  delete fLastSelectedFile;
  for (CFileDialogPeer** link = &gFirstDialog; *link; link = &(*link)->fNextDialog) {
    if (*link != this) continue;
    *link = fNextDialog;
    break;
  }
}

void CFileDialogPeer::FrameDisposed(const CFramePeer* aFrame) {
  for (CFileDialogPeer* dialog = gFirstDialog; dialog; dialog = dialog->fNextDialog) {
    if (dialog->fParent == aFrame) dialog->fParent = nullptr;
  }
}

void CFileDialogPeer::SetBounds(long aX, long aY, long aWidth, long aHeight) {
  fX = aX;
  fY = aY;
  fWidth = aWidth;
  fHeight = aHeight;
}

void CFileDialogPeer::SetFilterPath(const TDesC16* aText) { SetWhole(fFilterPath, aText); }

void CFileDialogPeer::SetFileName(const TDesC16* aText) { SetWhole(fFileName, aText); }

void CFileDialogPeer::SetTitle(const TDesC16* aText) {
  fTitle.Zero();
  if (aText) fTitle.Copy(aText->Left(fTitle.MaxLength()));
}

int CFileDialogPeer::Open() {
  delete fLastSelectedFile;
  fLastSelectedFile = nullptr;

  // The filter path and the file name may together be longer than any
  // name: such a path, or one the parser refuses, is no path.
  TBuf16<2 * KMaxFileName + 1> joined;
  TFileName path;
  TParse parse;
  if (Join(fFilterPath, fFileName, joined) && parse.Set(joined, nullptr, nullptr) == KErrNone) path.Copy(joined);

  // The frame's deactivation and the closing event reach Java at once,
  // and so do the events that the display posts while the dialog is open:
  // Java may dispose the dialog or the display in any of them.
  TLifeWatch self(this);
  CDisplay* display = getDisplay();
  TLifeWatch shown(display);
  if (display) display->fileDialogAboutToOpen(fParent);
  if (self.Gone() || shown.Gone()) return 0;
  TBool confirmed = EFalse;
  TRAPD(error, confirmed = (fStyle & KStyleSave) ? RunSaveDialogL(path) : RunOpenDialogL(path));
  if (self.Gone()) return 0;
  if (error == KErrNone && confirmed) fLastSelectedFile = path.Alloc();
  if (display && !shown.Gone()) {
    if (error == KErrNone) display->getEventPoster()->postWindowEvent(getData(), KWindowClosing);
    if (self.Gone() || shown.Gone()) return 0;
    display->fileDialogClosed(fParent);  // none when the frame went meanwhile
  }
  User::LeaveIfError(error);
  return 1;
}

// The dialog works on a temporary file in the filter path's folder (in
// C:\ when the filter path is no valid folder name); without one no
// dialog is shown and it counts as cancelled.
TBool CFileDialogPeer::RunSaveDialogL(TDes16& aPath) {
  RFs& fs = CCoeEnv::Static()->FsSession();
  RFile temp;
  TFileName tempName;
  TInt error = temp.Temp(fs, fFilterPath, tempName, EFileWrite | EFileShareAny);
  if (error == KErrBadName) {
    fFilterPath = KFallbackFolder;
    error = temp.Temp(fs, fFilterPath, tempName, EFileWrite | EFileShareAny);
  }
  if (error != KErrNone) return EFalse;
  temp.Close();

  TBool confirmed = EFalse;
  TRAPD(leave, confirmed = CQikSaveFileDlg::RunDlgLD(tempName, aPath, &fFilterPath, 0));
  if (leave == KErrNone && confirmed) {
    // The file the dialog left under the chosen name is not Java's.
    fs.Delete(aPath);
    const TInt at = aPath.Find(KTempExtension);
    if (at >= 0 && at == aPath.Length() - KTempExtension().Length()) aPath.SetLength(at);
    TParse parse;
    if (parse.Set(aPath, nullptr, nullptr) != KErrNone || !parse.DrivePresent()) {
      TFileName name(aPath);
      confirmed = Join(fFilterPath, name, aPath);
    }
  }
  fs.Delete(tempName);
  User::LeaveIfError(leave);
  return confirmed;
}

TBool CFileDialogPeer::RunOpenDialogL(TDes16& aPath) {
  CDesCArrayFlat* types = new (ELeave) CDesCArrayFlat(4);
  CleanupStack::PushL(types);
  for (const char* type : KMediaTypes) {
    TBuf16<16> text;
    for (const char* c = type; *c; ++c) text.Append(TChar(*c));
    types->AppendL(text);
  }
  CDesCArrayFlat* files = new (ELeave) CDesCArrayFlat(1);
  CleanupStack::PushL(files);
  const TPtrC16 initial(aPath);
  TBool confirmed = CQikSelectFileDlg::RunDlgLD(*types, *files, &fTitle, &initial, 0);
  // A chosen file whose name does not fit is no name: cut, it would be
  // another file; the dialog counts as cancelled.
  if (confirmed && files->Count() > 0) {
    if ((*files)[0].Length() > aPath.MaxLength()) {
      confirmed = EFalse;
    } else {
      aPath.Copy((*files)[0]);
    }
  }
  CleanupStack::PopAndDestroy(2, types);
  return confirmed;
}

int CMessageBoxPeer::Open(CFramePeer*, int, const TDesC16*, const TDesC16*) { return KMessageBoxAnswer; }
