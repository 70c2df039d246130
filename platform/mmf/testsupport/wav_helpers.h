// Sound data for tests: a 16-bit PCM WAV file in memory, and its samples.
#ifndef MMF_TESTSUPPORT_WAV_HELPERS_H
#define MMF_TESTSUPPORT_WAV_HELPERS_H

#include <cstdint>
#include <string>
#include <vector>

// A saw tooth of aFrames frames, the channels interleaved.
inline std::vector<int16_t> WavSamples(int aFrames, int aChannels) {
  std::vector<int16_t> samples;
  for (int i = 0; i < aFrames * aChannels; ++i) samples.push_back(int16_t((i * 331) % 65536 - 32768));
  return samples;
}

// The whole file: RIFF header, format chunk and data chunk.
inline std::string MakeWav(int aFrames, int aRate = 8000, int aChannels = 1) {
  const std::vector<int16_t> samples = WavSamples(aFrames, aChannels);
  std::string out;
  auto put32 = [&out](uint32_t aValue) {
    for (int i = 0; i < 4; ++i) out += char((aValue >> (8 * i)) & 0xFF);
  };
  auto put16 = [&out](uint16_t aValue) {
    out += char(aValue & 0xFF);
    out += char(aValue >> 8);
  };
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  out += "RIFF";
  put32(36 + dataBytes);
  out += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(uint16_t(aChannels));
  put32(uint32_t(aRate));
  put32(uint32_t(aRate * aChannels * 2));
  put16(uint16_t(aChannels * 2));
  put16(16);
  out += "data";
  put32(dataBytes);
  for (int16_t sample : samples) put16(uint16_t(sample));
  return out;
}

#endif
