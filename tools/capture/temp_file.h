#pragma once
// Output files made whole or not at all: written under a temporary name
// beside the final one (same folder, so the last step is a rename on one
// file system) and removed again unless the writer keeps them.
#include <sys/types.h>

#include <string>

namespace capture {

// The permissions a file created now gets: read and write as far as the
// umask allows. Reads the umask by setting it, so call it before other
// threads create files.
mode_t newFileMode();

// A temporary file, removed when this goes out of scope unless kept.
struct TempFile {
  std::string path;
  bool keep = false;
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();
};

// Makes an empty file "BESIDE.TAG-XXXXXX" with permissions `mode` (mkstemp
// alone would make it private, and a renamed output would stay so).
// Returns false with `error` naming the file.
bool makeTempFile(const std::string& beside, const std::string& tag, mode_t mode, TempFile& file,
                  std::string& error);

}  // namespace capture
