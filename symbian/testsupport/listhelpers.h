// Helpers of the list, choice and combo tests: the recorded Java calls of
// some kinds, and a list of texts as one string.
#ifndef LISTHELPERS_H
#define LISTHELPERS_H

#include <badesca.h>

#include <initializer_list>
#include <string>

// The calls of aCalls that start with one of aKinds ("ListCallback(list"),
// in the order they were made, each followed by a space.
inline std::string CallsOf(const std::string& aCalls, std::initializer_list<const char*> aKinds) {
  std::string calls;
  for (size_t at = 0; at < aCalls.size(); ++at) {
    for (const char* kind : aKinds) {
      if (aCalls.compare(at, std::char_traits<char>::length(kind), kind) != 0) continue;
      const size_t end = aCalls.find(')', at);
      calls += aCalls.substr(at, end - at + 1) + " ";
      at = end;
      break;
    }
  }
  return calls;
}

// The texts, each followed by a space.
inline std::u16string Joined(const MDesC16Array& aTexts) {
  std::u16string joined;
  for (TInt i = 0; i < aTexts.MdcaCount(); ++i) {
    const TPtrC text = aTexts.MdcaPoint(i);
    joined += std::u16string(reinterpret_cast<const char16_t*>(text.Ptr()), text.Length()) + u" ";
  }
  return joined;
}

#endif
