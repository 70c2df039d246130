// RFileLogger over the file server.
#include <flogger.h>

#include <cstdarg>
#include <ctime>

namespace {

// The text of a format in a line's buffer of characters T; what does not
// fit is cut off.
template <class T> TBufT<T, KLogBufferSize> Formatted(const typename TDesFamily<T>::TDesC& aFormat, va_list aList) {
  // Its Overflow does nothing, so formatting that does not fit simply stops at KLogBufferSize
  // characters.
  struct TCutOff : public TDesFamily<T>::TOverflow {
    void Overflow(typename TDesFamily<T>::TDes&) override {}
  } cutOff;
  TBufT<T, KLogBufferSize> text;
  text.AppendFormatList(aFormat, aList, &cutOff);
  return text;
}

// Copies at most aOut's maximum length: 200 characters into a TBuf8<150> keep the first 150. 0xE9
// is kept as it is, and 0x263A becomes '?'.
void Narrow(const TDesC16& aText, TDes8& aOut) {
  aOut.Zero();
  const TInt length = aText.Length() < aOut.MaxLength() ? aText.Length() : aOut.MaxLength();
  for (TInt i = 0; i < length; ++i) {
    const TText c = aText[i];
    aOut.Append(TChar(c > 0xFF ? '?' : c));
  }
}

}  // namespace

RFileLogger::RFileLogger() : iConnected(EFalse), iLogValid(EFalse), iRaw(EFalse) {}

RFileLogger::~RFileLogger() { Close(); }

// Calling it again while connected does nothing and reports success.
TInt RFileLogger::Connect() {
  if (iConnected) {
    return KErrNone;
  }
  const TInt error = iFs.Connect();
  iConnected = error == KErrNone;
  return error;
}

void RFileLogger::Close() {
  // The log file is closed before the file server session it was opened through.
  CloseLog();
  if (iConnected) {
    iFs.Close();
    iConnected = EFalse;
  }
}

// Every early return leaves the log invalid, so later writes do nothing. That happens without a
// session, with an empty folder or name, with a path too long, with a missing folder, or when the
// open fails. For example folder "App" and name "a.txt" need 8 + 3 + 1 + 5 = 17 characters.
void RFileLogger::CreateLog(const TDesC16& aDir, const TDesC16& aName, TFileLoggingMode aMode) {
  CloseLog();
  if (!iConnected) {
    return;
  }
  _LIT16(KLogs, "C:\\Logs\\");
  TBuf16<KMaxFileName> folder;
  if (aDir.Length() == 0 || aName.Length() == 0 ||
      KLogs().Length() + aDir.Length() + 1 + aName.Length() > KMaxFileName) {
    return;
  }
  folder.Copy(KLogs);
  folder.Append(aDir);
  folder.Append(TChar('\\'));
  TEntry entry;
  if (iFs.Entry(folder, entry) != KErrNone || !entry.IsDir()) {
    return;  // logging is off for this folder
  }
  TBuf16<KMaxFileName> name;
  name.Copy(folder);
  name.Append(aName);
  const TUint mode = EFileWrite | EFileShareAny;
  const TBool overwrite = aMode == EFileLoggingModeOverwrite || aMode == EFileLoggingModeOverwriteRaw;
  // Overwrite modes replace the file; append modes open it, and create it when it is not found.
  TInt error = overwrite ? iFile.Replace(iFs, name, mode) : iFile.Open(iFs, name, mode);
  if (error == KErrNotFound) {
    error = iFile.Create(iFs, name, mode);
  }
  if (error != KErrNone) {
    return;
  }
  TInt end = 0;
  // Appending starts after the existing content.
  iFile.Seek(ESeekEnd, end);
  iRaw = aMode == EFileLoggingModeAppendRaw || aMode == EFileLoggingModeOverwriteRaw;
  iLogValid = ETrue;
}

void RFileLogger::CloseLog() {
  if (iLogValid) {
    iFile.Close();
    iLogValid = EFalse;
  }
}

void RFileLogger::WriteLine(const TDesC8& aText) {
  if (!iLogValid) {
    return;
  }
  // The 16 extra bytes hold the 9-character time stamp and CR LF: 150 + 9 + 2 = 161.
  TBuf8<KLogBufferSize + 16> line;
  if (!iRaw) {
    const time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    char stamp[16];
    const size_t length = strftime(stamp, sizeof stamp, "%H:%M:%S\t", &local);
    line.Copy(TPtrC8(reinterpret_cast<const TUint8*>(stamp), TInt(length)));
  }
  line.Append(aText.Left(aText.Length() < KLogBufferSize ? aText.Length() : KLogBufferSize));
  line.Append(TChar('\r'));
  line.Append(TChar('\n'));
  // Other handles may have appended since.
  TInt end = 0;
  iFile.Seek(ESeekEnd, end);
  iFile.Write(line);
}

void RFileLogger::Write(const TDesC8& aText) { WriteLine(aText); }

// The narrowed text is at most KLogBufferSize bytes, matching WriteLine's cut.
void RFileLogger::Write(const TDesC16& aText) {
  TBuf8<KLogBufferSize> text;
  Narrow(aText, text);
  WriteLine(text);
}

void RFileLogger::WriteFormat(TRefByValue<const TDesC16> aFormat, ...) {
  // Nothing is formatted when the log is invalid.
  if (iLogValid) {
    va_list list;
    va_start(list, aFormat);
    Write(Formatted<TText16>(aFormat, list));
    va_end(list);
  }
}

void RFileLogger::WriteFormat(TRefByValue<const TDesC8> aFormat, ...) {
  if (iLogValid) {
    va_list list;
    va_start(list, aFormat);
    WriteLine(Formatted<TText8>(aFormat, list));
    va_end(list);
  }
}

// A logger made just for this line: it writes only if the folder exists, and it is closed again at
// once.
void RFileLogger::Write(const TDesC16& aDir, const TDesC16& aName, TFileLoggingMode aMode, const TDesC16& aText) {
  RFileLogger logger;
  if (logger.Connect() != KErrNone) {
    return;
  }
  logger.CreateLog(aDir, aName, aMode);
  logger.Write(aText);
  logger.Close();
}

void RFileLogger::WriteFormat(const TDesC16& aDir, const TDesC16& aName, TFileLoggingMode aMode,
                              TRefByValue<const TDesC16> aFormat, ...) {
  va_list list;
  va_start(list, aFormat);
  // Formatted into its own buffer first, because the variable arguments cannot be passed on to the
  // static Write.
  const TBufT<TText16, KLogBufferSize> text = Formatted<TText16>(aFormat, list);
  va_end(list);
  Write(aDir, aName, aMode, text);
}
