#include "capture/capture.h"

#include <GL/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/build_settings.h"
#include "app/demo.h"
#include "app/headless_driver.h"
#include "app/show_state.h"
#include "capture/child_process.h"
#include "capture/frame_queue.h"
#include "capture/frame_readback.h"
#include "capture/heard_music.h"
#include "capture/png_file.h"
#include "capture/video_encoder.h"
#include "cli/data_dir.h"

namespace capture {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Picture buffers between the renderer and the writer: enough to ride out
// an expensive frame on either side, few enough to stay small.
constexpr size_t kPoolSize = 4;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double cpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The volume the player's fade-out sets on the frame just drawn (255 before
// the fade), from the very function the fade step uses.
int volumeAfterFrame() {
  if (!app::ending || app::fadeStart < 0.0) return 255;
  double fadeStart = app::fadeStart;
  return app::fadeLevel(app::headlessDemoTime(), fadeStart).volume;
}

// A temporary file beside `path` (same folder, so the final rename stays on
// one file system), removed when this goes out of scope unless kept.
struct TempFile {
  std::string path;
  bool keep = false;
  ~TempFile() {
    if (!path.empty() && !keep) std::remove(path.c_str());
  }
};

bool makeTempFile(const std::string& beside, const std::string& tag, TempFile& file, std::string& error) {
  std::string name = beside + "." + tag + "-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = mkstemp(buffer.data());
  if (fd < 0) {
    error = beside + ": cannot make a temporary file beside it: " + std::strerror(errno);
    return false;
  }
  close(fd);
  file.path = buffer.data();
  return true;
}

bool writeFloats(const std::string& path, const std::vector<float>& samples, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wbe");
  if (!file) {
    error = path + ": cannot write: " + std::strerror(errno);
    return false;
  }
  // ffmpeg reads them as f32le; this tool runs on little-endian machines.
  const size_t written = std::fwrite(samples.data(), sizeof(float), samples.size(), file);
  const bool ok = written == samples.size() && std::fclose(file) == 0;
  if (!ok) error = path + ": cannot write: " + std::strerror(errno);
  return ok;
}

// Enters the run folder for the show's relative paths; leaves it again when
// the capture is over.
struct RunFolder {
  fs::path previous;
  bool entered = false;
  ~RunFolder() {
    if (entered) {
      std::error_code ignored;
      fs::current_path(previous, ignored);
    }
  }
};

}  // namespace

std::string frameFileName(int64_t frame) {
  char name[40];
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
  return name;
}

bool runCapture(const CaptureSettings& settings, CaptureReport& report, std::string& error) {
  const auto runStart = Clock::now();
  const double childrenCpuStart = cpuSeconds(RUSAGE_CHILDREN);
  report = CaptureReport{};
  const CaptureOptions& options = settings.options;
  const FrameSpan span = selectFrames(options);
  const bool toPng = !options.framesDir.empty(), toVideo = !options.videoPath.empty();
  const bool capturing = toPng || toVideo;
  const int width = options.width, height = options.height, fps = options.fps;
  const size_t frameBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;

  // Output names are the user's, relative to where the tool was started.
  std::error_code failure;
  const std::string framesDir = toPng ? fs::absolute(options.framesDir, failure).string() : "";
  const std::string videoPath = toVideo ? fs::absolute(options.videoPath, failure).string() : "";

  std::string ffmpeg;
  if (toVideo) {
    ffmpeg = findProgram("ffmpeg");
    if (ffmpeg.empty()) {
      error = ffmpegMissingMessage();
      return false;
    }
  }
  if (toPng) {
    fs::create_directories(framesDir, failure);
    if (failure) {
      error = options.framesDir + ": cannot make the folder: " + failure.message();
      return false;
    }
  }

  // The run folder as given, else the show's data folder where the player
  // would find it (ZENTROVA_DATA_DIR, the working directory, the installed
  // copy).
  std::string runDir = options.runDir;
  if (runDir.empty() && !cli::findDataDir(cli::dataDirPlaces("", nullptr), runDir, error)) return false;
  RunFolder runFolder;
  runFolder.previous = fs::current_path(failure);
  fs::current_path(runDir, failure);
  if (failure) {
    error = runDir + ": cannot enter the run folder: " + failure.message();
    return false;
  }
  runFolder.entered = true;

  // The music first: a missing file is found before any frame is drawn.
  MusicSamples music;
  report.withMusic = toVideo && app::soundEnabled;
  if (report.withMusic && !loadMusic(app::kMusicFile, music, error)) return false;

  app::HeadlessRun run;
  if (!app::openHeadlessRun(run, width, height, fps, error)) return false;
  struct RunCloser {
    app::HeadlessRun& run;
    bool keep;
    ~RunCloser() {
      if (!keep) app::closeHeadlessRun(run);
    }
  } runCloser{run, settings.keepContext};

  FrameReadback readback;
  if (capturing && !createReadback(readback, width, height)) {
    error = "the GL context cannot hold two " + std::to_string(width) + "x" + std::to_string(height) +
            " frames for reading back";
    return false;
  }
  struct ReadbackCloser {
    FrameReadback& readback;
    ~ReadbackCloser() { destroyReadback(readback); }
  } readbackCloser{readback};

  TempFile videoTemp;
  VideoEncoder encoder;
  struct EncoderCloser {
    VideoEncoder& encoder;
    ~EncoderCloser() { finishChild(encoder.child); }
  } encoderCloser{encoder};
  if (toVideo) {
    if (!makeTempFile(videoPath, "video", videoTemp, error)) return false;
    if (!startVideoEncoder(encoder, ffmpeg, videoTemp.path, width, height, fps, error)) return false;
  }

  FrameQueue queue;
  struct QueueCloser {
    FrameQueue& queue;
    ~QueueCloser() {
      std::string ignored;
      finishFrameQueue(queue, ignored);
    }
  } queueCloser{queue};
  if (capturing) {
    startFrameQueue(queue, frameBytes, kPoolSize, [&](int64_t frame, const uint8_t* bgrx, std::string& why) {
      if (toPng && !writePngBgrx(framesDir + "/" + frameFileName(frame), bgrx, width, height,
                                options.pngCompression, why)) return false;
      return !toVideo || sendVideoFrame(encoder, bgrx, why);
    });
  }

  // Hands frame `frame`, read back earlier, to the writer.
  auto handOver = [&](int64_t frame) {
    const auto waitStart = Clock::now();
    size_t buffer = 0;
    uint8_t* pixels = acquireFrameBuffer(queue, buffer);
    report.waitSeconds += secondsSince(waitStart);
    if (!pixels) {
      error = queue.error;
      return false;
    }
    const auto takeStart = Clock::now();
    const bool taken = takeReadback(readback, frame, pixels);
    report.readbackSeconds += secondsSince(takeStart);
    report.copySeconds += secondsSince(takeStart);
    if (!taken) {
      error = "GL cannot map the picture of frame " + std::to_string(frame) + " for reading";
      return false;
    }
    submitFrame(queue, frame, buffer);
    return true;
  };

  Progress progress;
  int64_t total = span.last;
  if (span.last == kNoLastFrame) {
    // The fade-out ends a little before it would reach full darkness.
    total = static_cast<int64_t>(std::ceil((app::kShowEnd + 1.0 / app::fadeRate) * fps));
  }
  startProgress(progress, settings.progressBar, total);
  report.startSeconds = secondsSince(runStart);

  std::vector<int> volumes = {255};  // volumes[k]: after frame k
  int64_t frame = 0, readPending = -1;
  double frameCpuStart = -1.0;
  bool ok = true;
  while (frame < span.last) {
    if (stopRequested()) {
      error = "interrupted";
      ok = false;
      break;
    }
    const int64_t next = frame + 1;
    const bool written = next >= span.first;
    if (written && frameCpuStart < 0.0) frameCpuStart = cpuSeconds(RUSAGE_SELF);
    const auto stepStart = Clock::now();
    const bool stepped = app::stepHeadlessFrame(run, !written || settings.discardAll);
    if (!stepped) break;
    frame = next;
    volumes.push_back(volumeAfterFrame());
    if (written) {
      if (report.firstFrame == 0) report.firstFrame = frame;
      report.lastFrame = frame;
      report.lastDemoTime = app::headlessDemoTime();
      if (capturing) {
        const auto readStart = Clock::now();
        queueReadback(readback, frame);
        report.readbackSeconds += secondsSince(readStart);
        if (readPending > 0 && !handOver(readPending)) {
          ok = false;
          break;
        }
        readPending = frame;
      } else {
        glFinish();
      }
      report.frameSeconds += secondsSince(stepStart);
    } else {
      report.skipSeconds += secondsSince(stepStart);
    }
    updateProgress(progress, frame);
    if (run.ended) {
      report.showEnded = true;
      break;
    }
  }
  report.framesStepped = frame;
  if (ok && readPending > 0) {
    const auto lastStart = Clock::now();
    ok = handOver(readPending);
    report.frameSeconds += secondsSince(lastStart);
  }
  if (frameCpuStart >= 0.0) report.frameCpuSeconds = cpuSeconds(RUSAGE_SELF) - frameCpuStart;
  updateProgress(progress, frame, true);
  endProgress(progress);

  const auto finishStart = Clock::now();
  std::string writeError;
  const bool written = finishFrameQueue(queue, writeError);
  report.writerCpuSeconds = queue.writerCpuSeconds;
  if (ok && !written) {
    error = writeError;
    ok = false;
  }
  if (ok && report.firstFrame == 0) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "the show ends with frame %lld (demo time %.3f s), before the first frame asked for (frame "
                  "%lld, demo time %.3f s)",
                  static_cast<long long>(frame), app::headlessDemoTime(), static_cast<long long>(span.first),
                  static_cast<double>(span.first) / fps);
    error = text;
    ok = false;
  }
  if (toVideo) {
    std::string encodeError;
    const bool encoded = finishVideoEncoder(encoder, encodeError);
    if (ok && !encoded) {
      error = encodeError;
      ok = false;
    }
  }
  if (ok && toVideo) {
    TempFile audioTemp, outputTemp;
    if (report.withMusic) {
      std::vector<float> samples;
      mixFrames(music, fps, report.firstFrame, report.lastFrame, volumes, samples);
      ok = makeTempFile(videoPath, "audio", audioTemp, error) && writeFloats(audioTemp.path, samples, error);
    }
    ok = ok && makeTempFile(videoPath, "part", outputTemp, error) &&
         runFfmpeg(ffmpeg, muxArguments(videoTemp.path, audioTemp.path, kMixRate, outputTemp.path),
                   "put the video and the music together", error);
    if (ok && std::rename(outputTemp.path.c_str(), videoPath.c_str()) != 0) {
      error = options.videoPath + ": cannot write: " + std::strerror(errno);
      ok = false;
    }
    if (ok) outputTemp.keep = true;
  }
  report.ffmpegCpuSeconds = cpuSeconds(RUSAGE_CHILDREN) - childrenCpuStart;
  report.finishSeconds = secondsSince(finishStart);
  report.wallSeconds = secondsSince(runStart);
  return ok;
}

std::string summaryLine(const CaptureSettings& settings, const CaptureReport& report) {
  const CaptureOptions& options = settings.options;
  const int64_t frames = report.framesWritten();
  const double wall = report.wallSeconds > 0.0 ? report.wallSeconds : 1e-9;
  char span[160];
  if (frames == 1) {
    std::snprintf(span, sizeof span, "frame %lld (demo time %.3f s%s)", static_cast<long long>(report.firstFrame),
                  report.lastDemoTime, report.showEnded ? ", the end of the show" : "");
  } else {
    std::snprintf(span, sizeof span, "frames %lld to %lld (demo time %.3f to %.3f s%s)",
                  static_cast<long long>(report.firstFrame), static_cast<long long>(report.lastFrame),
                  static_cast<double>(report.firstFrame) / options.fps, report.lastDemoTime,
                  report.showEnded ? ", the end of the show" : "");
  }
  std::string outputs;
  if (!options.framesDir.empty()) outputs += options.framesDir + "/ (" + std::to_string(frames) + " PNG files)";
  if (!options.videoPath.empty()) {
    if (!outputs.empty()) outputs += " and ";
    outputs += options.videoPath + (report.withMusic ? " (with music)" : " (without music)");
  }
  if (outputs.empty()) outputs = "nothing (rendered only)";
  char text[800];
  std::snprintf(text, sizeof text,
                "zentrova-capture: %s at %d fps, %dx%d, to %s in %s: %.1f frames written per second, the show "
                "at %.2fx real time",
                span, options.fps, options.width, options.height, outputs.c_str(), clockText(report.wallSeconds).c_str(),
                static_cast<double>(frames) / wall,
                static_cast<double>(report.framesStepped) / options.fps / wall);
  return text;
}

}  // namespace capture
