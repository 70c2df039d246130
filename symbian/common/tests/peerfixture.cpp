/*
 * Sets up a UI thread for the peer tests, gives peers named targets, and writes bitmaps to PNG
 * files. The constructor builds the cleanup trap, active scheduler, environment, app UI and
 * display, and links the display's event poster to the test connection. Dispatch runs the events
 * the poster holds, and TakeCalls returns and clears the calls those events record. Pen feeds pen
 * input through the window server and runs ready active objects.
 */
#include "peerfixture.h"

#include <eventrunnable.h>

#include <cstdio>
#include <vector>

TUiThread::TUiThread() {
  // Fakes are reset first, so each thread starts with no recorded calls.
  Fakes() = {};
  iCleanup = CTrapCleanup::New();
  CActiveScheduler::Install(iScheduler = new CActiveScheduler);
  iEnv = new CEikonEnv;
  iEnv->ConstructL();
  iAppUi = new CEikAppUi;
  iAppUi->ConstructL();
  iDisplay = new CDisplay(iAppUi, nullptr, nullptr);
  iDisplay->ConstructL();
  iDisplay->getEventPoster()->SetConnectionProvider(&iConnection);
}

TUiThread::~TUiThread() {
  // Events still posted are run while the display exists, then objects are deleted in reverse
  // order of construction.
  if (iDisplay) Dispatch();
  delete iDisplay;
  delete iAppUi;
  delete iEnv;
  delete iScheduler;
  delete iCleanup;
}

void TUiThread::Bind(CWidgetPeer* aPeer, const char* aName) {
  iTargets.push_back({HandleOf(aPeer), aName});
  // The peer's data points at its stored target, so posted events can name it.
  aPeer->setData(&iTargets.back());
}

void TUiThread::Dispose(CComponentPeer* aPeer) {
  // Data is cleared before destruction, so the peer no longer points at its target.
  aPeer->setData(nullptr);
  aPeer->Destruct();
  delete aPeer;
}

TInt TUiThread::Dispatch() {
  TInt count = 0;
  CEventPoster& poster = *iDisplay->getEventPoster();
  // Loops until the poster is empty, so events posted while others run are handled too.
  while (EventRunnable* event = poster.NextEvent()) {
    event->Run();
    poster.RemoveEvent(event);
    ++count;
  }
  return count;
}

std::string TUiThread::TakeCalls() {
  // Dispatching first puts every pending event's calls in the result.
  Dispatch();
  const std::string calls = Calls();
  Fakes().calls.clear();
  return calls;
}

void TUiThread::Pen(TRawEvent::TType aType, TInt aX, TInt aY) {
  SimulatePen(iEnv->WsSession(), aType, aX, aY);
  RunReady();
}

namespace {

TUint32 Crc(const std::vector<TUint8>& aBytes, size_t aFrom) {
  // CRC-32 as PNG uses it, over the bytes from aFrom to the end.
  TUint32 crc = 0xFFFFFFFFu;
  for (size_t i = aFrom; i < aBytes.size(); ++i) {
    crc ^= aBytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void Put32(std::vector<TUint8>& aBytes, TUint32 aValue) {
  for (int shift = 24; shift >= 0; shift -= 8) aBytes.push_back(TUint8(aValue >> shift));
}

void Chunk(std::vector<TUint8>& aFile, const char* aType, const std::vector<TUint8>& aData) {
  Put32(aFile, TUint32(aData.size()));
  const size_t start = aFile.size();
  aFile.insert(aFile.end(), aType, aType + 4);
  aFile.insert(aFile.end(), aData.begin(), aData.end());
  // The CRC covers type and data but not the length, since start follows it.
  Put32(aFile, Crc(aFile, start));
}

}  // namespace

// RGB rows in stored deflate blocks: no compression library needed.
bool TUiThread::WritePng(const CFbsBitmap& aBitmap, const std::string& aPath) {
  const TSize size = aBitmap.SizeInPixels();
  std::vector<TUint8> raw;
  for (TInt y = 0; y < size.iHeight; ++y) {
    // Filter byte 0 opens each row, so a 100-pixel row takes 301 bytes.
    raw.push_back(0);
    for (TInt x = 0; x < size.iWidth; ++x) {
      TRgb color;
      aBitmap.GetPixel(color, TPoint(x, y));
      raw.insert(raw.end(), {TUint8(color.Red()), TUint8(color.Green()), TUint8(color.Blue())});
    }
  }
  std::vector<TUint8> deflate = {0x78, 0x01};
  // Runs at least once, so an empty image still gets one final stored block.
  for (size_t at = 0; at == 0 || at < raw.size(); at += 65535) {
    const size_t length = std::min<size_t>(65535, raw.size() - at);
    deflate.push_back(at + length >= raw.size() ? 1 : 0);
    deflate.insert(deflate.end(), {TUint8(length), TUint8(length >> 8), TUint8(~length), TUint8(~length >> 8)});
    deflate.insert(deflate.end(), raw.begin() + at, raw.begin() + at + length);
  }
  // Adler-32 of the uncompressed bytes closes the zlib stream.
  TUint32 a = 1, b = 0;
  for (TUint8 byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(deflate, b << 16 | a);
  std::vector<TUint8> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<TUint8> header;
  Put32(header, TUint32(size.iWidth));
  Put32(header, TUint32(size.iHeight));
  // Bit depth 8, colour type 2 (RGB), then default compression, filter and no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", deflate);
  Chunk(file, "IEND", {});
  FILE* out = std::fopen(aPath.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && written;
}
