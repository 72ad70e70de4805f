#include "capture/progress.h"

#include <algorithm>
#include <cmath>

namespace capture {

namespace {
constexpr int kBarWidth = 24;
constexpr double kRedrawSeconds = 0.1;
}  // namespace

std::string clockText(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  const auto whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

std::string progressLine(int64_t frame, int64_t totalFrames, double elapsedSeconds) {
  const int64_t total = std::max<int64_t>(totalFrames, frame);
  const double share = total > 0 ? static_cast<double>(frame) / static_cast<double>(total) : 1.0;
  const int filled = static_cast<int>(share * kBarWidth);
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kBarWidth - filled), '.');
  const double rate = elapsedSeconds > 0.0 ? static_cast<double>(frame) / elapsedSeconds : 0.0;
  const double left = rate > 0.0 ? static_cast<double>(total - frame) / rate : 0.0;
  char text[160];
  std::snprintf(text, sizeof text, "[%s] frame %lld/%lld %5.1f %% %6.1f fps %s left", bar.c_str(),
                static_cast<long long>(frame), static_cast<long long>(total), 100.0 * share, rate,
                clockText(left).c_str());
  return text;
}

void startProgress(Progress& progress, bool terminal, int64_t totalFrames) {
  progress.terminal = terminal;
  progress.totalFrames = totalFrames;
  progress.start = std::chrono::steady_clock::now();
  progress.lastDrawn = progress.start;
  progress.drawn = false;
}

void updateProgress(Progress& progress, int64_t frame, bool force) {
  if (!progress.terminal) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && progress.drawn && std::chrono::duration<double>(now - progress.lastDrawn).count() < kRedrawSeconds)
    return;
  progress.lastDrawn = now;
  progress.drawn = true;
  const double elapsed = std::chrono::duration<double>(now - progress.start).count();
  // \033[K clears what a longer previous line left behind.
  std::fprintf(progress.out, "\r%s\033[K", progressLine(frame, progress.totalFrames, elapsed).c_str());
  std::fflush(progress.out);
}

void endProgress(Progress& progress) {
  if (progress.terminal && progress.drawn) std::fputc('\n', progress.out);
  progress.drawn = false;
}

}  // namespace capture
