/*
 * Turns a frame number and the time elapsed into one line of text and redraws it in place on a
 * terminal. What lasts between calls sits in the caller's Progress: startProgress must fill it
 * before the first updateProgress, which decides whether a redraw is due and prints what
 * progressLine returns, and endProgress closes the line. progressLine and clockText depend on
 * their arguments alone.
 */
#include "capture/progress.h"

#include <algorithm>
#include <cmath>

namespace capture {

namespace {
constexpr int kBarWidth = 24;
constexpr double kRedrawSeconds = 0.1;

// "[####....] LABEL done/total  P % R fps T left"
std::string phaseLine(const std::string& label, int64_t done, int64_t total, double seconds) {
  // A total of at least 1 keeps the division defined, and the clamp keeps the bar's two lengths
  // from going negative. For 30 of 120 after 2 s the share is 0.25, so 6 of 24 marks are filled;
  // 15 fps leaves 90 / 15 = 6 s.
  total = std::max<int64_t>(total, 1);
  done = std::clamp<int64_t>(done, 0, total);
  const double share = static_cast<double>(done) / static_cast<double>(total);
  const int filled = static_cast<int>(share * kBarWidth);
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kBarWidth - filled), '.');
  const double rate = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
  const double left = rate > 0.0 ? static_cast<double>(total - done) / rate : 0.0;
  char text[200];
  std::snprintf(text, sizeof text, "[%s] %s %lld/%lld %5.1f %% %6.1f fps %s left", bar.c_str(), label.c_str(),
                static_cast<long long>(done), static_cast<long long>(total), 100.0 * share, rate,
                clockText(left).c_str());
  return text;
}
}  // namespace

std::string clockText(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  // Rounding comes before the split, so 59.6 gives "1:00" and never "0:60".
  const auto whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

std::string progressLine(int64_t frame, int64_t firstFrame, int64_t lastFrame, double phaseSeconds) {
  // With firstFrame 101, frame 50 reads 50/100 stepped, while frame 101 already counts as 1
  // written.
  if (frame < firstFrame)
    return phaseLine("stepping to frame " + std::to_string(firstFrame) + ":", frame, firstFrame - 1, phaseSeconds);
  return phaseLine("frame " + std::to_string(frame) + ", written", frame - firstFrame + 1,
                   lastFrame - firstFrame + 1, phaseSeconds);
}

void startProgress(Progress& progress, bool terminal, int64_t firstFrame, int64_t lastFrame) {
  progress.terminal = terminal;
  progress.firstFrame = firstFrame;
  progress.lastFrame = std::max(lastFrame, firstFrame);
  progress.phaseStart = std::chrono::steady_clock::now();
  progress.lastDrawn = progress.phaseStart;
  progress.drawn = false;
}

void updateProgress(Progress& progress, int64_t frame, bool force) {
  if (!progress.terminal) return;
  const auto now = std::chrono::steady_clock::now();
  // The writing phase's clock starts when the last stepped frame is done.
  if (frame == progress.firstFrame - 1) {
    progress.phaseStart = now;
    force = true;
  }
  // The first call gets past the time limit because nothing is drawn yet.
  if (!force && progress.drawn && std::chrono::duration<double>(now - progress.lastDrawn).count() < kRedrawSeconds)
    return;
  progress.lastDrawn = now;
  progress.drawn = true;
  const double elapsed = std::chrono::duration<double>(now - progress.phaseStart).count();
  const std::string line = progressLine(frame, progress.firstFrame, progress.lastFrame, elapsed);
  // \033[K clears what a longer previous line left behind.
  std::fprintf(progress.out, "\r%s\033[K", line.c_str());
  std::fflush(progress.out);
}

void endProgress(Progress& progress) {
  if (progress.terminal && progress.drawn) std::fputc('\n', progress.out);
  progress.drawn = false;
}

}  // namespace capture
