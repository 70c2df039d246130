// Golden pixels for the tests that draw: a bitmap as a text of one letter
// per pixel, compared with a hand-made table; a mismatch prints both side by
// side and writes both as PNG files.
#ifndef PIXEL_GOLDEN_H
#define PIXEL_GOLDEN_H

#include <fbs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace golden {

// Which letter stands for which colour; '?' for any other.
typedef std::vector<std::pair<char, TRgb>> TLegend;

namespace detail {

inline TUint32 Crc(const std::vector<TUint8>& aBytes, size_t aFrom) {
  TUint32 crc = 0xFFFFFFFFu;
  for (size_t i = aFrom; i < aBytes.size(); ++i) {
    crc ^= aBytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

inline void Put32(std::vector<TUint8>& aBytes, TUint32 aValue) {
  for (int shift = 24; shift >= 0; shift -= 8) aBytes.push_back(TUint8(aValue >> shift));
}

inline void Chunk(std::vector<TUint8>& aFile, const char* aType, const std::vector<TUint8>& aData) {
  Put32(aFile, TUint32(aData.size()));
  const size_t start = aFile.size();
  aFile.insert(aFile.end(), aType, aType + 4);
  aFile.insert(aFile.end(), aData.begin(), aData.end());
  Put32(aFile, Crc(aFile, start));
}

}  // namespace detail

// A PNG file's bytes: RGB rows (aPixel(x, y) gives each colour) in stored
// deflate blocks, no compression library needed.
template <class TPixel> std::vector<TUint8> PngBytes(TInt aWidth, TInt aHeight, TPixel&& aPixel) {
  std::vector<TUint8> raw;
  for (TInt y = 0; y < aHeight; ++y) {
    raw.push_back(0);
    for (TInt x = 0; x < aWidth; ++x) {
      const TRgb color = aPixel(x, y);
      raw.insert(raw.end(), {TUint8(color.Red()), TUint8(color.Green()), TUint8(color.Blue())});
    }
  }
  std::vector<TUint8> deflate = {0x78, 0x01};
  for (size_t at = 0; at == 0 || at < raw.size(); at += 65535) {
    const size_t length = std::min<size_t>(65535, raw.size() - at);
    deflate.push_back(at + length >= raw.size() ? 1 : 0);
    deflate.insert(deflate.end(), {TUint8(length), TUint8(length >> 8), TUint8(~length), TUint8(~length >> 8)});
    deflate.insert(deflate.end(), raw.begin() + at, raw.begin() + at + length);
  }
  TUint32 a = 1, b = 0;
  for (TUint8 byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  detail::Put32(deflate, b << 16 | a);
  std::vector<TUint8> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<TUint8> header;
  detail::Put32(header, TUint32(aWidth));
  detail::Put32(header, TUint32(aHeight));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  detail::Chunk(file, "IHDR", header);
  detail::Chunk(file, "IDAT", deflate);
  detail::Chunk(file, "IEND", {});
  return file;
}

template <class TPixel> bool WritePng(TInt aWidth, TInt aHeight, TPixel&& aPixel, const std::string& aPath) {
  const std::vector<TUint8> file = PngBytes(aWidth, aHeight, aPixel);
  FILE* out = std::fopen(aPath.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && written;
}

inline bool WritePng(const CFbsBitmap& aBitmap, const std::string& aPath) {
  const TSize size = aBitmap.SizeInPixels();
  return WritePng(
      size.iWidth, size.iHeight,
      [&aBitmap](TInt aX, TInt aY) {
        TRgb color;
        aBitmap.GetPixel(color, TPoint(aX, aY));
        return color;
      },
      aPath);
}

// The rows of a table: each line of the text with its blanks removed, empty
// lines left out.
inline std::vector<std::string> Rows(const char* aTable) {
  std::vector<std::string> rows;
  std::string row;
  for (const char* c = aTable;; ++c) {
    if (*c == '\n' || *c == 0) {
      if (!row.empty()) rows.push_back(row);
      row.clear();
      if (*c == 0) break;
    } else if (*c != ' ') {
      row += *c;
    }
  }
  return rows;
}

// The area aArea of a bitmap as rows of letters.
inline std::vector<std::string> AsRows(const CFbsBitmap& aBitmap, const TRect& aArea, const TLegend& aLegend) {
  std::vector<std::string> rows;
  for (TInt y = aArea.iTl.iY; y < aArea.iBr.iY; ++y) {
    std::string row;
    for (TInt x = aArea.iTl.iX; x < aArea.iBr.iX; ++x) {
      TRgb color;
      aBitmap.GetPixel(color, TPoint(x, y));
      char letter = '?';
      for (const auto& entry : aLegend)
        if (entry.second == color) {
          letter = entry.first;
          break;
        }
      row += letter;
    }
    rows.push_back(row);
  }
  return rows;
}

// Whether the bitmap's area from its corner shows the table; on a mismatch
// both are printed and written to <TempDir>/<aName>_expected.png and
// _actual.png.
inline ::testing::AssertionResult Matches(const CFbsBitmap& aBitmap, const TLegend& aLegend, const char* aTable,
                                          const std::string& aName, const TPoint& aCorner = TPoint()) {
  const std::vector<std::string> expected = Rows(aTable);
  const TInt width = expected.empty() ? 0 : TInt(expected[0].size());
  const TRect area(aCorner, TSize(width, TInt(expected.size())));
  const std::vector<std::string> actual = AsRows(aBitmap, area, aLegend);
  if (actual == expected) return ::testing::AssertionSuccess();
  std::string message = "expected | actual\n";
  for (size_t i = 0; i < expected.size(); ++i) {
    message += expected[i] + " | " + (i < actual.size() ? actual[i] : "") +
               (i < actual.size() && actual[i] == expected[i] ? "\n" : "   <\n");
  }
  const std::string base = ::testing::TempDir() + aName;
  auto colour = [&aLegend](char aLetter) {
    for (const auto& entry : aLegend)
      if (entry.first == aLetter) return entry.second;
    return TRgb(255, 0, 255);
  };
  WritePng(
      width, TInt(expected.size()),
      [&](TInt aX, TInt aY) { return aX < TInt(expected[aY].size()) ? colour(expected[aY][aX]) : colour('?'); },
      base + "_expected.png");
  WritePng(
      width, TInt(expected.size()),
      [&](TInt aX, TInt aY) {
        TRgb color;
        aBitmap.GetPixel(color, TPoint(aCorner.iX + aX, aCorner.iY + aY));
        return color;
      },
      base + "_actual.png");
  return ::testing::AssertionFailure() << message << "written to " << base << "_{expected,actual}.png";
}

}  // namespace golden

#endif
