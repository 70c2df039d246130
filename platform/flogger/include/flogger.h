// The file logger: log files under C:\Logs\<folder>\ as on the phone,
// written only when that folder exists, so that logging is switched on by
// making the folder.
#ifndef FLOGGER_H
#define FLOGGER_H

#include <e32base.h>
#include <f32file.h>

enum TFileLoggingMode {
  EFileLoggingModeUnknown,
  EFileLoggingModeAppend,
  EFileLoggingModeOverwrite,
  EFileLoggingModeAppendRaw,
  EFileLoggingModeOverwriteRaw,
};

// The longest line: longer text is cut.
const TInt KLogBufferSize = 150;

// A session with the logger. Each line is written at once (nothing is held
// back for a crash to lose) and ends with CR LF; lines of the modes that
// are not raw begin with the time of day ("HH:MM:SS\t"). 16-bit text is
// narrowed to 8 bits, characters past 0xFF as '?'.
class RFileLogger {
public:
  RFileLogger();
  ~RFileLogger();
  TInt Connect();
  void Close();
  // Opens C:\Logs\<aDir>\<aName>; overwrite modes empty the file. Without
  // the folder, the log stays invalid and writes do nothing.
  void CreateLog(const TDesC16& aDir, const TDesC16& aName, TFileLoggingMode aMode);
  void CloseLog();
  TBool LogValid() const { return iLogValid; }
  void Write(const TDesC16& aText);
  void Write(const TDesC8& aText);
  void WriteFormat(TRefByValue<const TDesC16> aFormat, ...);
  void WriteFormat(TRefByValue<const TDesC8> aFormat, ...);

  // One line to a log, without a session of the caller's.
  static void Write(const TDesC16& aDir, const TDesC16& aName, TFileLoggingMode aMode, const TDesC16& aText);
  static void WriteFormat(const TDesC16& aDir, const TDesC16& aName, TFileLoggingMode aMode,
                          TRefByValue<const TDesC16> aFormat, ...);

private:
  void WriteLine(const TDesC8& aText);

  RFs iFs;
  RFile iFile;
  TBool iConnected;
  TBool iLogValid;
  TBool iRaw;
};

#endif
