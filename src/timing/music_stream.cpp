#include "timing/music_stream.h"

#include <cmath>
#include <cstdint>

bool startMusicStream(const char* path, int deviceRate, MusicStream& stream, std::string& error) {
  stream = MusicStream{};
  stream.deviceRate = deviceRate;
  if (!readWholeFile(path, kMaxMusicFileBytes, stream.bytes, error)) return false;
  if (!openVorbis(stream.bytes.data(), stream.bytes.size(), stream.reader, error)) return false;
  const DecodedAudio& audio = stream.reader.audio;
  if (audio.rate != deviceRate &&
      !platform::startResampler(audio.channels, audio.rate, deviceRate, stream.resampler, error))
    return false;
  return true;
}

bool stepMusicStream(MusicStream& stream, size_t fileFrames, std::vector<float>& out,
                     std::string& error) {
  if (stream.finished) return true;
  DecodedAudio& audio = stream.reader.audio;
  if (!readVorbis(stream.reader, fileFrames, error)) return false;
  const size_t frames = audio.samples.size() / static_cast<size_t>(audio.channels);
  // Music too long at the device's rate is refused as the whole decode would
  // refuse it: by the decode's own limit if the rest reaches it, else for its
  // length. Until then nothing more is converted, so memory stays bounded.
  std::string tooLong;
  if (!stream.tooLong && !fitsDeviceRate(audio, stream.deviceRate, tooLong)) stream.tooLong = true;
  if (!stream.tooLong && stream.resampler.stream) {
    if (!platform::resamplePut(stream.resampler, audio.samples.data(), frames, out, error)) return false;
  } else if (!stream.tooLong) {
    out.insert(out.end(), audio.samples.begin(), audio.samples.end());
  }
  audio.samples.clear();
  audio.takenFrames += frames;
  if (!stream.reader.finished) return true;
  // The whole music is known: its length at the device's rate, then the
  // converter's last frames.
  if (!fitsDeviceRate(audio, stream.deviceRate, error)) return false;
  if (stream.tooLong) return false;
  if (stream.resampler.stream && !platform::resampleFinish(stream.resampler, out, error)) return false;
  stream.finished = true;
  return true;
}

void cutMusicStream(MusicStream& stream, std::vector<float>& out) {
  if (stream.finished) return;
  stream.reader.audio.stoppedEarly = true;
  std::string ignored;
  if (stream.resampler.stream) platform::resampleFinish(stream.resampler, out, ignored);
  stream.finished = true;
}

size_t declaredDeviceFrames(const MusicStream& stream) {
  uint64_t granule = 0;
  const int rate = stream.reader.audio.rate;
  if (rate <= 0 || !oggPagesIntact(stream.bytes.data(), stream.bytes.size(), granule)) return SIZE_MAX;
  const double frames = std::ceil(static_cast<double>(granule) * stream.deviceRate / rate);
  return frames < static_cast<double>(SIZE_MAX / 2) ? static_cast<size_t>(frames) : SIZE_MAX;
}
