/*
 * Implements the host interface with Win32 calls, taking UTF-8 text from callers and converting it
 * to UTF-16 at each system call. ChildProcess holds the process handle and the pipe's write end
 * between startChild, writeToChild and finishChild, which closes both. Error text comes from the
 * thread's last error code, so it is fetched before cleanup calls that could overwrite it. Stop
 * requests and the children's CPU time are kept in atomics.
 */
#include "capture/host.h"

#include <windows.h>

#include <atomic>
#include <cerrno>
#include <random>

namespace capture {

namespace {
std::atomic<bool> stopFlag{false};
std::atomic<int64_t> childrenTicks{0};  // 100 ns units of the children waited for

// The first call measures and the second converts. Passing the length explicitly keeps a
// terminating NUL out of the count; empty text returns early because the API rejects a length of
// zero.
std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
}

// Reads the code before anything else can replace it. Final line breaks and full stops are trimmed
// so that the text fits inside a longer message, and a code without system text becomes "error"
// and its number.
std::string lastErrorText() {
  const DWORD code = GetLastError();
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length ? std::wstring(buffer, length) : L"error " + std::to_wstring(code);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) text.pop_back();
  return narrow(text);
}

// Joins the two 32-bit halves of a count of 100 ns units: high 1 and low 0 give 4294967296, about
// 429.5 seconds.
int64_t ticksOf(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

int64_t cpuTicks(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  return ticksOf(kernel) + ticksOf(user);
}

// One argument as the C runtime's command-line parser reads it back:
// quoted when it holds blanks or quotes, backslashes doubled before a quote.
std::wstring quoted(const std::wstring& arg) {
  // An empty argument must be quoted as well, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

// An inheritable copy of one of our standard handles (null when it has none).
HANDLE inheritableStdHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  HANDLE copy = nullptr;
  if (handle && handle != INVALID_HANDLE_VALUE)
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
  return copy;
}

// Accepts both empty values, since CreateFileW fails with INVALID_HANDLE_VALUE while unset handles
// here are null.
void closeIfOpen(HANDLE handle) {
  if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

// Windows calls this on a thread of its own, hence the atomic flag. TRUE marks the event as
// handled, so Ctrl+C does not reach the default handler, which would end the process.
BOOL WINAPI onConsoleStop(DWORD) {
  stopFlag = true;
  return TRUE;
}
}  // namespace

std::string findProgram(const std::string& name) {
  if (name.empty()) return {};
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return {};
  std::wstring dirs(size, L'\0');
  // The size from the first call includes the terminating NUL, the result of the second does not,
  // so this resize drops it.
  dirs.resize(GetEnvironmentVariableW(L"PATH", dirs.data(), size));
  const std::wstring file = widen(name);
  const bool hasExtension = file.find(L'.') != std::wstring::npos;
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(L';', start);
    if (end == std::wstring::npos) end = dirs.size();
    std::wstring dir = dirs.substr(start, end - start);
    if (dir.size() >= 2 && dir.front() == L'"' && dir.back() == L'"') dir = dir.substr(1, dir.size() - 2);
    // Advanced before the `continue` below, or an empty entry would repeat forever. Empty entries
    // are skipped here, not read as the current directory.
    start = end + 1;
    if (dir.empty()) continue;
    // A dot anywhere in the name counts as an extension: ffmpeg becomes ffmpeg.exe, while
    // ffmpeg.exe stays as it is.
    const std::wstring candidate = dir + L"\\" + file + (hasExtension ? L"" : L".exe");
    const DWORD attributes = GetFileAttributesW(candidate.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return narrow(candidate);
  }
  return {};
}

std::string installHint(const std::string& name, const std::string&) {
  return "install it and add the folder that holds " + name + ".exe to PATH";
}

bool startChild(const std::string& program, const std::vector<std::string>& args, bool pipeStdin,
                ChildProcess& child, std::string& error, const std::string& stdoutPath) {
  child = ChildProcess{};
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE input = nullptr, inputWriter = nullptr, output = nullptr;
  if (pipeStdin) {
    // The child's end is inherited, ours not: the child sees the end of its
    // input when we close ours.
    if (!CreatePipe(&input, &inputWriter, &inherit, 1 << 20) ||
        !SetHandleInformation(inputWriter, HANDLE_FLAG_INHERIT, 0)) {
      error = "cannot make a pipe: " + lastErrorText();
      closeIfOpen(input);
      closeIfOpen(inputWriter);
      return false;
    }
  } else {
    // Reading NUL reports the end of input at once, so a helper without a pipe cannot wait for the
    // keyboard.
    input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  }
  if (!stdoutPath.empty()) {
    output = CreateFileW(widen(stdoutPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
      error = stdoutPath + ": cannot write: " + lastErrorText();
      closeIfOpen(input);
      closeIfOpen(inputWriter);
      return false;
    }
  } else {
    output = inheritableStdHandle(STD_OUTPUT_HANDLE);
  }
  const HANDLE errors = inheritableStdHandle(STD_ERROR_HANDLE);

  std::wstring commandLine;
  // Even an empty argument becomes two quotes, so commandLine is empty only before the first one
  // and the blanks fall between arguments.
  for (const std::string& arg : args) commandLine += (commandLine.empty() ? L"" : L" ") + quoted(widen(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line, so it gets a mutable buffer. The program path
  // is passed separately, so no search by name takes place.
  const BOOL ok = CreateProcessW(widen(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                 nullptr, &startup, &started);
  // Taken before the handles are closed, since those calls may change the last error.
  const std::string why = ok ? std::string() : lastErrorText();
  // The helper has its own copies by now. Keeping our read end of the pipe open would stop writes
  // from failing once the helper is gone.
  closeIfOpen(input);
  closeIfOpen(output);
  closeIfOpen(errors);
  if (!ok) {
    closeIfOpen(inputWriter);
    error = "cannot start " + program + ": " + why;
    return false;
  }
  // Only the process handle is needed later; finishChild closes it.
  CloseHandle(started.hThread);
  child.process = reinterpret_cast<intptr_t>(started.hProcess);
  child.input = pipeStdin ? reinterpret_cast<intptr_t>(inputWriter) : -1;
  return true;
}

bool writeToChild(ChildProcess& child, const void* data, size_t size, std::string& error) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // WriteFile takes a 32-bit count, and casting 4 GiB directly would give 0. Larger data goes in
    // pieces of at most 1 GiB.
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(child.input), bytes, chunk, &written, nullptr)) {
      error = lastErrorText();
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

int finishChild(ChildProcess& child) {
  // Closed before the wait, so that a helper reading to the end of its input can finish.
  if (child.input != -1) CloseHandle(reinterpret_cast<HANDLE>(child.input));
  child.input = -1;
  if (child.process == -1) return -1;
  const auto process = reinterpret_cast<HANDLE>(child.process);
  child.process = -1;
  DWORD status = 0;
  const bool waited = WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &status);
  // A finished process still reports its times while a handle to it is open, so this comes before
  // CloseHandle.
  childrenTicks += cpuTicks(process);
  CloseHandle(process);
  return waited ? static_cast<int>(status) : -1;
}

// GetCurrentProcess returns a pseudo handle that needs no closing; 1e-7 turns 100 ns units into
// seconds.
double processCpuSeconds() { return static_cast<double>(cpuTicks(GetCurrentProcess())) * 1e-7; }
double childrenCpuSeconds() { return static_cast<double>(childrenTicks.load()) * 1e-7; }

// A console that takes control sequences ("\033[K") only once asked to
// (Windows 10 and later); where it refuses, no progress line is drawn.
bool stderrIsTerminal() {
  const HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  // Fails when standard error is redirected to a file or pipe, which is how a console is told
  // apart.
  if (!GetConsoleMode(console, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
         SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

// Ctrl+C, Ctrl+Break and closing the console window ask the capture to stop.
void installSignalHandling() { SetConsoleCtrlHandler(onConsoleStop, TRUE); }

bool stopRequested() { return stopFlag; }

// "N": the handle is not inherited by helper programs started meanwhile.
std::FILE* openForWriting(const std::string& path) { return _wfopen(widen(path).c_str(), L"wbN"); }

unsigned newFileMode() { return 0666; }

bool makeUniqueFile(const std::string& stem, unsigned, std::string& path, std::string& error) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  // The bounds are inclusive: 62 characters and the NUL make 63, so the last index is 61.
  std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem;
    for (int i = 0; i < 6; ++i) name += letters[pick(device)];
    // CREATE_NEW fails if the name exists, so testing and creating are one step and no other
    // process can slip in between.
    const HANDLE file = CreateFileW(widen(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      path = name;
      return true;
    }
    // Only a name clash is worth another try; other errors, such as a missing folder, would recur.
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  error = lastErrorText();
  return false;
}

bool replaceFile(const std::string& from, const std::string& to) {
  if (MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  const DWORD code = GetLastError();
  // MoveFileExW does not set errno, which callers expect, so its code is reduced to "not found" or
  // "no access".
  errno = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
  return false;
}

}  // namespace capture
