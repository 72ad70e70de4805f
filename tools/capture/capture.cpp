#include "capture/capture.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/headless_driver.h"
#include "show/fade.h"
#include "capture/downscale.h"
#include "capture/host.h"
#include "capture/frame_queue.h"
#include "gfx/frame_readback.h"
#include "capture/heard_music.h"
#include "capture/png_file.h"
#include "capture/temp_file.h"
#include "capture/video_encoder.h"
#include "cli/data_dir.h"
#include "platform/paths.h"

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

// The volume the player's fade-out sets on the frame just drawn (255 before
// the fade), from the very function the fade step uses.
int volumeAfterFrame(const app::HeadlessRun& run) {
  const show::Show& shown = *run.show;
  if (!shown.ending || shown.fadeStart < 0.0) return 255;
  double fadeStart = shown.fadeStart;
  return show::fadeLevel(shown.demoClock.demoTime, fadeStart).volume;
}

bool writeFloats(const std::string& path, const std::vector<float>& samples, std::string& error) {
  std::FILE* file = openForWriting(path);
  if (!file) {
    error = path + ": cannot write: " + describeWriteError(errno);
    return false;
  }
  // ffmpeg reads them as f32le; this tool runs on little-endian machines.
  const size_t written = std::fwrite(samples.data(), sizeof(float), samples.size(), file);
  const int why = errno;
  const bool closed = std::fclose(file) == 0;
  if (written == samples.size() && closed) return true;
  error = path + ": cannot write: " + describeWriteError(written == samples.size() ? errno : why);
  return false;
}

// Enters the data folder for the show's relative paths; leaves it again
// when the capture is over.
struct DataFolder {
  fs::path previous;
  bool entered = false;
  ~DataFolder() {
    if (entered) {
      std::error_code ignored;
      fs::current_path(previous, ignored);
    }
  }
};

// The output folders this capture made, deepest last. A failed capture
// removes them again if they are empty, so a refused or broken run leaves no
// empty folder behind; complete frames written before a failure are kept.
struct MadeFolders {
  std::vector<fs::path> made;
  bool keep = false;
  ~MadeFolders() {
    if (keep) return;
    std::error_code ignored;
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
      if (fs::is_empty(*folder, ignored)) fs::remove(*folder, ignored);
  }
};

bool makeFolders(const fs::path& folder, MadeFolders& folders, std::error_code& failure) {
  std::vector<fs::path> missing;
  for (fs::path at = folder; !at.empty() && !fs::exists(at, failure); at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  failure.clear();
  fs::create_directories(folder, failure);
  for (auto at = missing.rbegin(); at != missing.rend(); ++at)
    if (fs::is_directory(*at)) folders.made.push_back(*at);
  return !failure;
}

// What a capture holds while it runs. Members are released in reverse
// order: the writer thread stops before the encoder is closed, the encoder
// before its file is removed, GL objects before their context, and the data
// folder is left last.
struct CaptureJob {
  const CaptureSettings& settings;
  const CaptureOptions& options;
  FrameSpan span;
  int64_t lastFrame = 0;  // the last frame to write: --to's, or the show's last
  bool toPng = false, toVideo = false;
  int width = 0, height = 0, fps = 0;  // the frames written
  int scale = 1;                       // frames are drawn scale x larger (--supersample)
  std::vector<uint8_t> drawn;          // a frame as drawn, before it is averaged down
  unsigned fileMode = 0644;
  std::string framesDir, videoPath;  // absolute
  std::string ffmpeg;

  DataFolder dataFolder;
  MadeFolders madeFolders;
  MusicSamples music;

  struct Run {
    app::HeadlessRun run;
    bool open = false;
    bool keep = false;
    ~Run() {
      if (open && !keep) app::closeHeadlessRun(run);
    }
  } show;

  struct Readback {
    gfx::FrameReadback readback;
    ~Readback() { gfx::destroyReadback(readback); }
  } readback;

  TempFile videoTemp;
  struct Encoder {
    VideoEncoder encoder;
    ~Encoder() { finishChild(encoder.child); }
  } encoder;

  struct Queue {
    FrameQueue queue;
    ~Queue() {
      std::string ignored;
      finishFrameQueue(queue, ignored);
    }
  } queue;

  // The frame loop's state.
  std::vector<int> volumes = {255};  // volumes[k]: after frame k
  int64_t frame = 0;                 // the last frame drawn
  int64_t readPending = -1;          // read back but not yet handed to the writer

  explicit CaptureJob(const CaptureSettings& s) : settings(s), options(s.options) {
    span = selectFrames(options);
    lastFrame = std::min(span.last, showLastFrame(options.fps));
    toPng = !options.framesDir.empty();
    toVideo = !options.videoPath.empty();
    width = options.width;
    height = options.height;
    scale = options.supersample;
    fps = options.fps;
    fileMode = newFileMode();
    // Output names are the user's, relative to where the tool was started.
    std::error_code ignored;
    if (toPng) framesDir = fs::absolute(options.framesDir, ignored).string();
    if (toVideo) videoPath = fs::absolute(options.videoPath, ignored).string();
  }
  bool capturing() const { return toPng || toVideo; }
};

// Where a file of the show was looked for, and how to look elsewhere.
std::string dataDirNote(const cli::DataDirPlaces& places, const std::string& dataDir) {
  const char* how = !places.option.empty()           ? "given with --data-dir"
                    : !places.environment.empty()    ? "given in ZENTROVA_DATA_DIR"
                    : dataDir == places.workingDir   ? "the working directory"
                                                     : "the installed data folder";
  return "(the show's files were read from " + dataDir + ", " + how +
         "; name another folder with --data-dir DIR or ZENTROVA_DATA_DIR)";
}

// Everything the capture reads, checked before anything is written: ffmpeg,
// the data folder, the music (for a video) and the textures (the show's
// start-up on a headless context).
bool checkInputs(CaptureJob& job, CaptureReport& report, std::string& error) {
  if (job.toVideo) {
    job.ffmpeg = findProgram("ffmpeg");
    if (job.ffmpeg.empty()) {
      error = ffmpegMissingMessage();
      return false;
    }
  }
  // The data folder given, else where the player would find it
  // (ZENTROVA_DATA_DIR, the working directory, the installed copy).
  std::string dataDir;
  const cli::DataDirPlaces places = cli::dataDirPlaces(job.options.dataDir, platform::executableDir());
  if (!cli::findDataDir(places, dataDir, error)) return false;
  std::error_code failure;
  job.dataFolder.previous = fs::current_path(failure);
  fs::current_path(dataDir, failure);
  if (failure) {
    error = dataDir + ": cannot enter the data folder: " + failure.message();
    return false;
  }
  job.dataFolder.entered = true;
  // Music as the player plays it by default: with the build's sound setting.
  report.withMusic = job.toVideo && show::ShowSettings{}.soundEnabled;
  const bool loaded = (!report.withMusic || loadMusic(show::kMusicFile, job.music, error)) &&
                      app::openHeadlessRun(job.show.run, job.width * job.scale, job.height * job.scale, job.fps,
                                           error, job.options.renderer, app::PictureFit{job.scale, job.options.stretch});
  if (!loaded) {
    error += "\n" + dataDirNote(places, dataDir);
    return false;
  }
  job.show.open = true;
  report.renderer = gfx::rendererName(job.show.run.renderer);
  job.show.keep = job.settings.keepContext;
  return true;
}

// Writes one picture to the PNG folder and/or the encoder; runs on the
// writer thread.
bool writeFrame(CaptureJob& job, int64_t frame, const uint8_t* bgrx, std::string& why) {
  if (job.toPng && !writePngBgrx(job.framesDir + "/" + frameFileName(frame), bgrx, job.width, job.height,
                                 job.options.pngCompression, why))
    return false;
  return !job.toVideo || sendVideoFrame(job.encoder.encoder, bgrx, why);
}

// The frames folder, the readback buffers, the video encoder and the writer
// thread.
bool prepareOutputs(CaptureJob& job, std::string& error) {
  if (job.toPng) {
    std::error_code failure;
    if (!makeFolders(job.framesDir, job.madeFolders, failure)) {
      error = job.options.framesDir + ": cannot make the folder: " + failure.message();
      return false;
    }
  }
  const int drawnWidth = job.width * job.scale, drawnHeight = job.height * job.scale;
  if (job.capturing() && !gfx::createReadback(job.readback.readback, drawnWidth, drawnHeight, error)) return false;
  if (job.capturing() && job.scale > 1) job.drawn.resize(static_cast<size_t>(drawnWidth) * drawnHeight * 4);
  if (job.toVideo) {
    const VideoQuality quality{job.options.crf, job.options.preset};
    if (!makeTempFile(job.videoPath, "video", job.fileMode, job.videoTemp, error) ||
        !startVideoEncoder(job.encoder.encoder, job.ffmpeg, job.videoTemp.path, job.width, job.height, job.fps,
                           quality, error))
      return false;
  }
  if (job.capturing()) {
    const size_t frameBytes = static_cast<size_t>(job.width) * static_cast<size_t>(job.height) * 4;
    startFrameQueue(job.queue.queue, frameBytes, kPoolSize,
                    [&job](int64_t frame, const uint8_t* bgrx, std::string& why) {
                      return writeFrame(job, frame, bgrx, why);
                    });
  }
  return true;
}

// Hands frame `frame`, read back earlier, to the writer.
bool handOver(CaptureJob& job, int64_t frame, CaptureReport& report, std::string& error) {
  const auto waitStart = Clock::now();
  size_t buffer = 0;
  uint8_t* pixels = acquireFrameBuffer(job.queue.queue, buffer);
  report.waitSeconds += secondsSince(waitStart);
  if (!pixels) {
    error = job.queue.queue.error;
    return false;
  }
  const auto takeStart = Clock::now();
  // A supersampled frame is averaged down here, so that the pool's buffers
  // stay the output's size.
  const bool taken = gfx::takeReadback(job.readback.readback, frame, job.scale > 1 ? job.drawn.data() : pixels);
  report.readbackSeconds += secondsSince(takeStart);
  report.copySeconds += secondsSince(takeStart);
  if (taken && job.scale > 1) {
    const auto scaleStart = Clock::now();
    boxDownscale(job.drawn.data(), job.width, job.height, job.scale, pixels);
    report.downscaleSeconds += secondsSince(scaleStart);
  }
  if (!taken) {
    error = "GL cannot map the picture of frame " + std::to_string(frame) + " for reading";
    return false;
  }
  submitFrame(job.queue.queue, frame, buffer);
  return true;
}

// Draws one frame; a frame to be written is read back (the previous one is
// handed to the writer meanwhile), one before the first written frame is
// only stepped, unseen (rasterisation off where GL allows). Returns false when
// the show has no more frames or the capture fails (`error` set then).
bool drawFrame(CaptureJob& job, CaptureReport& report, std::string& error) {
  const int64_t next = job.frame + 1;
  const bool written = next >= job.span.first;
  const auto stepStart = Clock::now();
  if (!app::stepHeadlessFrame(job.show.run, !written || job.settings.discardAll)) return false;
  job.frame = next;
  job.volumes.push_back(volumeAfterFrame(job.show.run));
  if (!written) {
    report.skipSeconds += secondsSince(stepStart);
    return true;
  }
  if (report.firstFrame == 0) report.firstFrame = job.frame;
  report.lastFrame = job.frame;
  report.lastDemoTime = app::headlessDemoTime(job.show.run);
  if (job.capturing()) {
    const auto readStart = Clock::now();
    gfx::queueReadback(job.readback.readback, job.frame);
    report.readbackSeconds += secondsSince(readStart);
    if (job.readPending > 0 && !handOver(job, job.readPending, report, error)) return false;
    job.readPending = job.frame;
  } else {
    gfx::finish();
  }
  report.frameSeconds += secondsSince(stepStart);
  return true;
}

// The frame loop: from demo time 0 up to the last frame asked for or the
// show's end, then the last frame read back goes to the writer.
bool stepFrames(CaptureJob& job, CaptureReport& report, std::string& error) {
  Progress progress;
  startProgress(progress, job.settings.progressBar, job.span.first, job.lastFrame);
  double frameCpuStart = -1.0;
  bool ok = true;
  while (job.frame < job.span.last) {
    if (stopRequested()) {
      error = "interrupted";
      ok = false;
      break;
    }
    if (job.frame + 1 >= job.span.first && frameCpuStart < 0.0) frameCpuStart = processCpuSeconds();
    if (!drawFrame(job, report, error)) {
      ok = error.empty();
      break;
    }
    updateProgress(progress, job.frame);
    if (job.show.run.ended) {
      report.showEnded = true;
      break;
    }
  }
  report.framesStepped = job.frame;
  if (ok && job.readPending > 0) {
    const auto lastStart = Clock::now();
    ok = handOver(job, job.readPending, report, error);
    report.frameSeconds += secondsSince(lastStart);
  }
  if (frameCpuStart >= 0.0) report.frameCpuSeconds = processCpuSeconds() - frameCpuStart;
  updateProgress(progress, job.frame, true);
  endProgress(progress);
  return ok;
}

// Waits for the writer and the encoder; a run that ended before the first
// frame asked for is a failure. `ok` is the frame loop's result: the first
// error is the one reported.
bool finishWriting(CaptureJob& job, CaptureReport& report, bool ok, std::string& error) {
  std::string writeError;
  const bool written = finishFrameQueue(job.queue.queue, writeError);
  report.writerCpuSeconds = job.queue.queue.writerCpuSeconds;
  if (ok && !written) {
    error = writeError;
    ok = false;
  }
  if (ok && report.firstFrame == 0) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "the show ends with frame %lld (demo time %.3f s), before the first frame asked for (frame "
                  "%lld, demo time %.3f s)",
                  static_cast<long long>(job.frame), app::headlessDemoTime(job.show.run), static_cast<long long>(job.span.first),
                  static_cast<double>(job.span.first) / job.fps);
    error = text;
    ok = false;
  }
  if (job.toVideo) {
    std::string encodeError;
    const bool encoded = finishVideoEncoder(job.encoder.encoder, encodeError);
    if (ok && !encoded) {
      error = encodeError;
      ok = false;
    }
  }
  return ok;
}

// The music as heard over the written frames and the encoded pictures, put
// together into a temporary file that then replaces the output in one
// rename.
bool muxVideo(CaptureJob& job, const CaptureReport& report, std::string& error) {
  TempFile audioTemp, outputTemp;
  if (report.withMusic) {
    std::vector<float> samples;
    mixFrames(job.music, job.fps, report.firstFrame, report.lastFrame, job.volumes, samples);
    if (!makeTempFile(job.videoPath, "audio", job.fileMode, audioTemp, error) ||
        !writeFloats(audioTemp.path, samples, error))
      return false;
  }
  if (!makeTempFile(job.videoPath, "part", job.fileMode, outputTemp, error) ||
      !runFfmpeg(job.ffmpeg,
                 muxArguments(job.videoTemp.path, audioTemp.path, kMixRate, containerFormat(job.options.container),
                              outputTemp.path),
                 "put the video and the music together", error))
    return false;
  if (!replaceFile(outputTemp.path, job.videoPath)) {
    error = job.options.videoPath + ": cannot write: " + describeWriteError(errno);
    return false;
  }
  outputTemp.keep = true;
  return true;
}

}  // namespace

std::string frameFileName(int64_t frame) {
  char name[40];
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
  return name;
}

bool runCapture(const CaptureSettings& settings, CaptureReport& report, std::string& error) {
  const auto runStart = Clock::now();
  const double childrenCpuStart = childrenCpuSeconds();
  report = CaptureReport{};
  error.clear();
  CaptureJob job(settings);
  bool ok = checkInputs(job, report, error) && prepareOutputs(job, error);
  report.startSeconds = secondsSince(runStart);
  if (ok) {
    ok = stepFrames(job, report, error);
    const auto finishStart = Clock::now();
    ok = finishWriting(job, report, ok, error);
    if (ok && job.toVideo) ok = muxVideo(job, report, error);
    report.finishSeconds = secondsSince(finishStart);
  }
  job.madeFolders.keep = ok;
  report.ffmpegCpuSeconds = childrenCpuSeconds() - childrenCpuStart;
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
  if (!options.framesDir.empty()) outputs += options.framesDir + "/ (" + std::to_string(frames) + (frames == 1 ? " PNG file)" : " PNG files)");
  if (!options.videoPath.empty()) {
    if (!outputs.empty()) outputs += " and ";
    outputs += options.videoPath + (report.withMusic ? " (with music)" : " (without music)");
  }
  if (outputs.empty()) outputs = "nothing (rendered only)";
  char text[800];
  std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
  if (options.supersample > 1) {
    size += " (drawn at " + std::to_string(options.width * options.supersample) + "x" +
            std::to_string(options.height * options.supersample) + ")";
  }
  if (options.stretch) size += " stretched";
  std::snprintf(text, sizeof text,
                "zentrova-capture: %s at %d fps, %s, %s renderer, to %s in %s: %.1f frames written per second, "
                "the show at %.2fx real time",
                span, options.fps, size.c_str(), report.renderer, outputs.c_str(),
                clockText(report.wallSeconds).c_str(),
                static_cast<double>(frames) / wall,
                static_cast<double>(report.framesStepped) / options.fps / wall);
  return text;
}

}  // namespace capture
