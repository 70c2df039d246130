// The frame of a benchmark program that runs its loops in a Java thread:
// a user-interface thread whose server answers through a handler, a VM
// whose main calls back into the program's run native, which runs the
// benchmarks (RunBenchmarks) and then stops the user-interface thread.
#ifndef BENCHMARKVM_H
#define BENCHMARKVM_H

#include <kivinterface.h>
#include <tarn.h>
#include <tavoclientsession.h>
#include <uithread.h>

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace benchmarkvm {
inline int gArgc;
inline char** gArgv;
}  // namespace benchmarkvm

// The benchmarks with the program's arguments, then the stop request.
inline void RunBenchmarks() {
  benchmark::Initialize(&benchmarkvm::gArgc, benchmarkvm::gArgv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GetClientSession()->SendMessageAndWait(TUiThread::KStopRequest, 0, 0, 0, 0);
  ReleaseClientSession();
}

// Starts the user-interface thread (handed to aStarted before the VM runs)
// and runs aMainClass with the classes of aClassPath, binding the natives
// of aNativeClasses through aLookup; 0 when main returned.
inline int RunInVm(int aArgc, char** aArgv, TUiThread::THandler aHandler, std::vector<std::string> aClassPath,
                   std::vector<std::string> aNativeClasses, TTarnLookup aLookup, const char* aMainClass,
                   void (*aStarted)(TUiThread&) = nullptr) {
  benchmarkvm::gArgc = aArgc;
  benchmarkvm::gArgv = aArgv;
  TUiThread uiThread(std::move(aHandler));
  if (uiThread.Started() != KErrNone) {
    return 1;
  }
  if (aStarted) {
    aStarted(uiThread);
  }
  TTarnConfig config;
  config.iClassPath = std::move(aClassPath);
  config.iNativeClasses = std::move(aNativeClasses);
  config.iLookup = aLookup;
  config.iMissing = [](const std::string&) {};
  config.iMainClass = aMainClass;
  return TarnRun(config) == KTarnMainReturned ? 0 : 1;
}

#endif
