// The Java virtual machine library of the emulator: runs a Java program on
// the OpenJDK 17 VM of the build's architecture (i386 in the emulator build,
// loaded with dlopen), with the toolkit's natives bound through a native
// lookup before the program starts.
#ifndef TARN_H
#define TARN_H

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

typedef void (*TTarnFunc)();
// Answers the address of the native with a JNI name, null when it has none.
typedef TTarnFunc (*TTarnLookup)(const char* aName);

struct TTarnConfig {
  // Class path entries, each a jar file or a class folder. The VM must be
  // able to open them by name: it cannot list folders here.
  std::vector<std::string> iClassPath;
  // Further VM options ("-Xcheck:jni", "-Dname=value", ...).
  std::vector<std::string> iOptions;
  // The class whose main runs, in slash or dot form, and its arguments.
  std::string iMainClass;
  std::vector<std::string> iArgs;
  // Classes whose natives are bound through iLookup before main runs; they
  // are loaded without being initialised. Empty: the toolkit's two classes.
  std::vector<std::string> iNativeClasses;
  // Whether a native class that cannot be loaded (not on the class path)
  // is passed over instead of failing the run.
  bool iSkipMissingClasses = false;
  TTarnLookup iLookup = nullptr;
  // Told the JNI name of every native the lookup has no row for; when not
  // set, each is written to standard error.
  std::function<void(const std::string&)> iMissing;
  // The JNI names the lookup has rows for, when the caller knows them:
  // each row that no native of the classes matched is told to
  // iUnmatchedRow, or written to standard error when that is not set.
  std::vector<std::string> iRows;
  std::function<void(const std::string&)> iUnmatchedRow;
  // The VM's own output (its warnings among it); when not set, the VM
  // writes to its standard streams.
  int (*iOutput)(FILE* aStream, const char* aFormat, va_list aArgs) = nullptr;
  // Called when the VM aborts (a fatal error), instead of the process's
  // abort; it should end the process.
  void (*iAbort)() = nullptr;
};

// Results of TarnRun.
const int KTarnMainReturned = 0;
const int KTarnMainThrew = 1;
const int KTarnNoVm = -1;           // libjvm could not be loaded or the VM not created
const int KTarnNoMain = -2;         // the main class or its main method is missing
const int KTarnNativesFailed = -3;  // a native class could not be loaded or bound

// Creates the VM on a thread with a stack large enough for it, binds the
// natives, runs the main class and destroys the VM (which waits for the
// program's other threads). One VM per process: the JDK cannot create a
// second one after the first was destroyed.
int TarnRun(const TTarnConfig& aConfig);

// The short and long JNI names of a native (class in slash form, method
// name, method descriptor "(...)R"), as the VM looks them up.
std::string TarnShortName(const std::u16string& aClass, const std::u16string& aMethod);
std::string TarnLongName(const std::u16string& aClass, const std::u16string& aMethod,
                         const std::u16string& aDescriptor);

#endif
