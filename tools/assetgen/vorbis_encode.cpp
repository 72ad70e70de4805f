#include "assetgen/vorbis_encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace assetgen {

namespace {

constexpr int kSerialNumber = 0x5A4E5452;  // fixed, so two runs write the same bytes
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
  bool dspReady = false;
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (dspReady) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  // Moves every finished packet into pages; `flush` forces out a partial page.
  void drain(std::vector<std::uint8_t>& out) {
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

bool encodeVorbis(const std::vector<float>& interleaved, int sampleRate, const VorbisTags& tags,
                  std::vector<std::uint8_t>& out, std::string& error) {
  if (interleaved.size() % 2 != 0) {
    error = "Vorbis encoder: odd number of samples for stereo";
    return false;
  }
  Encoder enc;
  if (vorbis_encode_init_vbr(&enc.info, 2, sampleRate, 0.5f) != 0) {
    error = "Vorbis encoder: cannot set up stereo VBR encoding at " + std::to_string(sampleRate) + " Hz";
    return false;
  }
  vorbis_comment_add_tag(&enc.comment, "TITLE", tags.title.c_str());
  vorbis_comment_add_tag(&enc.comment, "ARTIST", tags.artist.c_str());
  vorbis_comment_add_tag(&enc.comment, "ALBUM", tags.album.c_str());
  if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) {
    error = "Vorbis encoder: cannot start the analysis";
    return false;
  }
  vorbis_block_init(&enc.dsp, &enc.block);
  ogg_stream_init(&enc.stream, kSerialNumber);
  enc.dspReady = true;

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&enc.stream, &header);
  ogg_stream_packetin(&enc.stream, &commentHeader);
  ogg_stream_packetin(&enc.stream, &codeHeader);
  out.clear();
  ogg_page page;
  while (ogg_stream_flush(&enc.stream, &page) > 0) append(out, page);  // audio starts on a fresh page

  const std::size_t frames = interleaved.size() / 2;
  for (std::size_t pos = 0; pos < frames;) {
    const int count = static_cast<int>(std::min<std::size_t>(kBlockFrames, frames - pos));
    float** buffer = vorbis_analysis_buffer(&enc.dsp, count);
    for (int i = 0; i < count; ++i) {
      buffer[0][i] = interleaved[2 * (pos + i)];
      buffer[1][i] = interleaved[2 * (pos + i) + 1];
    }
    vorbis_analysis_wrote(&enc.dsp, count);
    enc.drain(out);
    pos += static_cast<std::size_t>(count);
  }
  vorbis_analysis_wrote(&enc.dsp, 0);  // end of stream
  enc.drain(out);
  while (ogg_stream_flush(&enc.stream, &page) > 0) append(out, page);
  return true;
}

}  // namespace assetgen
