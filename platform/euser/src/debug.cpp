// RDebug: formatted lines to standard error, or to a test's output.
#include <e32debug.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "format.h"

namespace {
// gOutputLock guards the output callback and its context, and it keeps whole lines from different
// threads from interleaving.
std::mutex gOutputLock;
TDebugOutput gOutput = nullptr;
TAny* gOutputContext = nullptr;

// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf8(const std::u16string& aText) {
  std::string utf8;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    char32_t code = aText[i];
    // A high surrogate followed by a low one combines into one code point: D83D DE00 gives 0x10000
    // + (0x3D << 10) + 0x200 = 0x1F600.
    if (code >= 0xd800 && code < 0xdc00 && i + 1 < aText.size() && aText[i + 1] >= 0xdc00 && aText[i + 1] < 0xe000) {
      code = 0x10000 + ((code - 0xd800) << 10) + (aText[++i] - 0xdc00);
    } else if (code >= 0xd800 && code < 0xe000) {
      code = 0xfffd;
    }
    // The encoding takes one to four bytes depending on the size of the code point. For example,
    // U+00E9 becomes C3 A9.
    if (code < 0x80) {
      utf8 += char(code);
    } else if (code < 0x800) {
      utf8 += char(0xc0 | code >> 6);
      utf8 += char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
      utf8 += char(0xe0 | code >> 12);
      utf8 += char(0x80 | (code >> 6 & 0x3f));
      utf8 += char(0x80 | (code & 0x3f));
    } else {
      utf8 += char(0xf0 | code >> 18);
      utf8 += char(0x80 | (code >> 12 & 0x3f));
      utf8 += char(0x80 | (code >> 6 & 0x3f));
      utf8 += char(0x80 | (code & 0x3f));
    }
  }
  return utf8;
}
}  // namespace

void RDebug::Print(TRefByValue<const TDesC16> aFormat, ...) {
  std::u16string line;
  auto append = [&line](const TText16* aText, TInt aLength) { line.append(aText, aLength); };
  va_list list;
  va_start(list, aFormat);
  // The line is formatted in full before the lock is taken, so formatting never holds up other
  // threads.
  FormatList<TText16>(append, aFormat, list);
  va_end(list);

  std::lock_guard<std::mutex> lock(gOutputLock);
  if (gOutput) {
    // A set output receives the UTF-16 line without a newline; only the standard-error path
    // converts the text and appends one.
    gOutput(gOutputContext, TPtrC16(line.data(), TInt(line.size())));
  } else {
    std::string text = Utf8(line) + '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
}

void RDebug::SetOutput(TDebugOutput aOutput, TAny* aContext) {
  std::lock_guard<std::mutex> lock(gOutputLock);
  gOutput = aOutput;
  gOutputContext = aContext;
}
