// The data-folder lookup: the order of the places, explicit choices that are
// refused rather than replaced, and the message that lists what was tried.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/data_dir.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

// Builds a small folder tree for each test and asks the lookup to choose among a command-line
// choice, an environment variable, the working directory and the place derived from the
// executable's folder. The places are passed in as strings, so no test has to change the real
// working directory or environment, and an empty string stands for a place that is not given.
// Error messages are searched for the parts that matter instead of being compared whole.
bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A scratch tree: show/ holds both folders, half/ only music/, empty/
// nothing, and prefix/bin + prefix/share/zentrova an installed copy.
struct Tree {
  // Declared before the paths, which the constructor builds from it.
  test_support::TempFolder root;
  std::string show, half, empty, bin, installed;
  Tree() {
    show = (root.path / "show").string();
    half = (root.path / "half").string();
    empty = (root.path / "empty").string();
    bin = (root.path / "prefix" / "bin").string();
    installed = (root.path / "prefix" / "share" / "zentrova").string();
    for (const std::string& dir : {show, installed}) {
      fs::create_directories(fs::path(dir) / "music");
      fs::create_directories(fs::path(dir) / "textures");
    }
    fs::create_directories(fs::path(half) / "music");
    fs::create_directories(empty);
    // Holds no data itself; the lookup gets from here to the installed copy by way of the shared
    // prefix folder.
    fs::create_directories(bin);
  }
};

TEST(DataDir, PlacesInOrder) {
  // Fields are in order of precedence: option, variable, working directory, executable's folder.
  // In the first row the variable names an empty folder, which would be refused had it been
  // consulted as the choice.
  Tree t;
  const struct {
    cli::DataDirPlaces places;
    std::string expected;
  } cases[] = {
      {{t.show, t.empty, t.empty, t.bin}, t.show},        // --data-dir first
      {{"", t.show, t.empty, t.bin}, t.show},             // then the variable
      {{"", "", t.show, t.bin}, t.show},                  // then the working directory
      {{"", "", t.show, ""}, t.show},
      {{"", "", t.half, t.bin}, t.installed},             // only when it holds both
      {{"", "", t.empty, t.bin}, t.installed},            // then the installed copy
      {{"", "", "", t.bin}, t.installed},
  };
  for (const auto& c : cases) {
    std::string dir, error;
    EXPECT_TRUE(cli::findDataDir(c.places, dir, error)) << error;
    EXPECT_EQ(dir, c.expected);
  }
}

TEST(DataDir, ExplicitChoicesAreRefusedNotReplaced) {
  // The working directory is the complete folder in every row and an installed copy exists too, so
  // a lookup that fell back would succeed and fail the test.
  Tree t;
  const struct {
    cli::DataDirPlaces places;
    std::string named, how, problem;
  } cases[] = {
      {{t.half, "", t.show, t.bin}, t.half, "--data-dir", "holds no textures/ folder"},
      {{t.empty, "", t.show, t.bin}, t.empty, "--data-dir", "holds no music/ and no textures/ folder"},
      {{"", t.half + "/nothing", t.show, t.bin}, t.half + "/nothing", "ZENTROVA_DATA_DIR", "does not exist"},
  };
  for (const auto& c : cases) {
    std::string dir = "unchanged", error;
    EXPECT_FALSE(cli::findDataDir(c.places, dir, error));
    // A refusal leaves the caller's string as it was.
    EXPECT_EQ(dir, "unchanged");
    EXPECT_TRUE(mentions(error, c.named)) << error;
    EXPECT_TRUE(mentions(error, c.how)) << error;
    EXPECT_TRUE(mentions(error, c.problem)) << error;
  }
}

TEST(DataDir, NowhereListsEveryPlaceTried) {
  Tree t;
  // With the installed copy gone and the working directory holding only music/, no place is left
  // that qualifies. The message must then give the reason for each place as well as the two ways
  // to name a folder.
  fs::remove_all(t.installed);
  std::string dir, error;
  EXPECT_FALSE(cli::findDataDir({"", "", t.half, t.bin}, dir, error));
  EXPECT_TRUE(mentions(error, t.half + " (the working directory): holds no textures/ folder")) << error;
  EXPECT_TRUE(mentions(error, t.installed + " (the installed data folder): does not exist")) << error;
  EXPECT_TRUE(mentions(error, "--data-dir")) << error;
  EXPECT_TRUE(mentions(error, "ZENTROVA_DATA_DIR")) << error;
}

TEST(DataDir, InstalledFolderIsBesideTheExecutable) {
  // Worked out from the path text alone: the last part, bin, gives way to share/zentrova. An
  // unknown executable folder yields an empty result, not a relative path.
  EXPECT_EQ(cli::installedDataDir("/opt/z/bin"), "/opt/z/share/zentrova");
  EXPECT_EQ(cli::installedDataDir(""), "");
  const cli::DataDirPlaces places = cli::dataDirPlaces("given", "/opt/z/bin");
  EXPECT_EQ(places.option, "given");
  EXPECT_EQ(places.executableDir, "/opt/z/bin");
  EXPECT_EQ(places.workingDir, fs::current_path().string());
}

}  // namespace
