// Test support: collects the lines written through RDebug::Print while it
// exists, as plain strings (the traces are ASCII).
#ifndef TRACECAPTURE_H
#define TRACECAPTURE_H

#include <e32debug.h>

#include <string>
#include <vector>

inline std::string TraceText(const TDesC16& aText) {
  std::string text;
  for (TInt i = 0; i < aText.Length(); ++i) {
    text += char(aText[i]);
  }
  return text;
}

class TTraceCapture {
public:
  TTraceCapture() { RDebug::SetOutput(&Collect, this); }
  ~TTraceCapture() { RDebug::SetOutput(nullptr, nullptr); }
  TTraceCapture(const TTraceCapture&) = delete;
  TTraceCapture& operator=(const TTraceCapture&) = delete;

  const std::vector<std::string>& Lines() const { return iLines; }
  void Clear() { iLines.clear(); }

private:
  static void Collect(TAny* aContext, const TDesC16& aLine) {
    static_cast<TTraceCapture*>(aContext)->iLines.push_back(TraceText(aLine));
  }

  std::vector<std::string> iLines;
};

#endif
