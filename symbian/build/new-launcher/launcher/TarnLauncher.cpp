// The argument vector, the argument file and the call of the virtual
// machine.
#include "TarnLauncher.h"

#include <apgtask.h>
#include <f32file.h>
#include <flogger.h>
#include <w32std.h>

#include <cstring>

namespace {

// Opened only after the named argument file fails to open in file mode; if this one fails too, its
// error is returned.
_LIT(KDefaultArguments, "C:\\Resource\\default.kiv");
_LIT(KTarnDll, "tarn.dll");
// The constructor places this text in _argv[0], and collectArgumentsFromBuffer adds arguments
// after it, so it always stays first in the vector.
char KProgramSlot[] = "c:\\";

typedef void (*TTarnEntry)();
// Ordinal 1 of tarn.dll is called as a function that maps an exported name to an entry; run asks
// it for "tarnmain" and casts the result to TTarnMain.
typedef TTarnEntry (*TTarnEntryLookup)(const char* aName);
typedef TInt (*TTarnMain)(TInt aArgc, char** aArgv, char** aEnvp, TThreadId aUiThreadId, TInt aWgId);

// Every log line is written only when there is a logger.
void Log(RFileLogger* aLog, const TDesC16& aText) {
  if (aLog) {
    aLog->Write(aText);
  }
}

// Formats one integer into aFormat; nothing is written when aLog is null.
void LogError(RFileLogger* aLog, const TDesC16& aFormat, TInt aError) {
  if (aLog) {
    aLog->WriteFormat(aFormat, aError);
  }
}

// The body of the encoding step: the bytes after a UTF-8 signature, or all.
void CopyWithoutSignatureL(RFileLogger* aLog, const TDesC8& aInput, TDes8& aOutput) {
  // At least three bytes are needed; with the signature, a 5-byte input passes on its last 2
  // bytes.
  const TBool signature = aInput.Length() >= 3 && aInput[0] == 0xEF && aInput[1] == 0xBB && aInput[2] == 0xBF;
  if (signature) {
    _LIT(KSignature, "UTF8 Signature Present");
    Log(aLog, KSignature);
  } else {
    _LIT(KNoSignature, "No UTF8 Signature");
    Log(aLog, KNoSignature);
  }
  const TPtrC8 bytes = signature ? aInput.Mid(3) : TPtrC8(aInput);
  // The output is cut to its MaxLength: 1030 bytes after the signature into a 1024-byte output
  // copy only the first 1024.
  aOutput.Copy(bytes.Left(bytes.Length() < aOutput.MaxLength() ? bytes.Length() : aOutput.MaxLength()));
}

}  // namespace

// Every slot is nulled first, so _argv[_argc] is null however many arguments are collected later.
TarnLauncher::TarnLauncher() : _argc(0), _envp(nullptr) {
  for (char*& arg : _argv) {
    arg = nullptr;
  }
  // An empty text keeps the vector valid when no argument is collected at all.
  _cmdline[0] = 0;
  _argv[0] = KProgramSlot;
  _argc = 1;
}

// Both modes end in readArgumentsFromFileData, so the signature check and the tokenizer apply to a
// command line as well.
TInt TarnLauncher::readArguments(const TDesC16& aText, LaunchMode aMode, RFileLogger* aLog) {
  _LIT(KReading, "readArguments: fileName");
  Log(aLog, KReading);
  // Read fills at most MaxLength bytes, so a longer file is cut to its first 1024; an empty file
  // gives a vector of "c:\" alone.
  TBuf8<KMaxArgumentText> buffer;
  if (aMode == ELaunchModeFile) {
    _LIT(KFileMode, "readArguments: ELaunchModeFile");
    Log(aLog, KFileMode);
    RFs fs;
    TInt error = fs.Connect();
    if (error != KErrNone) {
      return error;
    }
    _LIT(KOpenFailed, "readArguments: Open failed: rc = %d");
    RFile file;
    error = file.Open(fs, aText, EFileRead | EFileShareReadersOnly);
    if (error != KErrNone) {
      LogError(aLog, KOpenFailed, error);
      // The first open error is only logged; when both opens fail, the error of the default file
      // is returned.
      error = file.Open(fs, KDefaultArguments, EFileRead | EFileShareReadersOnly);
      if (error != KErrNone) {
        LogError(aLog, KOpenFailed, error);
        fs.Close();
        return error;
      }
    }
    error = file.Read(buffer);
    // Both handles are closed before the read result is checked, so a failed read releases them
    // too.
    file.Close();
    fs.Close();
    if (error != KErrNone) {
      _LIT(KReadFailed, "readArguments: Read failed: rc = %d");
      LogError(aLog, KReadFailed, error);
      return error;
    }
  } else {
    _LIT(KCommandLineMode, "readArguments: ELaunchModeCommandLine");
    Log(aLog, KCommandLineMode);
    // Each character narrowed to 8 bits; what does not fit is cut off.
    buffer.Copy(aText.Left(aText.Length() < KMaxArgumentText ? aText.Length() : KMaxArgumentText));
  }
  // Its result is always KErrNone, so only a failed connect, open or read gives another code.
  return readArgumentsFromFileData(buffer, aLog);
}

TInt TarnLauncher::readArgumentsFromFileData(const TDesC8& aBuffer, RFileLogger* aLog) {
  TBuf8<KMaxArgumentText> text;
  convertUtf8ToDefaultEncoding(
      aLog, aBuffer.Left(aBuffer.Length() < KMaxArgumentText ? aBuffer.Length() : KMaxArgumentText), text);
  // Writes _cmdline from its start and adds vector entries after those already in _argv.
  collectArgumentsFromBuffer(text);
  return KErrNone;
}

TInt TarnLauncher::convertUtf8ToDefaultEncoding(RFileLogger* aLog, const TDesC8& aInput, TDes8& aOutput) {
  // Emptied first, so a failed connect leaves no stale bytes behind.
  aOutput.Zero();
  RFs fs;
  if (fs.Connect() != KErrNone) {
    return -1;
  }
  // A leave from the copy becomes the returned code.
  TRAPD(error, CopyWithoutSignatureL(aLog, aInput, aOutput));
  fs.Close();
  return error;
}

// Example: a b c between double quotes, then #x, trace: "a" goes to _cmdline[0], a NUL at 1, the
// quoted text "b c" at 2..4 with a NUL at 5, the comment is skipped, and the final NUL lands at 6;
// _argc is 3.
void TarnLauncher::collectArgumentsFromBuffer(const TDesC8& aText) {
  const TUint8 KBlank = 32;
  const TUint8 KTab = 9;
  const TUint8 KCr = 13;
  const TUint8 KLf = 10;
  const TUint8 KQuote = 34;
  const TUint8 KHash = 35;
  TBool inComment = EFalse;
  TBool inQuote = EFalse;
  TBool inToken = EFalse;
  // The index of the next byte to write in _cmdline.
  TInt at = 0;
  // At most 1024 bytes, each written once, and one NUL per argument that
  // ends before its byte is taken: never more than the 1025 bytes.
  const TInt length = aText.Length() < KMaxArgumentText ? aText.Length() : KMaxArgumentText;
  // After 47 arguments the bytes are still copied into _cmdline, but they get no vector slot.
  auto startArgument = [this, &at]() {
    if (_argc < KMaxArguments) {
      _argv[_argc++] = &_cmdline[at];
    }
  };
  for (TInt i = 0; i < length; ++i) {
    const TUint8 c = aText[i];
    const TBool lineEnd = c == KCr || c == KLf;
    if (inComment) {
      // The CR or LF that ends a comment is consumed with it.
      inComment = !lineEnd;
    } else if (inQuote) {
      // A quote with no closing quote ends at the line end; two adjacent quotes give an empty
      // argument.
      if (c == KQuote || lineEnd) {
        _cmdline[at++] = 0;
        inQuote = EFalse;
      } else {
        _cmdline[at++] = char(c);
      }
    } else if (inToken) {
      // A "#" ends the token and is consumed, so ab#cd gives the two arguments "ab" and "cd"; a
      // quote inside a token is kept as a plain byte.
      if (c == KBlank || c == KTab || lineEnd || c == KHash) {
        _cmdline[at++] = 0;
        inToken = EFalse;
      } else {
        _cmdline[at++] = char(c);
      }
    } else if (c == KBlank || c == KTab || lineEnd) {
      // between arguments
    } else if (c == KQuote) {
      startArgument();
      inQuote = ETrue;
    } else if (c == KHash) {
      inComment = ETrue;
    } else {
      startArgument();
      _cmdline[at++] = char(c);
      inToken = ETrue;
    }
  }
  // Ends an argument that the text's end cut off; at is at most 1024 here.
  _cmdline[at] = 0;
}

TInt TarnLauncher::run(RFileLogger* aLog, TThreadId aUiThreadId, TInt aWgId) {
  _LIT(KRun, "TarnLauncher::run()");
  Log(aLog, KRun);
  RLibrary* library = loadLibrary(KTarnDll);
  if (!library) {
    _LIT(KNoTarn, "Failed to load tarn.dll");
    Log(aLog, KNoTarn);
    return 0;
  }
  // A failed lookup yields null, which is tested before any call.
  TTarnEntryLookup lookup = LibraryFunctionCast<TTarnEntryLookup>(library->Lookup(1));
  TTarnMain tarnmain = lookup ? LibraryFunctionCast<TTarnMain>(lookup("tarnmain")) : nullptr;
  if (!tarnmain) {
    // As when the library cannot be loaded: nothing is called.
    _LIT(KNoMain, "Failed to load tarn.dll: no tarnmain");
    Log(aLog, KNoMain);
    library->Close();
    delete library;
    return 0;
  }
  CTrapCleanup* cleanup = CTrapCleanup::New();
  // rc is the leave code, or 0 when tarnmain returns without leaving, whatever value it returns.
  TRAPD(rc, tarnmain(_argc, _argv, _envp, aUiThreadId, aWgId));
  delete cleanup;
  _LIT(KResult, "TarnLauncher::run(): rc = %d");
  LogError(aLog, KResult, rc);
  // The handle is closed only after tarnmain has returned.
  library->Close();
  delete library;
  return rc;
}

RLibrary* TarnLauncher::loadLibrary(const TDesC16& aName) {
  TFileName name;
  locateDll(aName, name);
  // Plain new can give null here, which is tested.
  RLibrary* library = new RLibrary;
  if (!library) {
    return nullptr;
  }
  // An empty path lets the platform loader search for the name.
  if (library->Load(name, KNullDesC16) != KErrNone) {
    library->Close();
    delete library;
    return nullptr;
  }
  return library;
}

TInt TarnLauncher::locateDll(const TDesC16& aName, TDes16& aBuffer) {
  // The name is cut to the buffer's MaxLength; no search is made here.
  aBuffer.Copy(aName.Left(aName.Length() < aBuffer.MaxLength() ? aName.Length() : aBuffer.MaxLength()));
  return KErrNone;
}

TInt RunVM(TAny* aData) {
  vm_thread_data* data = static_cast<vm_thread_data*>(aData);
  // The user-interface thread waits for exactly one signal, on every path.
  CTrapCleanup* cleanup = CTrapCleanup::New();
  if (!cleanup) {
    data->lock->Signal();
    return 0;
  }
  RWsSession ws;
  if (ws.Connect() != KErrNone) {
    data->lock->Signal();
    delete cleanup;
    return 0;
  }
  TApaTask task(ws);
  task.SetWgId(data->windowGroupId);
  TarnLauncher* launcher = nullptr;
  // If allocation leaves, launcher stays null and no VM is run.
  TRAPD(error, launcher = new (ELeave) TarnLauncher);
  if (error == KErrNone) {
    // A failed read still leaves the vector holding "c:\", and run goes ahead with it.
    launcher->readArguments(data->aDocumentName, ELaunchModeFile, nullptr);
  }
  // Copied out before the signal, because the record lives on the UI thread's stack.
  const TThreadId uiThreadId = data->uiThreadId;
  const TInt windowGroupId = data->windowGroupId;
  data->lock->Signal();
  // The record is gone from here on.
  if (launcher) {
    // Blocks until tarnmain returns.
    launcher->run(nullptr, uiThreadId, windowGroupId);
    delete launcher;
  }
  // Without a vector there is no VM to run: the application shuts down as
  // after a VM that returned.
  task.SendSystemEvent(EApaSystemEventShutdown);
  ws.Close();
  delete cleanup;
  return 0;
}
