/*
 * Implements the host interface with POSIX calls: helpers are found in PATH, spawned with an
 * argument vector, fed through a pipe and reaped. A ChildProcess carries the pid and the pipe's
 * write end from startChild through writeToChild to finishChild, which resets both to -1. Signals
 * only set a flag that the caller polls, and broken pipes come back as write errors, so cleanup
 * stays with ordinary code.
 */
#include "capture/host.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace capture {

namespace {
// The handler may interrupt any instruction, so it does no more than store to a type that is
// written in one piece.
volatile std::sig_atomic_t stopFlag = 0;
void onStopSignal(int) { stopFlag = 1; }

// `who` selects this process or its children; the children's figure grows only when finishChild
// has reaped one.
double cpuSecondsOf(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}
}  // namespace

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path || name.empty()) return {};
  std::string dirs = path;
  size_t start = 0;
  // `<=` lets a trailing colon yield one last empty entry: "/usr/bin:" has size 9, and the second
  // round starts at 9. An empty entry means the current directory, hence ".".
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    const std::string candidate = dir + "/" + name;
    struct stat info {};
    // Directories usually carry the execute bit too, so the regular-file test is needed beside
    // access.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

std::string installHint(const std::string&, const std::string& debianPackage) {
  return "install the Debian package " + debianPackage + " (sudo apt-get install " + debianPackage + ")";
}

bool startChild(const std::string& program, const std::vector<std::string>& args, bool pipeStdin,
                ChildProcess& child, std::string& error, const std::string& stdoutPath) {
  child = ChildProcess{};
  int fds[2] = {-1, -1};
  // Close-on-exec keeps the write end out of this and other helpers. A helper holding a copy would
  // keep the pipe open, and the reader would never see the end of its input.
  if (pipeStdin && pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  int outFd = -1;
  if (!stdoutPath.empty()) {
    outFd = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (outFd < 0) {
      error = stdoutPath + ": cannot write: " + std::strerror(errno);
      if (pipeStdin) close(fds[0]), close(fds[1]);
      return false;
    }
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pipeStdin) {
    // The duplicate made by dup2 lacks the close-on-exec flag, so it survives into the program
    // while the original descriptor closes.
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  std::vector<char*> argv;
  // The pointers borrow from `args`, which outlives the spawn call.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns the error number instead of setting errno, so `status` goes to strerror
  // below.
  const int status = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With our copy of the read end gone, writing after the helper has exited fails with EPIPE
  // instead of blocking on a full pipe.
  if (pipeStdin) close(fds[0]);
  if (outFd >= 0) close(outFd);
  if (status != 0) {
    if (pipeStdin) close(fds[1]);
    error = "cannot start " + program + ": " + std::strerror(status);
    return false;
  }
  child.process = pid;
  child.input = pipeStdin ? fds[1] : -1;
  // A pipe of 1 MiB instead of 64 KiB: a frame goes across in a few writes
  // instead of dozens of wake-ups on both sides. Without it, only slower.
  if (pipeStdin) fcntl(static_cast<int>(child.input), F_SETPIPE_SZ, 1 << 20);
  return true;
}

bool writeToChild(ChildProcess& child, const void* data, size_t size, std::string& error) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // A pipe may accept only part of the data, so the loop advances by what was taken; a signal
    // before any byte moved is simply retried.
    const ssize_t written = write(static_cast<int>(child.input), bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

int finishChild(ChildProcess& child) {
  // Must come before the wait: a helper that reads to the end of its input would otherwise never
  // exit, and waitpid would never return.
  if (child.input >= 0) close(static_cast<int>(child.input));
  child.input = -1;
  if (child.process <= 0) return -1;
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(static_cast<pid_t>(child.process), &status, 0);
  } while (waited < 0 && errno == EINTR);
  child.process = -1;
  if (waited < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // As shells do it: a helper ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

double processCpuSeconds() { return cpuSecondsOf(RUSAGE_SELF); }
double childrenCpuSeconds() { return cpuSecondsOf(RUSAGE_CHILDREN); }

bool stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void installSignalHandling() {
  // Writing to a helper that has gone then fails with EPIPE, which writeToChild reports.
  std::signal(SIGPIPE, SIG_IGN);
  // Past the file-size limit (ulimit -f) a write fails with EFBIG, which the
  // capture names, instead of the signal ending it with a partial file.
  std::signal(SIGXFSZ, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested() { return stopFlag != 0; }

std::FILE* openForWriting(const std::string& path) { return std::fopen(path.c_str(), "wbe"); }

unsigned newFileMode() {
  // umask can only be read by replacing it, so the old value is put back at once. A mask of 022
  // gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<unsigned>(0666 & ~mask);
}

bool makeUniqueFile(const std::string& stem, unsigned mode, std::string& path, std::string& error) {
  std::vector<char> name(stem.begin(), stem.end());
  const char pattern[] = "XXXXXX";
  name.insert(name.end(), pattern, pattern + sizeof pattern);  // with the final NUL
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // mkstemp alone makes the file private, and a renamed output would stay so.
  const bool moded = fchmod(fd, static_cast<mode_t>(mode)) == 0;
  // Saved first because close may change errno.
  const int why = errno;
  close(fd);
  if (!moded) {
    std::remove(name.data());
    error = std::string("cannot set its permissions: ") + std::strerror(why);
    return false;
  }
  path = name.data();
  return true;
}

bool replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace capture
