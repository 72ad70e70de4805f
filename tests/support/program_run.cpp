/*
 * Runs a child process to its end and returns its exit status with all it wrote. Output goes to
 * files in a TempFolder instead of pipes, so a child that writes a lot can't block on a full pipe
 * while the parent waits.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

extern char** environ;

namespace fs = std::filesystem;

namespace test_support {

namespace {

// A file that can't be opened gives an empty string.
std::string slurp(const fs::path& path) {
  std::string text;
  readFile(path, text);
  return text;
}

}  // namespace

// On failure bytes keeps its earlier content.
bool readFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "zentrova-test-XXXXXX").string();
  // mkdtemp fills in the X's inside pattern itself, so pattern is copied only afterwards; on
  // failure path stays empty and the destructor removes nothing.
  if (mkdtemp(pattern.data())) path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path.empty()) fs::remove_all(path, ignored);
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env,
                      const std::string& workingDir) {
  ProgramRun run;
  TempFolder streams;
  const std::string outPath = (streams.path / "out").string(), errPath = (streams.path / "err").string();

  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    // Inherited entries named in env are dropped first, so a name isn't passed twice and an empty
    // value amounts to removal.
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const auto& change) { return change.first == name; });
    if (!replaced) environment.push_back(text);
  }
  for (const auto& change : env)
    if (!change.second.empty()) environment.push_back(change.first + "=" + change.second);

  // These arrays point into argStore and environment, so both must be complete before their
  // addresses are taken and must outlive the spawn.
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
  if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error code directly; status then keeps its default of -1.
  if (spawned != 0) {
    run.err = "cannot start " + program;
    return run;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  // An exit code of 3 gives 3; death by SIGKILL (9) gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Both files must be read before streams goes out of scope and deletes them.
  run.out = slurp(outPath);
  run.err = slurp(errPath);
  return run;
}

}  // namespace test_support
