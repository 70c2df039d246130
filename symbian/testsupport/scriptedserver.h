// A toolkit server for the tests of the C interface: it serves no peers,
// but reads each request's argument slots by their kinds, as a table of
// request codes gives them (symbian/impl/tests/requestcodes.csv, which
// names the kinds), writes what it read into a log, fills the out-records
// and answers as a test scripts it. Every record a request names is read
// whole, so that a request that names memory the caller does not own
// shows under AddressSanitizer.
#ifndef SCRIPTEDSERVER_H
#define SCRIPTEDSERVER_H

#include <kivaddress.h>
#include <kiverror.h>
#include <kivinterface.h>
#include <requestrecords.h>
#include <serversideconnectionprovider.h>
#include <tavoserver.h>
#include <txtetext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Every request code in the table at aPath, with the kinds of its
// argument slots. Slots beyond the kinds must be 0.
inline std::map<TInt, std::string> ReadSlotKinds(const char* aPath) {
  std::map<TInt, std::string> kinds;
  std::ifstream file(aPath);
  for (std::string line; std::getline(file, line);) {
    const size_t comma = line.find(',');
    if (line.empty() || line[0] == '#' || comma == std::string::npos || line.compare(0, comma, "code") == 0) {
      continue;
    }
    kinds[TInt(std::stoul(line.substr(0, comma), nullptr, 16))] = line.substr(comma + 1);
  }
  return kinds;
}

inline std::string Hex(TInt aValue) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", aValue);
  return text;
}

inline std::string Utf8(const TDesC16& aText) {
  std::string text;
  for (TInt i = 0; i < aText.Length(); ++i) {
    text += char(aText[i]);
  }
  return text;
}

inline std::string Point(TInt aX, TInt aY) { return "(" + std::to_string(aX) + "," + std::to_string(aY) + ")"; }

// Writes each request as its code and slots, as the kinds of aKinds read
// them, copying the records while the request lasts; fills the
// out-records and answers as scripted (iAnswers, iPoints, iTexts,
// iSelection), else with the device's records, a depth, a clipboard text
// or iDefaultAnswer; as scripted, it also fills the error records that the
// requests carry (iErrorCode) or leaves (iLeave). Lists the C interface
// made are deleted when they are handed back; addresses that aNames names
// are written as their names, and never read.
class TScriptedServer : public TavoServer {
public:
  static inline const TUint8 KAnswerObject = 0;
  static inline const TInt KAnswer = AddressValue(&KAnswerObject);
  // The records the display keeps, whose addresses the device requests
  // answer.
  static inline const TPoint KDpi = TPoint(96, 97);
  static inline const TRect KScreen = TRect(0, 0, 240, 320);

  TScriptedServer(const std::map<TInt, std::string>& aKinds, const std::map<const void*, std::string>& aNames)
      : TavoServer(nullptr, nullptr), iKinds(aKinds), iNames(aNames) {
    iLog.reserve(1 << 14);
  }
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    const TInt slots[4] = {a0, a1, a2, a3};
    std::string entry = Hex(aCode);
    const auto kinds = iKinds.find(aCode);
    const std::string kind = kinds == iKinds.end() ? "????" : kinds->second;
    std::lock_guard lock(iLock);
    for (size_t i = 0; i < 4; ++i) {
      entry += " " + Slot(aCode, i < kind.size() ? kind[i] : '0', slots[i], i < 3 ? slots[i + 1] : 0, i);
    }
    while (entry.size() > 2 && entry.compare(entry.size() - 2, 2, " 0") == 0) {
      entry.resize(entry.size() - 2);
    }
    iLog += (iLog.empty() ? "" : "; ") + entry;
    User::LeaveIfError(iLeave);
    if (const auto answer = iAnswers.find(aCode); answer != iAnswers.end()) {
      return answer->second;
    }
    switch (aCode) {
      case EDevice_GetDPI:
        return AddressValue(&KDpi);
      case EDevice_GetBounds:
        return AddressValue(&KScreen);
      case EDevice_GetDepth:
        return iDepth;
      case EClipboard_GetText: {
        if (!iClipboard) {
          return 0;
        }
        CPlainText* text = CPlainText::NewL();
        text->InsertL(0, TPtrC16(iClipboard));
        return AddressValue(text);
      }
      case EClipboard_FreeText:
        delete AddressOf<CPlainText>(a0);
        return 0;
    }
    return iDefaultAnswer;
  }
  // Image requests are logged and answered as the others.
  void ServiceImageL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3, TSignal* aNextSignal) override {
    fConnectionProvider->Answer(ServiceDispatchL(aCode, a0, a1, a2, a3), aNextSignal);
  }
  std::string Log() {
    std::lock_guard lock(iLock);
    return iLog;
  }
  void ClearLog() {
    std::lock_guard lock(iLock);
    iLog.clear();
  }

  TInt iDepth = 16;
  const char16_t* iClipboard = u"clip";
  KIV_ErrorStruct* iError = nullptr;
  std::map<TInt, TInt> iAnswers;
  std::map<TInt, TPoint> iPoints;
  std::map<TInt, std::u16string> iTexts;
  std::vector<int> iSelection = {4, 9};
  TInt iDefaultAnswer = KAnswer;
  // Set with a message of its own in every error record a request carries.
  TInt iErrorCode = 0;
  TInt iLeave = 0;  // the code every request's handler leaves with

private:
  std::string Slot(TInt aCode, char aKind, TInt aValue, TInt aNext, size_t aIndex) {
    if (aKind == 'e' && aValue != 0 && iErrorCode != 0) {
      _LIT(KMessage, "scripted error ");
      KIV_SetError(AddressOf<KIV_ErrorStruct>(aValue), iErrorCode, KMessage, aCode);
    }
    if (aValue != 0 && iError && aValue == AddressValue(iError)) {
      return "err";
    }
    if (aValue == 0 && std::strchr("psrAIDXG8PSRVWLM", aKind)) {
      return "0";
    }
    switch (aKind) {
      case 'i':
        return std::to_string(aValue);
      case 'a':
        return Name(AddressOf<void>(aValue));
      case 't':
        return "'" + Utf8(*AddressOf<TDesC16>(aValue)) + "'";
      case 'e':
        return "!err";
      case 'p': {
        const TPoint& point = *AddressOf<TPoint>(aValue);
        return Point(point.iX, point.iY);
      }
      case 's': {
        const TSize& size = *AddressOf<TSize>(aValue);
        return "[" + std::to_string(size.iWidth) + "x" + std::to_string(size.iHeight) + "]";
      }
      case 'r': {
        const TRect& rect = *AddressOf<TRect>(aValue);
        return "{" + std::to_string(rect.iTl.iX) + "," + std::to_string(rect.iTl.iY) + "," +
               std::to_string(rect.iBr.iX) + "," + std::to_string(rect.iBr.iY) + "}";
      }
      case 'A': {
        const TPoint* points = AddressOf<TPoint>(aValue);
        std::string text = "[";
        for (TInt i = 0; i < aNext; ++i) {
          text += Point(points[i].iX, points[i].iY);
        }
        return text + "]";
      }
      case 'I': {
        const ImageSpec& spec = *AddressOf<ImageSpec>(aValue);
        return "{" + std::to_string(spec.width) + "," + std::to_string(spec.height) + "," +
               std::to_string(spec.scanlineLength) + "}";
      }
      case 'X':
        return Palette(AddressOf<IndexedPalette>(aValue));
      case 'D': {
        const PaletteData& data = *AddressOf<PaletteData>(aValue);
        return "{" + std::to_string(data.depth) + "," + Palette(data.palette) + "," +
               std::to_string(data.transparentPixel) + "," + std::to_string(data.globalAlpha) + "," +
               Name(data.alphaData) + "}";
      }
      case 'G': {
        const RGBArrayRegion& region = *AddressOf<RGBArrayRegion>(aValue);
        return "{" + std::to_string(region.offset) + "," + std::to_string(region.scanSize) + "}";
      }
      case '8': {
        const TPtr8& data = *AddressOf<TPtr8>(aValue);
        Touch(data.Ptr(), size_t(data.Length()));
        return "<" + std::to_string(data.Length()) + "/" + std::to_string(data.MaxLength()) + " " + Name(data.Ptr()) +
               ">";
      }
      case 'F': {
        if (iNames.count(AddressOf<void>(aValue))) {
          return Name(AddressOf<void>(aValue));
        }
        CDesC16Array* list = AddressOf<CDesC16Array>(aValue);
        std::string text = "[";
        for (TInt i = 0; i < list->Count(); ++i) {
          text += (i ? " " : "") + Utf8((*list)[i]);
        }
        delete list;
        return text + "]";
      }
      case 'P': {
        const auto scripted = iPoints.find(aCode);
        *AddressOf<TPoint>(aValue) = scripted == iPoints.end() ? TPoint(11, 12) : scripted->second;
        return "P";
      }
      case 'S':
        *AddressOf<TSize>(aValue) = TSize(13, 14);
        return "S";
      case 'R':
        *AddressOf<TRect>(aValue) = TRect(10, 20, 40, 60);
        return "R";
      case 'V': {
        TPtr16& view = *AddressOf<TPtr16>(aValue);
        const auto scripted = iTexts.find(aCode);
        const std::u16string text = scripted == iTexts.end() ? u"Sans" : scripted->second;
        view.Copy(TPtrC16(text.data(), std::min<TInt>(TInt(text.size()), view.MaxLength())));
        return "V" + std::to_string(view.MaxLength());
      }
      case 'W':
        *AddressOf<int>(aValue) = int(20 + aIndex);
        return "W";
      case 'L': {
        int* indices = AddressOf<int>(aValue);
        for (TInt i = 0; i < aNext && i < TInt(iSelection.size()); ++i) {
          indices[i] = iSelection[i];
        }
        return "L";
      }
      case 'M': {
        const DirectPaletteMasks& masks = *AddressOf<DirectPaletteMasks>(aValue);
        *masks.redMask = 0xF800;
        *masks.greenMask = 0x7E0;
        *masks.blueMask = 0x1F;
        *masks.alphaMask = 0;
        return "M";
      }
      case '0':
        return aValue ? "!" + std::to_string(aValue) : "0";
    }
    return "?";
  }
  std::string Name(const void* aAddress) const {
    const auto named = iNames.find(aAddress);
    return !aAddress ? "null" : named != iNames.end() ? named->second : Hex(AddressValue(aAddress));
  }
  // Reads every byte, as the server that uses them does.
  static void Touch(const void* aBytes, size_t aCount) {
    volatile TUint8 sum = 0;
    for (size_t i = 0; i < aCount; ++i) {
      sum = TUint8(sum + static_cast<const TUint8*>(aBytes)[i]);
    }
  }
  std::string Palette(const IndexedPalette* aPalette) const {
    if (aPalette) {
      for (const unsigned char* entries : {aPalette->red, aPalette->green, aPalette->blue}) {
        Touch(entries, entries ? size_t(std::max(aPalette->size, 0)) : 0);
      }
    }
    return aPalette ? "{" + std::to_string(aPalette->size) + "," + Name(aPalette->red) + "," + Name(aPalette->green) +
                          "," + Name(aPalette->blue) + "}"
                    : "null";
  }

  const std::map<TInt, std::string>& iKinds;
  const std::map<const void*, std::string> iNames;
  std::mutex iLock;
  std::string iLog;
};

#endif
