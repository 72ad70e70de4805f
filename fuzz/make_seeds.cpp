// Writes the seed corpora of the fuzz targets into one folder:
//   textures/  the show's generated textures (scaled down to keep them small)
//              and tiny JPEGs of every kind the texture decode accepts or refuses
//   music/     short OGG Vorbis files of several rates and channel counts,
//              made with the asset generator's encoder, and a chained file
//   3ds/       a small 3DS file that touches every chunk the loader reads
// Everything is made here from code, so a bare clone has its seeds.
//   make_seeds OUTPUT_DIR
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "assetgen/assets.h"
#include "assetgen/font.h"
#include "assetgen/vorbis_encode.h"
#include "chunk_writer.h"
#include "geometry/pi.h"
#include "jpeg_writer.h"

namespace fs = std::filesystem;

namespace {

bool failed = false;

void put(const fs::path& path, const std::vector<uint8_t>& bytes) {
  try {
    if (bytes.empty()) throw std::runtime_error("nothing to write");
    writeBytes(path.string(), bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_seeds: cannot write %s: %s\n", path.string().c_str(), e.what());
    failed = true;
  }
}

// Box-filters an RGB picture down by an integer factor.
std::vector<uint8_t> shrink(const DecodedJpeg& picture, int factor, int& width, int& height) {
  width = std::max(1, picture.width / factor);
  height = std::max(1, picture.height / factor);
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        unsigned sum = 0, n = 0;
        for (int dy = 0; dy < factor && y * factor + dy < picture.height; ++dy)
          for (int dx = 0; dx < factor && x * factor + dx < picture.width; ++dx, ++n)
            sum += picture.rgb[(static_cast<size_t>(y * factor + dy) * picture.width + x * factor + dx) * 3 + c];
        out[(static_cast<size_t>(y) * width + x) * 3 + c] = static_cast<uint8_t>(n ? sum / n : 0);
      }
  return out;
}

void writeGeneratedTextures(const fs::path& dir) {
  assetgen::Font font;
  std::string error;
  const std::string fontPath = assetgen::findDefaultFont();
  const bool haveFont = !fontPath.empty() && assetgen::openFont(fontPath, font, error);
  for (const std::string& path : assetgen::assetPaths()) {
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".jpg") != 0) continue;
    if (assetgen::needsFont(path) && !haveFont) continue;  // the kinds below still cover the decode
    std::vector<uint8_t> bytes;
    if (!assetgen::generateAsset(path, &font, bytes, error)) {
      std::fprintf(stderr, "make_seeds: %s: %s\n", path.c_str(), error.c_str());
      failed = true;
      continue;
    }
    DecodedJpeg picture;
    if (!referenceDecode(bytes, picture)) continue;
    int width = 0, height = 0;
    const std::vector<uint8_t> small = shrink(picture, 16, width, height);
    JpegOptions options;
    options.quality = assetgen::kJpegQuality;
    options.lumaH = options.lumaV = 1;  // as the generator writes them
    put(dir / ("generated-" + fs::path(path).stem().string() + ".jpg"), encodeJpeg(width, height, small, options));
  }
}

void writeJpegKinds(const fs::path& dir) {
  const std::vector<uint8_t> rgb = patternRgb(16, 16);
  auto kind = [&](const std::string& name, JpegOptions options, int width = 16, int height = 16) {
    const int components =
        options.input == JCS_GRAYSCALE ? 1 : options.input == JCS_CMYK ? 4 : 3;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * components);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgb[i % rgb.size()];
    put(dir / (name + ".jpg"), encodeJpeg(width, height, pixels, options));
  };
  JpegOptions o;
  kind("baseline-1x1", o, 1, 1);
  o.lumaH = o.lumaV = 1;
  kind("baseline-444", o, 13, 7);
  o.lumaH = 2, o.lumaV = 2;
  kind("baseline-420", o, 17, 9);
  o.lumaH = 2, o.lumaV = 1;
  kind("baseline-422", o);
  o.lumaH = 1, o.lumaV = 2;
  kind("baseline-440", o);
  JpegOptions extended;
  extended.forceBaseline = false;
  extended.quality = 5;  // quantisers above 255: an extended sequential frame
  kind("extended", extended);
  JpegOptions progressive;
  progressive.progressive = true;
  kind("progressive", progressive, 24, 24);
  JpegOptions grey;
  grey.input = JCS_GRAYSCALE;
  kind("greyscale", grey);
  JpegOptions arithmetic;
  arithmetic.arithmetic = true;
  kind("arithmetic", arithmetic);
  JpegOptions cmyk;
  cmyk.input = JCS_CMYK;
  kind("cmyk", cmyk);
  JpegOptions chroma;
  chroma.lumaH = chroma.lumaV = 2;
  chroma.chromaH = 2;  // chroma sampled 2x1: refused
  kind("chroma-2x1", chroma);
  JpegOptions restarts;  // a filler marker the decoder skips
  restarts.fillerMarkerBytes = 100;
  kind("filler-marker", restarts);

  // 12-bit samples: libjpeg-turbo 2.x writes none, so patch the precision
  // byte of a baseline frame header (the decode refuses at the header).
  std::vector<uint8_t> twelve = encodeJpeg(16, 16, rgb);
  for (size_t i = 0; i + 4 < twelve.size(); ++i)
    if (twelve[i] == 0xFF && twelve[i + 1] == 0xC0) {
      twelve[i + 4] = 12;
      break;
    }
  put(dir / "precision-12.jpg", twelve);
  // A file cut off in the middle of its scan.
  std::vector<uint8_t> cut = encodeJpeg(16, 16, rgb);
  cut.resize(cut.size() * 2 / 3);
  put(dir / "truncated.jpg", cut);
}

// A short tone per channel (each channel its own pitch) as OGG Vorbis.
std::vector<uint8_t> tone(int rate, int channels, double seconds, int serial) {
  const size_t frames = static_cast<size_t>(seconds * rate);
  std::vector<float> samples(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[i * channels + c] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 220.0 * (c + 2) * i / rate));
  assetgen::VorbisSettings settings;
  settings.channels = channels;
  settings.sampleRate = rate;
  settings.serialNumber = serial;
  std::vector<uint8_t> out;
  std::string error;
  if (!assetgen::encodeVorbis(samples, settings, out, error))
    std::fprintf(stderr, "make_seeds: %d Hz, %d channels: %s\n", rate, channels, error.c_str());
  return out;
}

void writeMusic(const fs::path& dir) {
  struct Kind {
    int rate, channels;
  };
  for (const Kind k : {Kind{8000, 1}, Kind{22050, 2}, Kind{44100, 2}, Kind{48000, 1}, Kind{32000, 3},
                       Kind{44100, 6}, Kind{11025, 8}}) {
    put(dir / ("tone-" + std::to_string(k.rate) + "hz-" + std::to_string(k.channels) + "ch.ogg"),
        tone(k.rate, k.channels, 0.1, 1));
  }
  // Two logical streams one after the other (a chained file).
  std::vector<uint8_t> chained = tone(22050, 2, 0.05, 1);
  const std::vector<uint8_t> second = tone(22050, 2, 0.05, 2);
  chained.insert(chained.end(), second.begin(), second.end());
  put(dir / "chained.ogg", chained);
}

void write3ds(const fs::path& dir) {
  const std::vector<std::array<float, 3>> cube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                                  {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const std::vector<std::array<uint16_t, 3>> faces = {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7},
                                                      {0, 1, 5}, {0, 5, 4}, {2, 3, 7}, {2, 7, 6}};
  const auto editor = [&](ChunkWriter& w) {
    writeMaterial(w, "paint", [](ChunkWriter& m) {
      m.begin(0xA010).colour24(200, 10, 10).end();
      m.begin(0xA020).colourF(0.5f, 0.5f, 0.5f).end();
      m.begin(0xA030).colour24(255, 255, 255).end();
      m.begin(0xA040).percent(40).end();
      m.begin(0xA050).percent(10).end();
      m.begin(0xA100).u16(3).end();
      m.begin(0xA200).percent(100).begin(0xA300).str("wood.jpg").end().begin(0xA354).f32(2).end().end();
    });
    writeMeshObject(
        w, "box", cube, faces,
        [&](ChunkWriter& f) {
          f.begin(0x4130).str("paint").u16(2).u16(0).u16(1).end();
          f.begin(0x4150);
          for (size_t i = 0; i < faces.size(); ++i) f.u32(i < 4 ? 1u : 2u);
          f.end();
        },
        [&](ChunkWriter& m) {
          m.begin(0x4140).u16(static_cast<uint16_t>(cube.size()));
          for (const auto& v : cube) m.floats({v[0], v[1]});
          m.end();
          m.begin(0x4160).floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5f, 0.5f, 0.5f}).end();
        });
    w.begin(0x4000).str("lamp").begin(0x4600).floats({0, 5, 0}).colourF(1, 1, 0.8f);
    w.begin(0x4610).floats({0, 0, 0, 30, 45}).end();
    w.end().end();
    w.begin(0x4000).str("eye").begin(0x4700).floats({0, 0, 10, 0, 0, 0, 0, 45}).end().end();
  };
  const auto keyframes = [](ChunkWriter& w) {
    w.begin(0xB008).u32(0).u32(20).end();  // frame range
    writeNode(w, "box", {{0, {0, 0, 0}}, {10, {1, 2, 3}, 0x0001}, {20, {0, 0, 1}}},
              {{0, {0, 0, 0, 1}}, {20, {1.5f, 0, 1, 0}}}, 20, {0.5f, 0.5f, 0.5f});
  };
  put(dir / "generated-scene.3ds", model3dsFile(editor, keyframes));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds OUTPUT_DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  for (const char* sub : {"textures", "music", "3ds"}) {
    std::error_code ec;
    fs::create_directories(out / sub, ec);
  }
  writeGeneratedTextures(out / "textures");
  writeJpegKinds(out / "textures");
  writeMusic(out / "music");
  write3ds(out / "3ds");
  return failed ? 1 : 0;
}
