// ReadSound: libsndfile's virtual I/O over the caller's bytes.
#include "sound_reader.h"

#include <sndfile.h>

#include <algorithm>
#include <new>

namespace {

// The cursor that libsndfile's callbacks share: the caller's bytes, read where they lie, with
// their length and a read position that Seek and Read keep within 0 and iSize.
struct TMemoryFile {
  const TUint8* iData;
  sf_count_t iSize;
  sf_count_t iPosition;
};

sf_count_t Length(void* aFile) { return static_cast<TMemoryFile*>(aFile)->iSize; }

// Resolves the offset against the start, the current position or the end. A target before 0
// returns -1 and leaves the position as it was. A target past the end is clamped to iSize.
// Example: iSize 100, position 40, SEEK_CUR +80 gives min(120, 100) = 100.
sf_count_t Seek(sf_count_t aOffset, int aWhence, void* aFile) {
  TMemoryFile& file = *static_cast<TMemoryFile*>(aFile);
  sf_count_t base = 0;
  if (aWhence == SEEK_CUR) base = file.iPosition;
  if (aWhence == SEEK_END) base = file.iSize;
  // Kept within the data: libsndfile reads nothing past its end.
  if (aOffset < -base) return -1;
  file.iPosition = std::min(base + aOffset, file.iSize);
  return file.iPosition;
}

// Copies no more than lies between the position and the end, and returns 0 at the end. Example:
// iSize 100, position 90, aCount 32 copies 10 bytes and leaves the position at 100.
sf_count_t Read(void* aBuffer, sf_count_t aCount, void* aFile) {
  TMemoryFile& file = *static_cast<TMemoryFile*>(aFile);
  if (aCount <= 0) return 0;
  const sf_count_t count = std::min(aCount, file.iSize - file.iPosition);
  std::copy_n(file.iData + file.iPosition, count, static_cast<unsigned char*>(aBuffer));
  file.iPosition += count;
  return count;
}

// The data is opened for reading only, so nothing is ever reported as written.
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* aFile) { return static_cast<TMemoryFile*>(aFile)->iPosition; }

// The number of frames decoded per call; the chunk buffer holds this many frames of every channel.
const TInt KChunkFrames = 4096;

}  // namespace

TInt ReadSound(const TDesC8& aData, TDecodedSound& aSound) {
  // Cleared first, so every failure path hands back an empty sound.
  aSound = TDecodedSound();
  TMemoryFile file = {aData.Ptr(), aData.Length(), 0};
  SF_VIRTUAL_IO io = {Length, Seek, Read, Write, Tell};
  SF_INFO info = {};
  SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sound) return KErrNotSupported;
  TInt error = KErrNone;
  // Rejecting zero channels or rate here also keeps the divisions further down from dividing by
  // zero.
  if (info.channels <= 0 || info.samplerate <= 0) error = KErrNotSupported;
  // Resizing and inserting into the vectors can throw bad_alloc; catching it here still lets
  // sf_close run below.
  try {
    std::vector<short> chunk;
    if (error == KErrNone) chunk.resize(size_t(KChunkFrames) * size_t(info.channels));
    while (error == KErrNone) {
      // The number of whole frames still allowed under KMaxDecodedSamples. Example: stereo with
      // 8388600 samples held gives (8388608 - 8388600) / 2 = 4, so at most 4 frames more are read.
      const TInt64 room = (KMaxDecodedSamples - TInt64(aSound.iSamples.size())) / info.channels;
      const sf_count_t want = std::min<TInt64>(KChunkFrames, room);
      if (want <= 0) break;
      const sf_count_t got = sf_readf_short(sound, chunk.data(), want);
      // Zero means end of data or a read error; either way the samples read so far are kept.
      if (got <= 0) break;
      // Only got × channels samples are appended, because the last chunk may be partly filled.
      aSound.iSamples.insert(aSound.iSamples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
  } catch (const std::bad_alloc&) {
    error = KErrNoMemory;
  }
  sf_close(sound);
  // A header that libsndfile accepts but that carries no frames still counts as unreadable.
  if (error == KErrNone && aSound.iSamples.empty()) error = KErrNotSupported;
  if (error != KErrNone) {
    aSound = TDecodedSound();
    return error;
  }
  aSound.iChannels = info.channels;
  aSound.iSampleRate = info.samplerate;
  aSound.iFrames = TInt64(aSound.iSamples.size()) / info.channels;
  // Integer microseconds, truncated. Example: 400 frames at 8000 Hz give 400 × 1000000 / 8000 =
  // 50000.
  aSound.iDuration = aSound.iFrames * 1000000 / info.samplerate;
  return KErrNone;
}
