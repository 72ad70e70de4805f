// Loading the show's ten textures (512 x 512 JPEGs, each decoded twice as
// colour and alpha, then uploaded), beside decoding the same files once with
// our decoder and with djpeg, in one run.
//
// Uses the asset generator's files in bin/textures when they are there,
// otherwise writes ten 512 x 512 pictures of its own into a scratch folder.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/input_stream.h"
#include "gfx/jpeg_decoder.h"
#include "jpeg_writer.h"
#include "platform/headless_gl.h"
#include "scene/engine.h"
#include "scene/texture_ids.h"

extern char** environ;

namespace {

// The show's ten texture files and the ids the scene loads them under.
struct ShowTexture {
  const char* file;
  int32_t id;
};
const ShowTexture kShowTextures[] = {
    {"zentrova.jpg", kRibbonTexture0},  {"zentrovaa.jpg", kRibbonTexture1},     {"zentrovab.jpg", kRibbonTexture2},
    {"zentrovac.jpg", kRibbonTexture3}, {"zentrovad.jpg", kSpareRibbonTexture}, {"louloudi.jpg", kFlowerTexture},
    {"circle.jpg", kBubbleTexture},     {"a1.jpg", kClosingPicture1},           {"a2.jpg", kClosingPicture2},
    {"a3.jpg", kClosingPicture3},
};
constexpr int kTextureCount = static_cast<int>(std::size(kShowTextures));

struct TextureFiles {
  std::unique_ptr<ScratchDir> scratch;  // only when the pictures were made here
  std::vector<std::string> paths;
  std::string tinyPath;                 // a 1 x 1 JPEG: djpeg's start-up cost alone
  std::string origin;
};

// A smooth picture with some detail, compressed like a photograph.
std::vector<uint8_t> showLikePicture(int seed) {
  const int side = 512;
  std::vector<uint8_t> rgb(side * side * 3);
  uint32_t noise = 12345u + static_cast<uint32_t>(seed);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      noise = noise * 1664525u + 1013904223u;
      uint8_t* p = &rgb[(y * side + x) * 3];
      const int wobble = static_cast<int>((noise >> 24) & 15);
      p[0] = static_cast<uint8_t>((x + seed * 25) % 256);
      p[1] = static_cast<uint8_t>((((x - 256) * (x - 256) + (y - 256) * (y - 256)) / 300 + wobble) % 256);
      p[2] = static_cast<uint8_t>((y * 2 + seed * 40 + wobble) % 256);
    }
  }
  return rgb;
}

const TextureFiles& textureFiles() {
  static const TextureFiles files = [] {
    TextureFiles f;
    const std::string shipped = std::string(ZENTROVA_BINARY_DIR) + "/bin/textures/";
    bool all = true;
    for (const ShowTexture& t : kShowTextures) all = all && std::filesystem::exists(shipped + t.file);
    f.scratch = std::make_unique<ScratchDir>();
    if (all) {
      for (const ShowTexture& t : kShowTextures) f.paths.push_back(shipped + t.file);
      f.origin = "asset generator's textures in " + shipped;
    } else {
      JpegOptions options;
      options.quality = 90;
      for (int i = 0; i < kTextureCount; ++i) {
        f.paths.push_back(f.scratch->path(kShowTextures[i].file));
        writeBytes(f.paths.back(), encodeJpeg(512, 512, showLikePicture(i), options));
      }
      f.origin = "ten 512 x 512 pictures written by the benchmark (quality 90, 2x2 chroma)";
    }
    f.tinyPath = f.scratch->path("tiny.jpg");
    writeBytes(f.tinyPath, encodeJpeg(1, 1, {128, 128, 128}));
    std::fprintf(stderr, "texture files: %s\n", f.origin.c_str());
    return f;
  }();
  return files;
}

// A compatibility context with the classic renderer started: the upload path
// this benchmark has always measured. False when there is none.
bool drawingReady() {
  static const bool ready = [] {
    static platform::HeadlessGl gl;
    std::string error;
    if (!platform::createHeadlessGl(gl, 64, 64, error) || !gfx::startDrawing(gfx::Renderer::Classic, error)) {
      std::fprintf(stderr, "no headless GL context to draw with: %s\n", error.c_str());
      return false;
    }
    return true;
  }();
  return ready;
}

Engine& engine() {
  static Engine e;
  return e;
}

// The show's loading: each file as colour and alpha, uploaded as RGBA.
void BM_LoadTenTexturePairs(benchmark::State& state) {
  const TextureFiles& files = textureFiles();
  if (!drawingReady()) {
    state.SkipWithError("no GL context");
    return;
  }
  Engine& e = engine();
  for (auto _ : state) {
    for (int i = 0; i < kTextureCount; ++i) {
      const char* path = files.paths[static_cast<size_t>(i)].c_str();
      std::string error;
      if (!e.loadTexturePair(path, path, kShowTextures[i].id, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
    gfx::finish();
    state.PauseTiming();
    // The show never deletes; here each round would otherwise keep 10 MB.
    for (const ShowTexture& t : kShowTextures) gfx::deleteTexture(e.textureNames[e.textureBase + t.id]);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTextureCount);
}
BENCHMARK(BM_LoadTenTexturePairs)->Unit(benchmark::kMillisecond);

// Our decoder alone, each file once: the figure to set beside djpeg's.
void BM_DecodeTenJpegsOnce(benchmark::State& state) {
  const TextureFiles& files = textureFiles();
  for (auto _ : state) {
    for (const std::string& path : files.paths) {
      FileInputStream stream;
      RgbImage image;
      std::string reason;
      if (!stream.open(path.c_str()) || !decodeJpeg(stream, image, reason)) {
        state.SkipWithError(reason.c_str());
        return;
      }
      benchmark::DoNotOptimize(image.pixels.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kTextureCount);
}
BENCHMARK(BM_DecodeTenJpegsOnce)->Unit(benchmark::kMillisecond);

// Runs djpeg on one file and adds the child's CPU time (user + system) to
// cpuSeconds: wall time on a shared machine says little about decoding.
bool runDjpeg(const std::string& path, double& cpuSeconds) {
  // Same output as our decoder: RGB, chroma by replication.
  const char* argv[] = {"djpeg", "-nosmooth", "-outfile", "/dev/null", path.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    return false;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  cpuSeconds += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// djpeg on each of the ten files, process start-up included.
void BM_DjpegTenFiles(benchmark::State& state) {
  const TextureFiles& files = textureFiles();
  double cpuSeconds = 0;
  for (auto _ : state) {
    for (const std::string& path : files.paths) {
      if (!runDjpeg(path, cpuSeconds)) {
        state.SkipWithError("djpeg failed or is missing");
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kTextureCount);
  state.counters["djpeg_cpu_ms"] = cpuSeconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DjpegTenFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// djpeg ten times on a 1 x 1 file: the process start-up to subtract.
void BM_DjpegTenStartsOnly(benchmark::State& state) {
  const TextureFiles& files = textureFiles();
  double cpuSeconds = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTextureCount; ++i) {
      if (!runDjpeg(files.tinyPath, cpuSeconds)) {
        state.SkipWithError("djpeg failed or is missing");
        return;
      }
    }
  }
  state.counters["djpeg_cpu_ms"] = cpuSeconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DjpegTenStartsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the texture table costs when the Engine is built.
void BM_EngineConstruction(benchmark::State& state) {
  for (auto _ : state) {
    auto e = std::make_unique<Engine>();
    benchmark::DoNotOptimize(e->textureNames.data());
  }
}
BENCHMARK(BM_EngineConstruction)->Unit(benchmark::kMillisecond);

}  // namespace
