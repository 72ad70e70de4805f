#include "capture/video_encoder.h"

#include <thread>

namespace capture {

namespace {
// Quiet unless something goes wrong; its errors reach our stderr directly.
const std::vector<std::string> kQuiet = {"-hide_banner", "-nostdin", "-loglevel", "error"};

// x264's threads cost about a fifth more CPU time per frame than one thread
// does alone; where the rasteriser already fills a few cores, one encoder
// thread (about 220 frames per second at 800 x 600) is the cheaper choice.
// Bigger machines let x264 choose, so that it never holds the capture back.
std::string encoderThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores != 0 && cores <= 4 ? "1" : "0";
}
}  // namespace

std::string ffmpegMissingMessage() {
  return "--video needs the program ffmpeg, which is not on PATH; " + installHint("ffmpeg", "ffmpeg");
}

std::vector<std::string> encoderArguments(int width, int height, int fps, const VideoQuality& quality,
                                          const std::string& videoFile) {
  std::vector<std::string> args = {"ffmpeg"};
  args.insert(args.end(), kQuiet.begin(), kQuiet.end());
  // x264's fastest preset (the default) keeps the encoder's share of the
  // machine small beside the software rasteriser (about 4.5 ms of CPU time
  // per 800 x 600 frame against 7.5 ms for "superfast"); three B-frames
  // between the reference frames cost nothing measurable there and make the
  // file about a third smaller. The slower presets choose their own.
  const std::vector<std::string> rest = {
      "-f", "rawvideo", "-pixel_format", "bgr0",
      "-video_size", std::to_string(width) + "x" + std::to_string(height),
      "-framerate", std::to_string(fps), "-i", "pipe:0",
      "-an", "-c:v", "libx264", "-preset", quality.preset};
  args.insert(args.end(), rest.begin(), rest.end());
  if (quality.preset == "ultrafast") args.insert(args.end(), {"-bf", "3"});
  const std::vector<std::string> tail = {
      "-crf", std::to_string(quality.crf), "-threads", encoderThreads(), "-pix_fmt", "yuv420p",
      "-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1",
      "-f", "mp4", "-y", videoFile};
  args.insert(args.end(), tail.begin(), tail.end());
  return args;
}

std::vector<std::string> muxArguments(const std::string& videoFile, const std::string& audioFile, int rate,
                                      const std::string& format, const std::string& outputFile) {
  std::vector<std::string> args = {"ffmpeg"};
  args.insert(args.end(), kQuiet.begin(), kQuiet.end());
  args.insert(args.end(), {"-i", videoFile});
  if (!audioFile.empty())
    args.insert(args.end(), {"-f", "f32le", "-ar", std::to_string(rate), "-ac", "2", "-i", audioFile});
  args.insert(args.end(), {"-map", "0:v:0"});
  if (!audioFile.empty()) args.insert(args.end(), {"-map", "1:a:0", "-c:a", "aac", "-b:a", "192k"});
  args.insert(args.end(), {"-c:v", "copy", "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact"});
  // A player can start before the whole file has arrived.
  if (format == "mp4" || format == "mov") args.insert(args.end(), {"-movflags", "+faststart"});
  const std::vector<std::string> rest = {"-f", format, "-y", outputFile};
  args.insert(args.end(), rest.begin(), rest.end());
  return args;
}

bool startVideoEncoder(VideoEncoder& encoder, const std::string& ffmpeg, const std::string& videoFile,
                       int width, int height, int fps, const VideoQuality& quality, std::string& error) {
  encoder = VideoEncoder{};
  encoder.ffmpeg = ffmpeg;
  encoder.videoFile = videoFile;
  encoder.frameBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  return startChild(ffmpeg, encoderArguments(width, height, fps, quality, videoFile), true, encoder.child, error);
}

bool sendVideoFrame(VideoEncoder& encoder, const uint8_t* bgrx, std::string& error) {
  std::string why;
  if (writeToChild(encoder.child, bgrx, encoder.frameBytes, why)) return true;
  error = "ffmpeg stopped taking frames (" + why + ")";
  return false;
}

bool finishVideoEncoder(VideoEncoder& encoder, std::string& error) {
  if (encoder.child.process == -1) return true;
  const int status = finishChild(encoder.child);
  if (status == 0) return true;
  error = "ffmpeg failed to encode the video (exit status " + std::to_string(status) + ")";
  return false;
}

bool runFfmpeg(const std::string& ffmpeg, const std::vector<std::string>& args, const std::string& what,
               std::string& error) {
  ChildProcess child;
  if (!startChild(ffmpeg, args, false, child, error)) return false;
  const int status = finishChild(child);
  if (status == 0) return true;
  error = "ffmpeg failed to " + what + " (exit status " + std::to_string(status) + ")";
  return false;
}

}  // namespace capture
