#pragma once
// Output files made whole or not at all: written under a temporary name
// beside the final one (same folder, so the last step is a rename on one
// file system) and removed again unless the writer keeps them.
#include <string>

namespace capture {

// A temporary file, removed when this goes out of scope unless kept.
struct TempFile {
  std::string path;
  bool keep = false;
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();
};

// Makes an empty file "BESIDE.TAG-XXXXXX" with permissions `mode` (see
// newFileMode: a renamed output keeps them). Returns false with `error`
// naming the file.
bool makeTempFile(const std::string& beside, const std::string& tag, unsigned mode, TempFile& file,
                  std::string& error);

}  // namespace capture
