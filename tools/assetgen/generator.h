#pragma once
// Writing the show's default files into a folder without trampling on files
// somebody put there.
//
// The generator keeps a record, ".zentrova-assetgen" in the output folder,
// of every file it wrote (with a hash of its bytes) and of the generator
// build that wrote them. For each of the eleven files:
// - missing: it is generated and written;
// - present and exactly as the generator last wrote it: it is regenerated
//   (and rewritten if different) only when the generator itself changed,
//   otherwise left alone;
// - present but not written by the generator, or changed since: it is kept
//   and a note says so;
// - with `force`, every file is generated and written.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace assetgen {

struct GeneratorOptions {
  std::string outputDir;
  std::string fontPath;  // empty: look for DejaVu Sans Bold
  bool force = false;
  bool quiet = false;    // only notes and errors
};

// Name of the record file inside the output folder.
extern const char* const kRecordFile;

// Runs the generator; progress goes to `log`, problems to `errors`. Returns
// the process exit status: 0 when every file is in place, 1 otherwise.
int runGenerator(const GeneratorOptions& options, std::ostream& log, std::ostream& errors);

// 64-bit FNV-1a hash of a byte string (change detection, not security).
std::uint64_t hashBytes(const std::vector<std::uint8_t>& bytes);

// What the record says: the generator build's fingerprint and, per path,
// the hash of the bytes it wrote.
struct RecordEntry {
  std::string path;
  std::uint64_t hash = 0;
};
struct Record {
  std::string fingerprint;
  std::vector<RecordEntry> entries;
};

// Parses a record file's text; lines that do not parse are skipped (their
// files then count as not written by the generator, so they are kept).
Record parseRecord(const std::string& text);
std::string formatRecord(const Record& record);

}  // namespace assetgen
