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

int runGenerator(const GeneratorOptions& options, std::ostream& log, std::ostream& errors) {
  const fs::path outputDir(options.outputDir);
  std::error_code ec;
  if (fs::exists(outputDir, ec) && !fs::is_directory(outputDir, ec)) {
    errors << "zentrova-assetgen: " << options.outputDir << ": not a folder\n";
    return 1;
  }
  fs::create_directories(outputDir, ec);
  if (ec) {
    errors << "zentrova-assetgen: " << options.outputDir << ": cannot create the folder: " << ec.message() << "\n";
    return 1;
  }

  Record previous;
  std::vector<std::uint8_t> recordBytes;
  if (readFile(outputDir / kRecordFile, recordBytes)) {
    previous = parseRecord(std::string(recordBytes.begin(), recordBytes.end()));
  }
  Record next;
  next.fingerprint = selfFingerprint();
  const bool sameGenerator = !next.fingerprint.empty() && next.fingerprint == previous.fingerprint;

  Font font;
  bool fontTried = false, fontOpen = false;
  int failures = 0, written = 0, current = 0, kept = 0;
  for (const std::string& path : assetPaths()) {
    const fs::path file = outputDir / path;
    const RecordEntry* entry = findEntry(previous, path);
    std::vector<std::uint8_t> existing;
    bool ours = false;
    const bool present = fs::exists(file, ec);
    if (present) {
      if (!fs::is_regular_file(file, ec) || !readFile(file, existing)) {
        errors << "zentrova-assetgen: " << file.string() << ": exists but cannot be read as a file\n";
        ++failures;
        continue;
      }
      ours = entry && entry->hash == hashBytes(existing);
      if (!options.force && !ours) {
        log << "keeping " << path << ": not written by zentrova-assetgen (or changed since); --force replaces it\n";
        ++kept;
        continue;
      }
      if (!options.force && ours && sameGenerator) {
        next.entries.push_back(*entry);
        ++current;
        continue;
      }
    }

    std::string error;
    if (needsFont(path) && !fontOpen) {
      if (!fontTried) {
        fontTried = true;
        std::string fontPath = options.fontPath.empty() ? findDefaultFont() : options.fontPath;
        if (fontPath.empty()) {
          errors << "zentrova-assetgen: cannot find the font " << kDefaultFontFile << " (Debian package "
                 << kDefaultFontPackage << "); install it or name a font file with --font\n";
        } else if (!openFont(fontPath, font, error)) {
          errors << "zentrova-assetgen: " << error << "\n";
        } else {
          fontOpen = true;
        }
      }
      if (!fontOpen) {
        errors << "zentrova-assetgen: " << path << ": not generated (no font)\n";
        if (ours) next.entries.push_back(*entry);
        ++failures;
        continue;
      }
    }

    std::vector<std::uint8_t> bytes;
    if (!generateAsset(path, fontOpen ? &font : nullptr, bytes, error)) {
      errors << "zentrova-assetgen: " << path << ": " << error << "\n";
      if (ours) next.entries.push_back(*entry);
      ++failures;
      continue;
    }
    if (present && existing == bytes) {
      ++current;
    } else if (!writeFileAtomically(file, bytes, error)) {
      errors << "zentrova-assetgen: " << error << "\n";
      if (ours) next.entries.push_back(*entry);
      ++failures;
      continue;
    } else {
      ++written;
      if (!options.quiet) log << "wrote " << file.string() << " (" << bytes.size() << " bytes)\n";
    }
    next.entries.push_back(RecordEntry{path, hashBytes(bytes)});
  }

  const std::string text = formatRecord(next);
  std::string error;
  if (!writeFileAtomically(outputDir / kRecordFile, std::vector<std::uint8_t>(text.begin(), text.end()), error)) {
    errors << "zentrova-assetgen: " << error << "\n";
    ++failures;
  }
  if (!options.quiet) {
    log << "zentrova-assetgen: " << written << " written, " << current << " up to date, " << kept << " kept, "
        << failures << " failed in " << options.outputDir << "\n";
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace assetgen
