#include "capture_test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "timing/demo_clock.h"

extern char** environ;

namespace fs = std::filesystem;

namespace capture_test {

namespace {

std::string slurp(const fs::path& path) {
  std::string text;
  readFile(path, text);
  return text;
}

}  // namespace

bool readFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "zentrova-capture-test-XXXXXX").string();
  if (mkdtemp(pattern.data())) path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path.empty()) fs::remove_all(path, ignored);
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env) {
  ProgramRun run;
  TempFolder streams;
  const std::string outPath = (streams.path / "out").string(), errPath = (streams.path / "err").string();

  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const auto& change) { return change.first == name; });
    if (!replaced) environment.push_back(text);
  }
  for (const auto& change : env)
    if (!change.second.empty()) environment.push_back(change.first + "=" + change.second);

  std::vector<char*> argv, envp;
  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  for (std::string& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.err = "cannot start " + program;
    return run;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = slurp(outPath);
  run.err = slurp(errPath);
  return run;
}

ProgramRun runCapture(const std::vector<std::string>& args, const std::string& folder,
                      const std::vector<std::pair<std::string, std::string>>& env) {
  // The show's music and textures are found through --run-dir.
  std::vector<std::string> all = args;
  all.insert(all.begin(), {"--run-dir", folder.empty() ? std::string(ZENTROVA_BINARY_DIR "/bin") : folder});
  return runProgram(CAPTURE_EXE, all, env);
}

ShowEnd expectedShowEnd(int fps) {
  struct Counter {
    int64_t frame = 0;
    int64_t fps = 0;
  } counter{0, fps};
  DemoClock clock;
  clock.timer.source.count = [](void* user) { return static_cast<Counter*>(user)->frame; };
  clock.timer.source.frequency = [](void* user) { return static_cast<Counter*>(user)->fps; };
  clock.timer.source.user = &counter;
  clock.start();
  ShowEnd end;
  end.demoTimes.push_back(0.0);
  double fadeStart = -1.0;
  for (int64_t k = 1; k < 1000000; ++k) {
    counter.frame = k;
    clock.advance();
    const double t = clock.demoTime;
    end.demoTimes.push_back(t);
    if (fadeStart < 0.0 && t > 74.0) {
      fadeStart = t;
      end.fadeStartFrame = k;
    }
    if (fadeStart >= 0.0 && (t - fadeStart) * static_cast<double>(0.35f) > static_cast<double>(0.999f)) {
      end.lastFrame = k;
      break;
    }
  }
  return end;
}

std::vector<fs::path> pngFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace capture_test
