#pragma once
// Running a helper program (ffmpeg, gnuplot) with an argument vector, never
// through a shell: no user text is ever parsed as a command line. POSIX
// only, like the programs the tools drive.
#include <string>
#include <vector>

namespace capture {

// Looks `name` up in the directories of PATH; returns its full path or an
// empty string.
std::string findProgram(const std::string& name);

struct ChildProcess {
  int pid = -1;
  int stdinFd = -1;  // write end of the child's standard input; -1 when not piped
};

// Starts `program` (a full path) with `args` (args[0] is the name it is
// given). With `pipeStdin` its standard input is a pipe whose write end is
// returned in child.stdinFd; otherwise it reads /dev/null. Standard output
// goes to `stdoutFd` when that is given, else both output and error are
// inherited. Returns false with `error` when it cannot start.
bool startChild(const std::string& program, const std::vector<std::string>& args, bool pipeStdin,
                ChildProcess& child, std::string& error, int stdoutFd = -1);

// Writes all `size` bytes to `fd`. Returns false with `error` on failure
// (EPIPE when the reader has gone).
bool writeAll(int fd, const void* data, size_t size, std::string& error);

// Closes the child's standard input (if piped) and waits for it. Returns its
// exit status, or 128 + the signal that ended it, or -1 if it cannot be
// waited for.
int finishChild(ChildProcess& child);

// True when standard error is a terminal.
bool stderrIsTerminal();

// SIGPIPE would end the tool when ffmpeg goes away; a failed write reports
// it instead. SIGINT and SIGTERM set a flag that `stopRequested` returns, so
// the capture can stop and remove its unfinished files.
void installSignalHandling();
bool stopRequested();

}  // namespace capture
