// Helpers of the text peer tests: UTF-16 strings as descriptors and back,
// and a text peer's text as Java reads it and as its editor shows it.
#ifndef TEXTHELPERS_H
#define TEXTHELPERS_H

#include <string>

#include "textcomponentpeer.h"

inline TPtrC16 Des(const std::u16string& aText) {
  return TPtrC16(reinterpret_cast<const TText16*>(aText.data()), TInt(aText.size()));
}

inline std::u16string Str(const TDesC16& aText) {
  return std::u16string(reinterpret_cast<const char16_t*>(aText.Ptr()), aText.Length());
}

// The Java text, read as the C interface reads it.
inline std::u16string JavaText(CAbstractTextComponentPeer* aPeer) {
  std::u16string buffer(size_t(aPeer->getTextLength()), u'?');
  TPtr16 view(reinterpret_cast<TText16*>(buffer.data()), 0, TInt(buffer.size()));
  aPeer->getText(&view, 0, aPeer->getNativeTextLength());
  return Str(view);
}

// What the editor shows: the document's virtual reads.
inline std::u16string Shown(CAbstractTextComponentPeer* aPeer) {
  std::u16string text(size_t(aPeer->getNativeTextLength()), u'?');
  TPtr16 view(reinterpret_cast<TText16*>(text.data()), 0, TInt(text.size()));
  aPeer->getTextModel()->Extract(view, 0);
  return Str(view);
}

#endif
