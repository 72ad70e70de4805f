/*
 * Picks the folder that holds the show's files, or explains why none will do. dataDirPlaces
 * gathers the environment variable and working directory once; findDataDir then works from that
 * record and the file system, so the order of precedence lives in one place. Each candidate goes
 * through dataDirProblem, whose text is both the verdict (empty means usable) and the reason
 * quoted in the error.
 */
#include "cli/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace cli {

namespace fs = std::filesystem;

namespace {

// Names are UTF-8 strings everywhere in the program (a Windows build runs
// with UTF-8 as its code page); paths convert to and from them explicitly.
fs::path pathOf(const std::string& name) { return fs::u8path(name); }
std::string nameOf(const fs::path& path) { return path.u8string(); }

}  // namespace

DataDirPlaces dataDirPlaces(const std::string& option, const std::string& executableDir) {
  DataDirPlaces places;
  places.option = option;
  if (const char* env = std::getenv("ZENTROVA_DATA_DIR")) places.environment = env;
  // The error code keeps current_path from throwing; on failure the path is empty, which
  // findDataDir skips.
  std::error_code failure;
  places.workingDir = nameOf(fs::current_path(failure));
  places.executableDir = executableDir;
  return places;
}

std::string installedDataDir(const std::string& executableDir) {
  // Without this check an empty folder would give ../share/zentrova, relative to the working
  // directory.
  if (executableDir.empty()) return "";
  // Normalizing works on the text alone, without touching the disk: /opt/z/bin becomes
  // /opt/z/share/zentrova.
  return nameOf((pathOf(executableDir) / ".." / "share" / "zentrova").lexically_normal());
}

std::string dataDirProblem(const std::string& dir) {
  std::error_code failure;
  const fs::path path = pathOf(dir);
  // A query that fails, for instance on permissions, also yields false, so such a folder is
  // reported as missing.
  if (!fs::exists(path, failure)) return "does not exist";
  if (!fs::is_directory(path, failure)) return "is not a folder";
  const bool music = fs::is_directory(path / "music", failure);
  const bool textures = fs::is_directory(path / "textures", failure);
  if (!music && !textures) return "holds no music/ and no textures/ folder";
  if (!music) return "holds no music/ folder";
  if (!textures) return "holds no textures/ folder";
  return "";
}

bool findDataDir(const DataDirPlaces& places, std::string& dir, std::string& error) {
  // Writes dir only on success and error only on failure.
  auto explicitChoice = [&](const std::string& given, const char* how) {
    const std::string problem = dataDirProblem(given);
    if (problem.empty()) {
      dir = given;
      return true;
    }
    error = "the data folder " + given + " (" + how + ") " + problem +
            "; it must hold the show's music/ and textures/ folders";
    return false;
  };
  if (!places.option.empty()) return explicitChoice(places.option, "--data-dir");
  if (!places.environment.empty()) return explicitChoice(places.environment, "ZENTROVA_DATA_DIR");

  struct Tried {
    std::string dir, what, problem;
  };
  std::vector<Tried> tried;
  if (!places.workingDir.empty()) {
    tried.push_back({places.workingDir, "the working directory", dataDirProblem(places.workingDir)});
    if (tried.back().problem.empty()) {
      dir = places.workingDir;
      return true;
    }
  }
  const std::string installed = installedDataDir(places.executableDir);
  if (!installed.empty()) {
    tried.push_back({installed, "the installed data folder", dataDirProblem(installed)});
    if (tried.back().problem.empty()) {
      dir = installed;
      return true;
    }
  }
  error = "cannot find the show's files (the folders music/ and textures/); looked in:";
  // Only failures get here, since a place without a problem has already returned; the list is
  // empty when neither folder was known.
  for (const Tried& place : tried) error += "\n  " + place.dir + " (" + place.what + "): " + place.problem;
  error += "\nGive the folder that holds them with --data-dir DIR or the ZENTROVA_DATA_DIR"
           " environment variable.";
  return false;
}

}  // namespace cli
