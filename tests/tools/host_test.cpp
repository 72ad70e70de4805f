// The tools' system layer (capture/host.h) on the system it was built for,
// Linux or Windows (under wine in the cross build's tests): helper programs
// with piped input, their output in a file, arguments that need quoting,
// exit statuses; unique and replaced files. The helper program is this test
// itself, started with --child.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "capture/host.h"

namespace fs = std::filesystem;

namespace {
std::string self;  // this program, absolute

// --child STATUS ARGS...: writes its arguments, one a line, then its
// standard input to standard output, and exits with STATUS.
int childMain(int argc, char** argv) {
  std::fputs("args\n", stdout);
  for (int i = 3; i < argc; ++i) std::printf("%s\n", argv[i]);
  std::fputs("input\n", stdout);
  std::vector<char> buffer(1 << 16);
  size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), stdin)) > 0) std::fwrite(buffer.data(), 1, got, stdout);
  std::fflush(stdout);
  return std::atoi(argv[2]);
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A scratch folder named after the running test (ctest runs each test in a
// process of its own, in parallel).
struct Folder {
  fs::path path = fs::temp_directory_path() /
                  (std::string("zentrova-host-test-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Folder() { fs::create_directories(path); }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};
}  // namespace

TEST(HostTest, ChildGetsArgumentsAndPipedInputAndGivesItsStatus) {
  Folder folder;
  const std::string out = (folder.path / "child out.txt").string();
  // Blanks, quotes and backslashes (before a quote and at the end) survive
  // the trip to the child's argument vector.
  const std::vector<std::string> args = {"plain", "two words", "say \"hi\"", "back\\slash\\", "dir\\\"quoted\\\\",
                                         "", "ünïcödé"};
  std::vector<std::string> argv = {"child", "--child", "7"};
  argv.insert(argv.end(), args.begin(), args.end());
  capture::ChildProcess child;
  std::string error;
  ASSERT_TRUE(capture::startChild(self, argv, true, child, error, out)) << error;
  // More than a pipe holds at once, so the writer waits for the reader.
  // (Letters only: a Windows child's standard streams are text streams.)
  std::string input(3 << 19, 'a');  // 1.5 MiB
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>('a' + i * 7 % 26);
  ASSERT_TRUE(capture::writeToChild(child, input.data(), input.size(), error)) << error;
  EXPECT_EQ(capture::finishChild(child), 7);

  std::string expected = "args\n";
  for (const std::string& arg : args) expected += arg + "\n";
  expected += "input\n";
  const std::string got = readAll(out);
  ASSERT_GE(got.size(), expected.size());
  // (A Windows child's text output may end its lines with CR LF.)
  std::string head = got.substr(0, got.size() - input.size());
  head.erase(std::remove(head.begin(), head.end(), '\r'), head.end());
  EXPECT_EQ(head, expected);
  EXPECT_TRUE(got.compare(got.size() - input.size(), input.size(), input) == 0) << "the piped bytes changed";
}

TEST(HostTest, ProgramThatCannotStartIsAnError) {
  capture::ChildProcess child;
  std::string error;
  EXPECT_FALSE(capture::startChild((fs::path(self).parent_path() / "no-such-program").string(), {"x"}, true, child,
                                   error));
  EXPECT_NE(error.find("no-such-program"), std::string::npos) << error;
  EXPECT_EQ(capture::finishChild(child), -1);
}

TEST(HostTest, UniqueFilesAndReplacing) {
  Folder folder;
  const std::string stem = (folder.path / "out.png.part-").string();
  std::string a, b, error;
  ASSERT_TRUE(capture::makeUniqueFile(stem, capture::newFileMode(), a, error)) << error;
  ASSERT_TRUE(capture::makeUniqueFile(stem, capture::newFileMode(), b, error)) << error;
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(0, stem.size()), stem);
  EXPECT_EQ(a.size(), stem.size() + 6);
  EXPECT_TRUE(fs::exists(a) && fs::file_size(a) == 0);

  const std::string target = (folder.path / "out.png").string();
  std::FILE* file = capture::openForWriting(a);
  ASSERT_NE(file, nullptr);
  std::fputs("new", file);
  std::fclose(file);
  std::ofstream(target) << "old";
  ASSERT_TRUE(capture::replaceFile(a, target));  // over an existing file
  EXPECT_EQ(readAll(target), "new");
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(capture::replaceFile(a, target));  // gone: fails, target kept
  EXPECT_EQ(readAll(target), "new");

  EXPECT_FALSE(capture::makeUniqueFile((folder.path / "missing" / "x-").string(), 0644, a, error));
  EXPECT_FALSE(error.empty());
}

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return childMain(argc, argv);
  self = fs::absolute(argv[0]).string();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
