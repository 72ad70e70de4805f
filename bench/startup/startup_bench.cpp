// The player's start-up as a viewer meets it: from starting the program to
// the first frame shown (the run report's "first frame shown" line), with
// `--windowed --report`, on an Xvfb of its own and SDL's dummy or disk audio
// driver. Each repetition is one run of the program; the median and the
// worst repetition are the figures to read. The player is this build's
// (bin/zentrova), or the one ZENTROVA_BENCH_PLAYER names, to compare builds;
// it reads the music and textures in its own folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string player() {
  const char* other = std::getenv("ZENTROVA_BENCH_PLAYER");
  return other && *other ? other : std::string(ZENTROVA_BINARY_DIR) + "/bin/zentrova";
}

// Starts `argv` in a process group of its own with stdout to /dev/null,
// stderr to `errFd` (or /dev/null) and the environment changes `env`. Other
// descriptors are inherited (Xvfb's -displayfd).
pid_t spawn(const std::vector<std::string>& argv, int errFd,
            const std::vector<std::pair<std::string, std::string>>& env) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setpgid(0, 0);
  const int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(errFd >= 0 ? errFd : null, STDERR_FILENO);
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// An X server for the whole benchmark run, stopped at exit.
struct XServer {
  pid_t pid = -1;
  std::string display;
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten",
                 "tcp", "-noreset"},
                -1, {});
    close(fds[1]);
    char buffer[32] = {};
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 10000) == 1 && read(fds[0], buffer, sizeof buffer - 1) > 0)
      display = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
    close(fds[0]);
  }
  ~XServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

XServer& xServer() {
  static XServer server;
  return server;
}

// Seconds from starting the player to its "first frame shown" line; the
// player is then ended. Negative with `why` when it never got there.
double firstFrameSeconds(const std::vector<std::pair<std::string, std::string>>& env, std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "no pipe";
    return -1;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::string program = player();
  const std::string folder = program.substr(0, program.find_last_of('/') + 1);
  const pid_t pid = spawn({program, "--windowed", "--report", "--data-dir", folder}, fds[1], env);
  close(fds[1]);
  std::string err;
  double seconds = -1;
  const auto deadline = start + std::chrono::seconds(60);
  while (seconds < 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    err.append(buffer, static_cast<size_t>(got));
    if (err.find("first frame shown") != std::string::npos)
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  if (seconds < 0) why = "no first frame; the player said: " + err;
  return seconds;
}

void run(benchmark::State& state, const std::vector<std::pair<std::string, std::string>>& audio) {
  if (xServer().display.empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  auto env = audio;
  env.emplace_back("DISPLAY", xServer().display);
  // One run not counted, the first time: the server's and the file system's
  // first use, and Mesa's shader cache filled after a build, which no
  // viewer's later start pays.
  static bool warmedUp = false;
  std::string why;
  if (!warmedUp && firstFrameSeconds(env, why) < 0) {
    state.SkipWithError(why.c_str());
    return;
  }
  warmedUp = true;
  for (auto _ : state) {
    std::string why;
    const double seconds = firstFrameSeconds(env, why);
    if (seconds < 0) {
      state.SkipWithError(why.c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_FirstFrameDummyAudio(benchmark::State& state) { run(state, {{"SDL_AUDIODRIVER", "dummy"}}); }

// The disk driver writes the mixed music to a file, paced like a device.
void BM_FirstFrameDiskAudio(benchmark::State& state) {
  run(state, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", "/dev/null"}});
}

double worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// One run of the program a repetition.
#define STARTUP_BENCH(fn)                                                                    \
  BENCHMARK(fn)                                                                              \
      ->UseManualTime()                                                                      \
      ->Iterations(1)                                                                        \
      ->Repetitions(15)                                                                      \
      ->ComputeStatistics("worst", worst)                                                    \
      ->Unit(benchmark::kMillisecond)
STARTUP_BENCH(BM_FirstFrameDummyAudio);
STARTUP_BENCH(BM_FirstFrameDiskAudio);

}  // namespace
