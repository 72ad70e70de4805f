#pragma once
// What the tools need from the operating system, in one place: helper
// programs (ffmpeg, gnuplot) started with an argument vector, never through
// a shell, so no user text is ever parsed as a command line; new files made
// whole; the terminal, stop requests and CPU time. host_posix.cpp and
// host_windows.cpp implement it; the build compiles one of them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace capture {

// Looks `name` up in the folders of PATH (on Windows also as name.exe);
// returns its full path or an empty string.
std::string findProgram(const std::string& name);

// What to tell a user whose PATH lacks the program `name` (Debian's package
// `debianPackage` on Linux): a sentence without a final full stop.
std::string installHint(const std::string& name, const std::string& debianPackage);

struct ChildProcess {
  intptr_t process = -1;  // the process id (POSIX) or handle (Windows); -1: none
  intptr_t input = -1;    // write end of its standard input (descriptor or handle); -1: not piped
};

// Starts `program` (a full path) with `args` (args[0] is the name it is
// given). With `pipeStdin` its standard input is a pipe that writeToChild
// fills; otherwise it reads nothing. Standard output goes to the file
// `stdoutPath` (made empty) when that is given, else both output and error
// are inherited. Returns false with `error` when it cannot start.
bool startChild(const std::string& program, const std::vector<std::string>& args, bool pipeStdin,
                ChildProcess& child, std::string& error, const std::string& stdoutPath = {});

// Writes all `size` bytes to the child's standard input. Returns false with
// `error` on failure (the reader has gone).
bool writeToChild(ChildProcess& child, const void* data, size_t size, std::string& error);

// Closes the child's standard input (if piped) and waits for it. Returns its
// exit status, or 128 + the signal that ended it, or -1 if it cannot be
// waited for.
int finishChild(ChildProcess& child);

// CPU seconds (user and system) used so far by this process, and by the
// children it has waited for.
double processCpuSeconds();
double childrenCpuSeconds();

// True when standard error is a terminal that takes the progress line's
// control sequences (on Windows, a console they are turned on for).
bool stderrIsTerminal();

// A helper program going away, or a file reaching the file-size limit, must
// not end the tool: a failed write reports it instead. Interrupt and termination requests set a flag that
// `stopRequested` returns, so the capture can stop and remove its unfinished
// files.
void installSignalHandling();
bool stopRequested();

// Opens `path` for writing in binary, made empty, not inherited by helper
// programs. Null with errno set when it cannot.
std::FILE* openForWriting(const std::string& path);

// The permissions a file created now gets (read and write as far as the
// umask allows; unused on Windows). Reads the umask by setting it, so call
// it before other threads create files.
unsigned newFileMode();

// Makes a new empty file named `stem` followed by six characters that make
// it unique, with permissions `mode`; returns its name in `path`. False with
// `error` (the reason) when it cannot.
bool makeUniqueFile(const std::string& stem, unsigned mode, std::string& path, std::string& error);

// Renames `from` to `to`, replacing `to` if it exists. False with errno set.
bool replaceFile(const std::string& from, const std::string& to);

}  // namespace capture
