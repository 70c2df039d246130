// Debug output.
#ifndef E32DEBUG_H
#define E32DEBUG_H

#include <e32std.h>

// Receives each line that RDebug::Print writes, in place of standard error.
typedef void (*TDebugOutput)(TAny* aContext, const TDesC16& aLine);

class RDebug {
public:
  // Formats as TDes16::Format does and writes the line, with a newline, to
  // standard error in UTF-8 (or to the output a test installed). Lines from
  // different threads do not mix.
  static void Print(TRefByValue<const TDesC16> aFormat, ...);
  // Test support: sends the lines to aOutput; null restores standard error.
  static void SetOutput(TDebugOutput aOutput, TAny* aContext);
};

#endif
