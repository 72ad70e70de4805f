// zentrova-assetgen's command line: usage errors, bad output folders and
// fonts, and how it treats files already in the output folder (it keeps what
// it did not write, restores what is missing, brings its own files up to
// date, and replaces everything only with --force).
//
// Every folder here holds a stand-in music file that the generator keeps, so
// these runs only paint textures; the music is checked by the output tests.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assetgen/assets.h"
#include "assetgen/generator.h"
#include "capture/png_file.h"

namespace fs = std::filesystem;

namespace {

struct GeneratorRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

GeneratorRun runGenerator(const std::string& arguments) {
  GeneratorRun run;
  const std::string command = std::string("'") + ASSETGEN_EXE + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

const char* const kMusic = "music/Halvo___Merivane.ogg";
const std::string kStandIn = "a stand-in for the music";

class AssetgenCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zentrova-assetgen-cli-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    writeText(dir_ / kMusic, kStandIn);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string quoted() const { return "'" + dir_.string() + "'"; }
  fs::path dir_;
};

TEST(AssetgenUsage, BadCommandLinesAreRefusedWithAHint) {
  const struct {
    const char* arguments;
    int status;
    const char* says;
  } cases[] = {
      {"", 2, "no output folder given"},
      {"--bogus out", 2, "unrecognized option '--bogus'"},
      {"one two", 2, "more than one output folder given"},
      {"out --font", 2, "option '--font' requires an argument"},
      {"--help", 0, "Usage: zentrova-assetgen"},
      {"--icon 64", 2, "--icon needs a size and a file name"},
      {"--icon 8 icon.png", 2, "--icon size '8' is not a number from 16 to 512"},
      {"--icon 1e3 icon.png", 2, "--icon size '1e3' is not a number from 16 to 512"},
      {"--icon 64 icon.png out", 2, "--icon writes one file; no output folder is taken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const GeneratorRun run = runGenerator(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    if (c.status == 2) {
      EXPECT_NE(run.output.find("--help"), std::string::npos) << run.output;
    }
  }
}

// The desktop icon: the title card at the asked size, the same bytes every
// time; a file that cannot be written is named.
TEST_F(AssetgenCli, IconIsTheTitleCardAtTheAskedSize) {
  const fs::path icon = dir_ / "icon.png";
  ASSERT_EQ(runGenerator("--icon 64 '" + icon.string() + "'").status, 0);
  const std::string first = readText(icon);
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  std::string error;
  ASSERT_TRUE(capture::readPngRgb(icon.string(), rgb, width, height, error)) << error;
  ASSERT_EQ(width, 64);
  ASSERT_EQ(height, 64);
  // Black corners around the grey card, and white lettering in its middle row.
  EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
  int brightest = 0;
  for (int x = 0; x < 64; ++x) brightest = std::max(brightest, int(rgb[3 * (32 * 64 + x) + 1]));
  EXPECT_GT(brightest, 200);
  ASSERT_EQ(runGenerator("--icon 64 '" + icon.string() + "'").status, 0);
  EXPECT_EQ(readText(icon), first);

  const fs::path nowhere = dir_ / "no-such-folder" / "icon.png";
  const GeneratorRun run = runGenerator("--icon 64 '" + nowhere.string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(nowhere.string()), std::string::npos) << run.output;
}

TEST_F(AssetgenCli, AnOutputPathThatIsAFileIsNamedAndRefused) {
  const fs::path file = dir_ / "not-a-folder";
  writeText(file, "x");
  const GeneratorRun run = runGenerator("'" + file.string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(file.string() + ": not a folder"), std::string::npos) << run.output;
}

// A font named on the command line is opened before anything is written:
// one that cannot be used leaves the output folder as it was (and a new one
// unmade).
TEST_F(AssetgenCli, ABadFontIsRefusedBeforeAnyFileIsWritten) {
  writeText(dir_ / "not-a-font.ttf", "plain text, not a font");
  const struct {
    std::string font;
    const char* says;
  } cases[] = {
      {(dir_ / "missing-font.ttf").string(), "cannot open the font file"},
      {(dir_ / "not-a-font.ttf").string(), "not a font FreeType can read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    for (const fs::path& out : {dir_, dir_ / "new"}) {
      const GeneratorRun run = runGenerator("--font '" + c.font + "' '" + out.string() + "'");
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.output.find(c.font + ": " + c.says), std::string::npos) << run.output;
      EXPECT_NE(run.output.find("nothing was written"), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(dir_ / "new"));
    EXPECT_FALSE(fs::exists(dir_ / "textures"));
    EXPECT_FALSE(fs::exists(dir_ / assetgen::kRecordFile));
    EXPECT_EQ(readText(dir_ / kMusic), kStandIn);
  }
}

TEST_F(AssetgenCli, KeepsOtherPeoplesFilesAndLooksAfterItsOwn) {
  writeText(dir_ / "textures/a1.jpg", "somebody's own picture");

  // First run: everything missing is written, the two foreign files kept.
  GeneratorRun run = runGenerator(quoted());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("keeping textures/a1.jpg"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("keeping music/Halvo___Merivane.ogg"), std::string::npos) << run.output;
  EXPECT_EQ(readText(dir_ / "textures/a1.jpg"), "somebody's own picture");
  EXPECT_EQ(readText(dir_ / kMusic), kStandIn);
  assetgen::Record record = assetgen::parseRecord(readText(dir_ / assetgen::kRecordFile));
  EXPECT_EQ(record.entries.size(), 9u);  // the ten pictures but a1; no music
  const std::string circle = readText(dir_ / "textures/circle.jpg");
  ASSERT_EQ(circle.substr(0, 2), "\xFF\xD8");

  // Nothing changed: nothing is written.
  run = runGenerator(quoted());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(" 0 written, 9 up to date, 2 kept"), std::string::npos) << run.output;

  // A deleted file comes back; a file changed by somebody is kept.
  fs::remove(dir_ / "textures/circle.jpg");
  writeText(dir_ / "textures/louloudi.jpg", "my own flower");
  run = runGenerator(quoted());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(readText(dir_ / "textures/circle.jpg"), circle);
  EXPECT_EQ(readText(dir_ / "textures/louloudi.jpg"), "my own flower");
  EXPECT_NE(run.output.find("keeping textures/louloudi.jpg"), std::string::npos) << run.output;

  // A file written by an older generator (its hash in the record, another
  // generator named there) is brought up to date.
  const std::string older = "what an older generator wrote";
  writeText(dir_ / "textures/circle.jpg", older);
  record = assetgen::parseRecord(readText(dir_ / assetgen::kRecordFile));
  record.fingerprint = "an older generator";
  for (assetgen::RecordEntry& e : record.entries) {
    if (e.path == "textures/circle.jpg") e.hash = assetgen::hashBytes(std::vector<std::uint8_t>(older.begin(), older.end()));
  }
  writeText(dir_ / assetgen::kRecordFile, assetgen::formatRecord(record));
  run = runGenerator(quoted());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(readText(dir_ / "textures/circle.jpg"), circle);
  EXPECT_NE(run.output.find(" 1 written, 7 up to date, 3 kept"), std::string::npos) << run.output;
}

TEST_F(AssetgenCli, ForceReplacesOtherPeoplesPictures) {
  writeText(dir_ / "textures/a2.jpg", "somebody's own picture");
  // The forced run also makes the music; this test pays for it once.
  const GeneratorRun run = runGenerator("--force --quiet " + quoted());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(readText(dir_ / "textures/a2.jpg").substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(readText(dir_ / kMusic).substr(0, 4), "OggS");
  const assetgen::Record record = assetgen::parseRecord(readText(dir_ / assetgen::kRecordFile));
  EXPECT_EQ(record.entries.size(), assetgen::assetPaths().size());
}

}  // namespace
