#include "assetgen/generator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "assetgen/assets.h"
#include "assetgen/font.h"

namespace assetgen {

const char* const kRecordFile = ".zentrova-assetgen";

namespace fs = std::filesystem;

namespace {

bool readFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes through a temporary file in the same folder and renames it over
// the target, so a reader never sees a half-written file.
bool writeFileAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    error = path.parent_path().string() + ": cannot create the folder: " + ec.message();
    return false;
  }
  fs::path temporary = path;
  temporary += ".assetgen-tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = temporary.string() + ": cannot open for writing";
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      error = temporary.string() + ": write failed (disk full?)";
      return false;
    }
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    error = path.string() + ": cannot replace the file: " + ec.message();
    return false;
  }
  return true;
}

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Identifies this build of the generator by the bytes of its own program
// file; empty when they cannot be read (then files it wrote are always
// regenerated and compared).
std::string selfFingerprint() {
  std::vector<std::uint8_t> bytes;
  if (!readFile("/proc/self/exe", bytes) || bytes.empty()) return {};
  return hex(hashBytes(bytes));
}

const RecordEntry* findEntry(const Record& record, const std::string& path) {
  for (const RecordEntry& e : record.entries) {
    if (e.path == path) return &e;
  }
  return nullptr;
}

}  // namespace

std::uint64_t hashBytes(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001B3ull;
  }
  return h;
}

Record parseRecord(const std::string& text) {
  Record record;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("generator ", 0) == 0) {
      record.fingerprint = line.substr(10);
      continue;
    }
    if (line.size() < 18 || line[16] != ' ') continue;
    const std::string digits = line.substr(0, 16);
    if (digits.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
    record.entries.push_back(RecordEntry{line.substr(17), std::stoull(digits, nullptr, 16)});
  }
  return record;
}

std::string formatRecord(const Record& record) {
  std::string text =
      "# Files written by zentrova-assetgen, with a hash of their bytes. A file\n"
      "# listed here and unchanged may be regenerated; any other file is kept.\n";
  text += "generator " + record.fingerprint + "\n";
  for (const RecordEntry& e : record.entries) text += hex(e.hash) + " " + e.path + "\n";
  return text;
}

namespace {

// One run over the output folder: where messages go, the record found there
// and the one being written, the font (opened once, when a file needs it)
// and the tallies of the summary line.
struct GeneratorRun {
  GeneratorRun(const GeneratorOptions& o, std::ostream& l, std::ostream& e)
      : options(o), log(l), errors(e), outputDir(o.outputDir) {}

  const GeneratorOptions& options;
  std::ostream& log;
  std::ostream& errors;
  fs::path outputDir;
  Record previous;
  Record next;
  bool sameGenerator = false;  // the files were written by this very build
  Font font;
  bool fontTried = false;
  bool fontOpen = false;
  int failures = 0, written = 0, current = 0, kept = 0;
};

// The output folder exists (it is created when missing) and is a folder.
bool prepareOutputFolder(const GeneratorOptions& options, std::ostream& errors) {
  const fs::path outputDir(options.outputDir);
  std::error_code ec;
  if (fs::exists(outputDir, ec) && !fs::is_directory(outputDir, ec)) {
    errors << "zentrova-assetgen: " << options.outputDir << ": not a folder\n";
    return false;
  }
  fs::create_directories(outputDir, ec);
  if (ec) {
    errors << "zentrova-assetgen: " << options.outputDir << ": cannot create the folder: " << ec.message() << "\n";
    return false;
  }
  return true;
}

// Reads the record a previous run left, and fingerprints this build.
void readRecords(GeneratorRun& run) {
  std::vector<std::uint8_t> recordBytes;
  if (readFile(run.outputDir / kRecordFile, recordBytes)) {
    run.previous = parseRecord(std::string(recordBytes.begin(), recordBytes.end()));
  }
  run.next.fingerprint = selfFingerprint();
  run.sameGenerator = !run.next.fingerprint.empty() && run.next.fingerprint == run.previous.fingerprint;
}

// Opens the font the first time a file needs it; says once why it cannot.
bool openFontOnce(GeneratorRun& run) {
  if (run.fontOpen || run.fontTried) return run.fontOpen;
  run.fontTried = true;
  const std::string fontPath = run.options.fontPath.empty() ? findDefaultFont() : run.options.fontPath;
  std::string error;
  if (fontPath.empty()) {
    run.errors << "zentrova-assetgen: cannot find the font " << kDefaultFontFile << " (Debian package "
               << kDefaultFontPackage << "); install it or name a font file with --font\n";
  } else if (!openFont(fontPath, run.font, error)) {
    run.errors << "zentrova-assetgen: " << error << "\n";
  } else {
    run.fontOpen = true;
  }
  return run.fontOpen;
}

// Makes one file's bytes; on failure says why and returns false.
bool generateFile(GeneratorRun& run, const std::string& path, std::vector<std::uint8_t>& bytes) {
  if (needsFont(path) && !openFontOnce(run)) {
    run.errors << "zentrova-assetgen: " << path << ": not generated (no font)\n";
    return false;
  }
  std::string error;
  if (!generateAsset(path, run.fontOpen ? &run.font : nullptr, bytes, error)) {
    run.errors << "zentrova-assetgen: " << path << ": " << error << "\n";
    return false;
  }
  return true;
}

// One of the eleven files: kept, left as it is, or (re)generated and
// written when its bytes changed. The new record lists it when the
// generator wrote it, now or before.
void updateFile(GeneratorRun& run, const std::string& path) {
  const fs::path file = run.outputDir / path;
  const RecordEntry* entry = findEntry(run.previous, path);
  std::vector<std::uint8_t> existing;
  bool ours = false;
  std::error_code ec;
  const bool present = fs::exists(file, ec);
  if (present) {
    if (!fs::is_regular_file(file, ec) || !readFile(file, existing)) {
      run.errors << "zentrova-assetgen: " << file.string() << ": exists but cannot be read as a file\n";
      ++run.failures;
      return;
    }
    ours = entry && entry->hash == hashBytes(existing);
    if (!run.options.force && !ours) {
      run.log << "keeping " << path << ": not written by zentrova-assetgen (or changed since); --force replaces it\n";
      ++run.kept;
      return;
    }
    if (!run.options.force && ours && run.sameGenerator) {
      run.next.entries.push_back(*entry);
      ++run.current;
      return;
    }
  }

  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!generateFile(run, path, bytes)) {
    if (ours) run.next.entries.push_back(*entry);
    ++run.failures;
    return;
  }
  if (present && existing == bytes) {
    ++run.current;
  } else if (!writeFileAtomically(file, bytes, error)) {
    run.errors << "zentrova-assetgen: " << error << "\n";
    if (ours) run.next.entries.push_back(*entry);
    ++run.failures;
    return;
  } else {
    ++run.written;
    if (!run.options.quiet) run.log << "wrote " << file.string() << " (" << bytes.size() << " bytes)\n";
  }
  run.next.entries.push_back(RecordEntry{path, hashBytes(bytes)});
}

// Writes the new record and the summary line.
void finishRun(GeneratorRun& run) {
  const std::string text = formatRecord(run.next);
  std::string error;
  if (!writeFileAtomically(run.outputDir / kRecordFile, std::vector<std::uint8_t>(text.begin(), text.end()),
                           error)) {
    run.errors << "zentrova-assetgen: " << error << "\n";
    ++run.failures;
  }
  if (!run.options.quiet) {
    run.log << "zentrova-assetgen: " << run.written << " written, " << run.current << " up to date, " << run.kept
            << " kept, " << run.failures << " failed in " << run.options.outputDir << "\n";
  }
}

}  // namespace

int runGenerator(const GeneratorOptions& options, std::ostream& log, std::ostream& errors) {
  if (!prepareOutputFolder(options, errors)) return 1;
  GeneratorRun run(options, log, errors);
  readRecords(run);
  for (const std::string& path : assetPaths()) updateFile(run, path);
  finishRun(run);
  return run.failures == 0 ? 0 : 1;
}

}  // namespace assetgen
