#pragma once
// Running a program of the build as a user would, and scratch folders.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct ProgramRun {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `program` with `args`, standard input from /dev/null, with the
// environment changes `env` (name, value; an empty value removes the name),
// in `workingDir` (empty: the test's own).
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env = {},
                      const std::string& workingDir = "");

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
struct TempFolder {
  std::filesystem::path path;
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

bool readFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace test_support
