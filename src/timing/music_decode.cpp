#include "timing/music_decode.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// A memory buffer read through vorbisfile's callbacks.
struct MemorySource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

size_t memoryRead(void* dst, size_t itemSize, size_t count, void* source) {
  auto* src = static_cast<MemorySource*>(source);
  if (itemSize == 0) return 0;
  const size_t left = src->size - src->pos;
  size_t items = count;
  if (items > left / itemSize) items = left / itemSize;
  if (items == 0) return 0;
  std::memcpy(dst, src->data + src->pos, items * itemSize);
  src->pos += items * itemSize;
  return items;
}

long memoryTell(void* source) {
  return static_cast<long>(static_cast<MemorySource*>(source)->pos);
}

// How the file's Ogg pages end: inside a page (the file was cut short), or
// with or without the page that marks the end of the stream.
struct OggEnding {
  bool plainOgg = false;     // the bytes are a sequence of Ogg pages from the start
  bool cutInsidePage = false;
  bool endOfStream = false;  // the last whole page marks the end of its stream
};

OggEnding oggEnding(const uint8_t* data, size_t size) {
  constexpr size_t kHeaderBytes = 27;
  OggEnding ending;
  size_t pos = 0;
  while (pos < size) {
    if (size - pos >= 4 && std::memcmp(data + pos, "OggS", 4) != 0) return ending;  // not pages: unknown
    if (size - pos < kHeaderBytes) {
      ending.cutInsidePage = true;
      break;
    }
    const size_t segments = data[pos + 26];
    if (size - pos < kHeaderBytes + segments) {
      ending.cutInsidePage = true;
      break;
    }
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += data[pos + kHeaderBytes + i];
    const size_t page = kHeaderBytes + segments + body;
    if (size - pos < page) {
      ending.cutInsidePage = true;
      break;
    }
    ending.endOfStream = (data[pos + 5] & 0x04) != 0;
    pos += page;
  }
  ending.plainOgg = size >= 4 && std::memcmp(data, "OggS", 4) == 0;
  return ending;
}

// Ogg's page checksum: CRC-32, polynomial 0x04c11db7, no reflection, the
// page's checksum field taken as zero.
uint32_t oggChecksum(const uint8_t* page, size_t size) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
  }
  return crc;
}

uint32_t readLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string openFailure(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not an OGG Vorbis file";
    case OV_EBADHEADER: return "damaged Vorbis header";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EREAD: return "truncated or unreadable OGG data";
    default: return "cannot read the OGG Vorbis stream (vorbisfile error " + std::to_string(code) + ")";
  }
}

}  // namespace

std::vector<std::pair<float, float>> stereoFoldWeights(int channels) {
  constexpr float c = 0.70710678f;  // centre and rear-centre enter both sides at -3 dB
  std::vector<std::pair<float, float>> w;
  switch (channels) {
    case 3: w = {{1, 0}, {c, c}, {0, 1}}; break;                                // L C R
    case 4: w = {{1, 0}, {0, 1}, {1, 0}, {0, 1}}; break;                        // FL FR RL RR
    case 5: w = {{1, 0}, {c, c}, {0, 1}, {1, 0}, {0, 1}}; break;                // FL C FR RL RR
    case 6: w = {{1, 0}, {c, c}, {0, 1}, {1, 0}, {0, 1}, {0, 0}}; break;        // ... LFE
    case 7: w = {{1, 0}, {c, c}, {0, 1}, {1, 0}, {0, 1}, {c, c}, {0, 0}}; break;  // FL C FR SL SR RC LFE
    case 8: w = {{1, 0}, {c, c}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {0, 0}}; break;
    default:
      // Beyond eight channels the format leaves the order to the application:
      // alternate the channels between left and right.
      for (int i = 0; i < channels; ++i) w.push_back(i % 2 == 0 ? std::make_pair(1.f, 0.f) : std::make_pair(0.f, 1.f));
      break;
  }
  float left = 0, right = 0;
  for (const auto& p : w) {
    left += p.first;
    right += p.second;
  }
  for (auto& p : w) {
    if (left > 0) p.first /= left;
    if (right > 0) p.second /= right;
  }
  return w;
}

// The reader's libvorbisfile state; on the heap, as vorbisfile keeps a
// pointer to `source`.
struct VorbisState {
  MemorySource source{nullptr, 0, 0};
  OggVorbis_File vf;
  bool open = false;
  OggEnding ending;
  std::vector<std::pair<float, float>> fold;
  int currentLink = 0;
  ~VorbisState() {
    if (open) ov_clear(&vf);
  }
};

VorbisReader::VorbisReader() = default;
VorbisReader::~VorbisReader() = default;
VorbisReader::VorbisReader(VorbisReader&&) noexcept = default;
VorbisReader& VorbisReader::operator=(VorbisReader&&) noexcept = default;

bool openVorbis(const uint8_t* data, size_t size, VorbisReader& reader, std::string& error) {
  reader = VorbisReader{};
  reader.state = std::make_unique<VorbisState>();
  VorbisState& st = *reader.state;
  st.source = MemorySource{data, data ? size : 0, 0};
  // Read as a stream, front to back, without a seek callback: the seekable
  // open bisects the file for its chained streams, and libvorbisfile 1.3.7
  // leaks on that path when a later stream's headers are damaged. The whole
  // file is decoded in order anyway; a change of rate or channel count
  // between chained streams is caught as each one begins.
  ov_callbacks callbacks{memoryRead, nullptr, nullptr, memoryTell};
  st.ending = oggEnding(st.source.data, st.source.size);
  const int rc = ov_open_callbacks(&st.source, &st.vf, nullptr, 0, callbacks);
  if (rc < 0) {
    error = st.ending.plainOgg && st.ending.cutInsidePage
                ? "truncated inside its Vorbis headers (the file ends after " + std::to_string(size) + " bytes)"
                : openFailure(rc);
    return false;
  }
  st.open = true;

  const vorbis_info* first = ov_info(&st.vf, -1);
  if (!first || first->channels < 1 || first->rate <= 0 || first->rate > INT_MAX) {
    error = "invalid channel count or sample rate in the Vorbis header";
    return false;
  }
  DecodedAudio& out = reader.audio;
  out.rate = static_cast<int>(first->rate);
  out.sourceChannels = first->channels;
  out.channels = first->channels == 1 ? 1 : 2;
  st.fold = stereoFoldWeights(out.sourceChannels);
  return true;
}

bool readVorbis(VorbisReader& reader, size_t frames, std::string& error) {
  if (!reader.state || !reader.state->open) {
    error = "no Vorbis stream is open";
    return false;
  }
  VorbisState& st = *reader.state;
  DecodedAudio& out = reader.audio;
  const size_t outChannels = static_cast<size_t>(out.channels);
  // A stream's length is not known before it is decoded (and what a file
  // declares is only a claim): the samples grow as they come, so memory
  // follows what the file really decodes to.
  size_t decoded = 0;
  while (!reader.finished && decoded < frames) {
    float** pcm = nullptr;
    int bitstream = st.currentLink;
    const long got = ov_read_float(&st.vf, &pcm, 4096, &bitstream);
    if (got == 0) {
      reader.finished = true;
      break;
    }
    if (got == OV_HOLE) {  // a gap in the data: vorbisfile resumes after it
      ++out.gaps;
      continue;
    }
    if (got < 0) {
      // What came before still plays; nothing decoded is an error.
      if (out.frames() == 0) {
        error = "damaged audio data in the Vorbis stream (vorbisfile error " + std::to_string(got) + ")";
        return false;
      }
      out.stoppedEarly = true;
      reader.finished = true;
      break;
    }
    if (bitstream != st.currentLink) {  // the next chained stream has begun
      st.currentLink = bitstream;
      const vorbis_info* info = ov_info(&st.vf, -1);
      if (!info || info->channels != out.sourceChannels || info->rate != out.rate) {
        error = "chained streams change the sample rate or channel count";
        return false;
      }
    }
    const size_t n = static_cast<size_t>(got);
    if (n > (kMaxDecodedSamples - out.frames() * outChannels) / outChannels) {
      error = "decodes to more audio than the sound layer plays (" +
              std::to_string(kMaxDecodedSamples / outChannels / static_cast<size_t>(out.rate) / 60) +
              " minutes at this rate)";
      return false;
    }
    const size_t base = out.samples.size();
    out.samples.resize(base + n * outChannels);
    float* dst = out.samples.data() + base;
    if (out.sourceChannels <= 2) {
      for (size_t i = 0; i < n; ++i)
        for (size_t ch = 0; ch < outChannels; ++ch) dst[i * outChannels + ch] = pcm[ch][i];
    } else {
      for (size_t i = 0; i < n; ++i) {
        float left = 0, right = 0;
        for (int ch = 0; ch < out.sourceChannels; ++ch) {
          left += st.fold[ch].first * pcm[ch][i];
          right += st.fold[ch].second * pcm[ch][i];
        }
        dst[2 * i] = left;
        dst[2 * i + 1] = right;
      }
    }
    decoded += n;
  }
  if (reader.finished && st.ending.plainOgg && (st.ending.cutInsidePage || !st.ending.endOfStream))
    out.stoppedEarly = true;
  return true;
}

bool decodeVorbis(const uint8_t* data, size_t size, DecodedAudio& out, std::string& error) {
  out = DecodedAudio{};
  VorbisReader reader;
  const bool ok = openVorbis(data, size, reader, error) && readVorbis(reader, SIZE_MAX, error);
  out = std::move(reader.audio);
  return ok;
}

bool oggPagesIntact(const uint8_t* data, size_t size, uint64_t& lastGranule) {
  constexpr size_t kHeaderBytes = 27;
  lastGranule = 0;
  size_t pos = 0;
  uint32_t serial = 0, expectedPage = 0;
  bool ended = false;
  while (pos < size) {
    const uint8_t* page = data + pos;
    if (ended || size - pos < kHeaderBytes || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) return false;
    const size_t segments = page[26];
    if (size - pos < kHeaderBytes + segments) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += page[kHeaderBytes + i];
    const size_t length = kHeaderBytes + segments + body;
    if (size - pos < length || oggChecksum(page, length) != readLe32(page + 22)) return false;
    const bool first = pos == 0;
    const bool beginsStream = (page[5] & 0x02) != 0;
    if (beginsStream != first) return false;  // one logical stream: chained ones begin anew
    if (first) serial = readLe32(page + 14);
    if (readLe32(page + 14) != serial || readLe32(page + 18) != expectedPage) return false;
    ++expectedPage;
    ended = (page[5] & 0x04) != 0;
    lastGranule = uint64_t(readLe32(page + 6)) | uint64_t(readLe32(page + 10)) << 32;
    pos += length;
  }
  return ended;
}

bool fitsDeviceRate(const DecodedAudio& audio, int deviceRate, std::string& error) {
  if (audio.rate <= 0 || deviceRate <= 0) {
    error = "invalid sample rate";
    return false;
  }
  if (audio.rate == deviceRate) return true;
  const double ratio = static_cast<double>(deviceRate) / audio.rate;
  const double samples = static_cast<double>(audio.frames()) * audio.channels;
  if (samples * ratio > static_cast<double>(kMaxDecodedSamples)) {
    error = "too long to play at " + std::to_string(deviceRate) + " Hz";
    return false;
  }
  return true;
}

std::string describeDamage(const DecodedAudio& audio) {
  if (!audio.stoppedEarly && audio.gaps == 0) return "";
  std::string text;
  if (audio.stoppedEarly) text = "the music ends early or is damaged near its end";
  if (audio.gaps > 0) {
    if (!text.empty()) text += ", and ";
    text += std::to_string(audio.gaps) + (audio.gaps == 1 ? " damaged stretch was" : " damaged stretches were") +
            " skipped";
  }
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%.1f", audio.rate > 0 ? static_cast<double>(audio.frames()) / audio.rate : 0.0);
  return text + "; " + seconds + " s of music could be decoded";
}

bool readWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error) {
  bytes.clear();
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  uint8_t buffer[65536];
  for (;;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, f);
    if (got > maxBytes - bytes.size()) {
      std::fclose(f);
      error = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
      return false;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (got < sizeof buffer) break;
  }
  const bool failed = std::ferror(f) != 0;
  const int readErrno = errno;
  std::fclose(f);
  if (failed) {
    error = std::strerror(readErrno);
    return false;
  }
  return true;
}

bool decodeMusicFile(const char* path, DecodedAudio& audio, std::string& error) {
  std::vector<uint8_t> bytes;
  return readWholeFile(path, kMaxMusicFileBytes, bytes, error) && decodeVorbis(bytes.data(), bytes.size(), audio, error);
}

bool checkMusicFile(const char* path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, kMaxMusicFileBytes, bytes, error)) {
    error = "cannot open the file (" + error + ")";
    return false;
  }
  if (bytes.empty()) {
    error = "the file is empty";
    return false;
  }
  VorbisReader reader;
  if (!openVorbis(bytes.data(), bytes.size(), reader, error) || !readVorbis(reader, 1, error)) return false;
  if (reader.audio.frames() == 0) {
    error = "no audio could be decoded from it";
    return false;
  }
  return true;
}

uint32_t wholeFramesAt(double seconds, int rate) {
  return static_cast<uint32_t>((seconds > 0.0 ? seconds : 0.0) * rate);
}
