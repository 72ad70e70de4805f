#pragma once
// Where the show's own files are: the data folder holds `music/` and
// `textures/`. Looked for, in this order:
//   1. the folder given on the command line (--data-dir DIR);
//   2. the folder in the ZENTROVA_DATA_DIR environment variable;
//   3. the working directory, when it holds both folders;
//   4. ../share/zentrova beside the executable's real path, so an installed
//      or unpacked copy runs from anywhere.
// A folder given by 1 or 2 is used as it is or refused: a wrong explicit
// choice is reported, never silently replaced by a later place.
#include <string>
#include <vector>

namespace cli {

struct DataDirPlaces {
  std::string option;         // --data-dir; empty when not given
  std::string environment;    // ZENTROVA_DATA_DIR; empty when unset or empty
  std::string workingDir;     // the working directory
  std::string executableDir;  // folder of the executable's real path; empty when unknown
};

// The places for this process: `option` as given, the variable, the working
// directory and the executable's folder as given (platform::executableDir()).
DataDirPlaces dataDirPlaces(const std::string& option, const std::string& executableDir);

// The installed data folder for an executable folder: BIN/../share/zentrova.
std::string installedDataDir(const std::string& executableDir);

// What a folder lacks of the show's files: "" when it holds both music/ and
// textures/, else e.g. "no textures/ folder" or "does not exist".
std::string dataDirProblem(const std::string& dir);

// Picks the data folder. Returns false with `error` (several lines: every
// place tried and what it lacked, then how to point at the files) when no
// place holds the show's files.
bool findDataDir(const DataDirPlaces& places, std::string& dir, std::string& error);

}  // namespace cli
