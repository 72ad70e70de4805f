// Writes the seed corpus of the music fuzz target: short OGG Vorbis files of
// several rates and channel counts, and a chained file of two streams.
//   make_music_seeds OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "vorbis_writer.h"

namespace fs = std::filesystem;

namespace {

bool failed = false;

void put(const fs::path& path, const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || !writeBytes(path.string(), bytes)) {
    std::fprintf(stderr, "make_music_seeds: cannot write %s\n", path.string().c_str());
    failed = true;
  }
}

void writeMusic(const fs::path& dir) {
  struct Kind {
    int rate, channels;
  };
  for (const Kind k : {Kind{8000, 1}, Kind{22050, 2}, Kind{44100, 2}, Kind{48000, 1}, Kind{32000, 3},
                       Kind{44100, 6}, Kind{11025, 8}}) {
    const std::vector<uint8_t> ogg = encodeVorbis(makeTone(k.rate, k.channels, 0.1));
    put(dir / ("tone-" + std::to_string(k.rate) + "hz-" + std::to_string(k.channels) + "ch.ogg"), ogg);
  }
  // Two logical streams one after the other (a chained file).
  std::vector<uint8_t> chained = encodeVorbis(makeTone(22050, 2, 0.05));
  const std::vector<uint8_t> second = encodeVorbis(makeTone(22050, 2, 0.05));
  chained.insert(chained.end(), second.begin(), second.end());
  put(dir / "chained.ogg", chained);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_music_seeds OUTPUT_DIR\n");
    return 2;
  }
  std::error_code ec;
  fs::create_directories(argv[1], ec);
  writeMusic(argv[1]);
  return failed ? 1 : 0;
}
