/*
 * Turns interleaved float samples into a complete OGG Vorbis stream held in memory. encodeVorbis
 * checks the input, sets up the codec, writes the three header packets and then feeds the audio in
 * chunks. After each chunk, Encoder::drain carries whatever the codec has finished from blocks to
 * packets to pages, and append copies those pages to the output. The Encoder's destructor releases
 * the library state on every return path.
 */
#include "assetgen/vorbis_encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <utility>

namespace assetgen {

namespace {

constexpr int kBlockFrames = 1024;

void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Owns the libvorbis and libogg state of one encoding.
struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  // Set only once dsp, block and stream are all initialised, so an early return clears just info
  // and comment.
  bool dspReady = false;
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (dspReady) {
      // Teardown runs opposite to setup: the block and dsp go before the info that the dsp points
      // to.
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  // The library structs hold pointers to one another, so a copy would point into the original and
  // free its memory twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  // Moves every finished packet into pages; `flush` forces out a partial page.
  void drain(std::vector<std::uint8_t>& out) {
    // One chunk may complete no block or several, because the codec picks its own block sizes and
    // holds samples back for overlap.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream, &page) > 0) append(out, page);
      }
    }
  }
};

}  // namespace

bool encodeVorbis(const std::vector<float>& interleaved, const VorbisSettings& settings,
                  std::vector<std::uint8_t>& out, std::string& error) {
  const int channels = settings.channels;
  // Testing channels first keeps the modulo from dividing by zero. Five samples in stereo are
  // refused; an empty input passes and gives a stream without audio.
  if (channels < 1 || interleaved.size() % static_cast<std::size_t>(channels) != 0) {
    error = "Vorbis encoder: " + std::to_string(interleaved.size()) + " samples do not make whole frames of " +
            std::to_string(channels) + " channels";
    return false;
  }
  Encoder enc;
  if (vorbis_encode_init_vbr(&enc.info, channels, settings.sampleRate, settings.quality) != 0) {
    error = "Vorbis encoder: cannot set up " + std::to_string(channels) + "-channel VBR encoding at " +
            std::to_string(settings.sampleRate) + " Hz";
    return false;
  }
  const std::pair<const char*, const std::string*> tags[] = {
      {"TITLE", &settings.tags.title}, {"ARTIST", &settings.tags.artist}, {"ALBUM", &settings.tags.album}};
  for (const auto& [name, value] : tags)
    if (!value->empty()) vorbis_comment_add_tag(&enc.comment, name, value->c_str());
  if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) {
    error = "Vorbis encoder: cannot start the analysis";
    return false;
  }
  vorbis_block_init(&enc.dsp, &enc.block);
  ogg_stream_init(&enc.stream, settings.serialNumber);
  enc.dspReady = true;

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&enc.stream, &header);
  ogg_stream_packetin(&enc.stream, &commentHeader);
  ogg_stream_packetin(&enc.stream, &codeHeader);
  // Earlier failures return before this point and leave the caller's bytes as they were.
  out.clear();
  ogg_page page;
  while (ogg_stream_flush(&enc.stream, &page) > 0) append(out, page);  // audio starts on a fresh page

  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  for (std::size_t pos = 0; pos < frames;) {
    // 2500 frames go in as 1024, 1024 and 452. The count is never 0 here, which would tell the
    // codec that the stream has ended.
    const int count = static_cast<int>(std::min<std::size_t>(kBlockFrames, frames - pos));
    float** buffer = vorbis_analysis_buffer(&enc.dsp, count);
    for (int i = 0; i < count; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(pos + i) * channels + c];
    vorbis_analysis_wrote(&enc.dsp, count);
    enc.drain(out);
    pos += static_cast<std::size_t>(count);
  }
  // Releases the samples still held back and marks the last packet as final.
  vorbis_analysis_wrote(&enc.dsp, 0);  // end of stream
  enc.drain(out);
  while (ogg_stream_flush(&enc.stream, &page) > 0) append(out, page);
  return true;
}

}  // namespace assetgen
