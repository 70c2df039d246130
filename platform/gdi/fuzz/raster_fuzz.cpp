// libFuzzer target for the rasteriser: the input is a program of drawing
// calls with any 32-bit coordinates, sizes and counts, run on a 17 x 13
// bitmap of each display mode; blits take a 13 x 4 source of any mode (wide
// enough for the row converters' widest steps) and a mask of 8-bit or 1-bit
// gray. AddressSanitizer watches the reads and writes, the per-input
// timeout the stepping.
#include <bitstd.h>

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace {

// Turns the fuzz input into drawing arguments; once the bytes run out every read yields 0, so the
// last call of a cut-off input still runs with zeros.
class TReader {
public:
  TReader(const uint8_t* aData, size_t aSize) : iData(aData), iSize(aSize) {}
  bool AtEnd() const { return iSize == 0; }
  uint8_t Byte() {
    if (!iSize) return 0;
    --iSize;
    return *iData++;
  }
  // Small values most of the time, any value sometimes.
  TInt Int() {
    // A kind byte below 192 (three values in four) gives the next byte minus 32, a value from -32
    // to 223; e.g. kind 10, byte 40 gives 8. Any other kind reads four bytes, high byte first, as
    // a raw 32-bit value.
    const uint8_t kind = Byte();
    if (kind < 192) return TInt(Byte()) - 32;
    TUint32 value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return TInt(value);
  }
  TPoint Point() {
    // x is read into a variable first because C++ leaves the order of evaluating constructor
    // arguments unspecified, and the reader consumes bytes.
    const TInt x = Int();
    return TPoint(x, Int());
  }
  TRect Rect() {
    // Named first for the same reason: the top-left corner must take the earlier bytes.
    const TPoint tl = Point();
    return TRect(tl, Point());
  }

private:
  const uint8_t* iData;
  size_t iSize;
};

// Every target mode, and the modes of the blit sources that a byte picks from.
const TDisplayMode KModes[] = {EGray2, EGray4, EGray16, EGray256, EColor16, EColor256, EColor64K, EColor4K, EColor16M};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  const size_t modes = sizeof KModes / sizeof KModes[0];
  // Built once per input and only read from, so every target mode blits from the same all-0xFF
  // pixels.
  CFbsBitmap sources[modes];
  for (size_t i = 0; i < modes; ++i) sources[i].Create(TSize(13, 4), KModes[i]);
  CFbsBitmap masks[2];
  masks[0].Create(TSize(13, 4), EGray256);
  masks[1].Create(TSize(13, 4), EGray2);
  for (TDisplayMode mode : KModes) {
    CFbsBitmap target;
    // A mode that cannot be created ends the whole input.
    if (target.Create(TSize(17, 13), mode) != KErrNone) return 0;
    CFbsBitGc* gc = CFbsBitGc::NewL();
    gc->ActivateBitmap(&target);
    // A fresh reader per mode, so each mode runs the same program from its first byte.
    TReader in(aData, aSize);
    TPoint points[16];
    // At most 64 calls per mode bound the work that one input can cause.
    for (int op = 0; op < 64 && !in.AtEnd(); ++op) {
      // Values 0 to 18 have their own cases; 19 falls to default.
      switch (in.Byte() % 20) {
        case 0:
          gc->SetPenSize(TSize(in.Int(), in.Int()));
          break;
        case 1:
          gc->SetPenStyle(CGraphicsContext::TPenStyle(in.Byte() % 6));
          break;
        case 2:
          gc->SetBrushStyle(CGraphicsContext::TBrushStyle(in.Byte() % 2));
          break;
        case 3:
          gc->SetDrawMode(CGraphicsContext::TDrawMode(in.Byte() % 2));
          break;
        case 4:
          gc->SetClippingRect(in.Rect());
          break;
        case 5:
          gc->SetOrigin(in.Point());
          break;
        case 6: {
          const TPoint p = in.Point();
          gc->DrawLine(p, in.Point());
          break;
        }
        case 7:
          gc->DrawRect(in.Rect());
          break;
        case 8:
          gc->DrawEllipse(in.Rect());
          break;
        case 9: {
          const TRect r = in.Rect();
          gc->DrawRoundRect(r, TSize(in.Int(), in.Int()));
          break;
        }
        case 10:
        case 11: {
          const TRect r = in.Rect();
          const TPoint a = in.Point(), b = in.Point();
          // Cases 10 and 11 share this code, so the parity of the call's index, not the selector
          // byte, chooses between arc and pie.
          if (op % 2) {
            gc->DrawArc(r, a, b);
          } else {
            gc->DrawPie(r, a, b);
          }
          break;
        }
        case 12:
        case 13: {
          // 0 to 16 points, which always fits the 16 entries of points.
          const TInt count = in.Byte() % 17;
          for (TInt i = 0; i < count; ++i) points[i] = in.Point();
          if (op % 2) {
            gc->DrawPolyLine(points, count);
          } else {
            // The fill rule's byte comes after the points, so it is read only for polygons.
            gc->DrawPolygon(points, count, CGraphicsContext::TFillRule(in.Byte() % 2));
          }
          break;
        }
        case 14: {
          const TPoint offset = in.Point();
          gc->CopyRect(offset, in.Rect());
          break;
        }
        case 15: {
          const CFbsBitmap& source = sources[in.Byte() % modes];
          const TPoint p = in.Point();
          gc->BitBlt(p, &source, in.Rect());
          break;
        }
        case 16: {
          const CFbsBitmap& source = sources[in.Byte() % modes];
          // Bit 0 picks the 8-bit gray mask or the 1-bit one.
          const CFbsBitmap& mask = masks[in.Byte() & 1];
          const TPoint p = in.Point();
          gc->BitBltMasked(p, &source, in.Rect(), &mask, in.Byte() & 1);
          break;
        }
        case 17: {
          const CFbsBitmap& source = sources[in.Byte() % modes];
          const TRect d = in.Rect();
          gc->DrawBitmap(d, &source, in.Rect());
          break;
        }
        case 18:
          gc->Clear(in.Rect());
          break;
        default:
          gc->SetPenColor(TRgb(TUint32(in.Int())));
          gc->SetBrushColor(TRgb(TUint32(in.Int())));
          break;
      }
    }
    // Freed before the next mode; target goes out of scope just after it.
    delete gc;
  }
  return 0;
}
