// FileInputStream::read against its table: no file, end and error flags,
// full and short reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/input_stream.h"
#include "jpeg_writer.h"

namespace {

// One read call and what must hold right after it. The steps of a case run on one stream, so each
// starts where the previous one left the position and flags.
struct ReadStep {
  int maxBytes;
  int result;
  bool endReached;  // after the call, having passed false in
  // Compared with stream.endOfFile(), while errorFlag is compared with stream.readError(). Both
  // are the stream's own state and carry over between steps, unlike endReached, which belongs to
  // the caller.
  bool endFlag;
  bool errorFlag;
};

// POSIX opens a folder for reading (the read then fails): the tests use one
// to make a read error. Windows refuses at the open.
#ifdef _WIN32
constexpr bool kFoldersOpen = false;
#else
constexpr bool kFoldersOpen = true;
#endif

struct ReadCase {
  const char* name;
  int fileBytes;  // -1: open a directory (reading it fails)
  std::vector<ReadStep> steps;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class FileInputStreamRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FileInputStreamRead, FollowsTheTable) {
  const ReadCase& c = GetParam();
  ScratchDir dir;
  std::string path = dir.path("data");
  // The directory case has -1 here; cast straight to size_t it would ask for a huge vector, so it
  // becomes an empty one.
  std::vector<uint8_t> bytes(static_cast<size_t>(c.fileBytes > 0 ? c.fileBytes : 0));
  // Gives 1, 8, 15, 22 and so on. Neighbouring bytes differ, so a read that starts at the wrong
  // offset fails the comparison.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  if (c.fileBytes < 0) {
    if (!kFoldersOpen) GTEST_SKIP() << "Windows' C runtime does not open a folder as a file";
    // An empty name yields the scratch directory itself with a trailing slash, which exists as
    // long as dir does.
    path = dir.path("");
  } else {
    writeBytes(path, bytes);
  }

  FileInputStream stream;
  ASSERT_TRUE(stream.open(path.c_str()));
  size_t offset = 0;
  for (size_t s = 0; s < c.steps.size(); ++s) {
    const ReadStep& step = c.steps[s];
    SCOPED_TRACE("step " + std::to_string(s));
    // At least one byte, so that data() is a usable pointer even when 0 or -1 bytes are asked. The
    // longest file in the table has 10 bytes with values 1 to 64, so a byte still holding 0xee was
    // not written by the read.
    std::vector<uint8_t> buffer(static_cast<size_t>(step.maxBytes > 0 ? step.maxBytes : 1), 0xee);
    // Fresh for each step, so that a true value can only come from this call.
    bool endReached = false;
    EXPECT_EQ(stream.read(buffer.data(), step.maxBytes, endReached), step.result);
    EXPECT_EQ(endReached, step.endReached);
    EXPECT_EQ(stream.endOfFile(), step.endFlag);
    EXPECT_EQ(stream.readError(), step.errorFlag);
    // Does not run for a result of 0 or -1. In the 10-byte case the third step starts at offset 8
    // and compares bytes 8 and 9.
    for (int i = 0; i < step.result; ++i) EXPECT_EQ(buffer[i], bytes[offset + i]) << "byte " << i;
    if (step.result > 0) offset += static_cast<size_t>(step.result);
  }
  EXPECT_EQ(stream.byteCount(), c.fileBytes < 0 ? -1 : c.fileBytes) << "a regular file's size, else unknown";
}

// The same bytes from memory read exactly as from a file (a directory has no
// memory counterpart).
TEST_P(FileInputStreamRead, MemoryStreamReadsTheSame) {
  const ReadCase& c = GetParam();
  // Ends the directory case as passed, and keeps -1 from reaching the cast below.
  if (c.fileBytes < 0) return;
  std::vector<uint8_t> bytes(static_cast<size_t>(c.fileBytes));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  MemoryInputStream stream(bytes.data(), bytes.size());
  EXPECT_EQ(stream.byteCount(), c.fileBytes);
  size_t offset = 0;
  for (size_t s = 0; s < c.steps.size(); ++s) {
    const ReadStep& step = c.steps[s];
    SCOPED_TRACE("step " + std::to_string(s));
    std::vector<uint8_t> buffer(static_cast<size_t>(step.maxBytes > 0 ? step.maxBytes : 1), 0xee);
    bool endReached = false;
    // Only the result, endReached and the bytes are compared with the table here; the columns for
    // the stream's own flags are not used.
    EXPECT_EQ(stream.read(buffer.data(), step.maxBytes, endReached), step.result);
    EXPECT_EQ(endReached, step.endReached);
    for (int i = 0; i < step.result; ++i) EXPECT_EQ(buffer[i], bytes[offset + i]) << "byte " << i;
    if (step.result > 0) offset += static_cast<size_t>(step.result);
  }
}

// Every case runs through both parameterised tests. The end shows only when a read asks for more
// than is left: 10 bytes read in fours give 4, 4, then 2 with the end set, while 8 of 8 leaves it
// unset until the next read returns 0. The last argument makes the case name part of the test
// name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FileInputStreamRead,
    ::testing::Values(
        ReadCase{"ShortReadAtEndThenZero",
                 10,
                 {{4, 4, false, false, false},
                  {4, 4, false, false, false},
                  {4, 2, true, true, false},
                  {4, 0, true, true, false}}},
        ReadCase{"ExactSizeThenEndOnNextRead",
                 8,
                 {{8, 8, false, false, false}, {8, 0, true, true, false}, {8, 0, true, true, false}}},
        ReadCase{"EmptyFile", 0, {{16, 0, true, true, false}}},
        ReadCase{"ZeroBytesAsked", 5, {{0, 0, false, false, false}, {5, 5, false, false, false}}},
        ReadCase{"NegativeCountReadsNothing", 5, {{-1, -1, false, false, false}, {5, 5, false, false, false}}},
        ReadCase{"ReadErrorSetsTheErrorFlagAndStays",
                 -1,
                 {{16, -1, false, false, true}, {16, -1, false, false, true}}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A stream that was never opened and one whose open failed must behave alike: -1, which a caller
// can tell from the 0 of an ended file.
TEST(FileInputStream, NoFileOpenReadsMinusOneAndLeavesEndAlone) {
  FileInputStream stream;
  uint8_t buffer[4];
  bool endReached = false;
  EXPECT_EQ(stream.read(buffer, 4, endReached), -1);
  EXPECT_FALSE(endReached);

  EXPECT_FALSE(stream.open("/nonexistent-zentrova-dir/missing.jpg"));
  EXPECT_FALSE(stream.isOpen());
  EXPECT_EQ(stream.read(buffer, 4, endReached), -1);
  EXPECT_FALSE(endReached);
}

TEST(FileInputStream, EndReachedIsNeverCleared) {
  ScratchDir dir;
  writeBytes(dir.path("data"), {1, 2, 3, 4});
  FileInputStream stream;
  ASSERT_TRUE(stream.open(dir.path("data").c_str()));
  uint8_t buffer[2];
  bool endReached = true;
  // Two of four bytes are read, so the end is not reached, yet the caller's true must survive. A
  // caller can thus use one variable over several reads, but has to reset it itself.
  EXPECT_EQ(stream.read(buffer, 2, endReached), 2);
  EXPECT_TRUE(endReached);
}

TEST(FileInputStream, OpeningAgainClearsBothFlagsAndStartsTheNewFile) {
  ScratchDir dir;
  writeBytes(dir.path("a"), {1, 2});
  writeBytes(dir.path("b"), {9, 8, 7});
  FileInputStream stream;
  uint8_t buffer[8];
  bool endReached = false;

  if (kFoldersOpen) {
    ASSERT_TRUE(stream.open(dir.path("").c_str()));  // a directory: read error
    EXPECT_EQ(stream.read(buffer, 8, endReached), -1);
    ASSERT_TRUE(stream.readError());
  } else {
    // Windows refuses to open a folder; a file cut short by a larger read
    // request sets the end flag instead, which opening again must clear too.
    ASSERT_TRUE(stream.open(dir.path("b").c_str()));
    // Asking for 8 of 3 bytes makes the short read that sets the end flag.
    EXPECT_EQ(stream.read(buffer, 8, endReached), 3);
    ASSERT_TRUE(stream.endOfFile());
  }

  // Opened again with no close() between, so open itself has to drop the old file along with its
  // flags.
  ASSERT_TRUE(stream.open(dir.path("a").c_str()));
  EXPECT_FALSE(stream.readError());
  EXPECT_EQ(stream.read(buffer, 8, endReached), 2);
  ASSERT_TRUE(stream.endOfFile());

  ASSERT_TRUE(stream.open(dir.path("b").c_str()));
  EXPECT_FALSE(stream.endOfFile());
  // The short read of the file before set this to true, and read does not clear it.
  endReached = false;
  // Asks for exactly the file's size, so the end must stay unnoticed. The values 9 and 7 show that
  // reading began at the new file's first byte.
  EXPECT_EQ(stream.read(buffer, 3, endReached), 3);
  EXPECT_FALSE(endReached);
  EXPECT_EQ(buffer[0], 9);
  EXPECT_EQ(buffer[2], 7);

  stream.close();
  // After close the stream acts as one with no file, although the last file was readable.
  EXPECT_EQ(stream.read(buffer, 3, endReached), -1);
}

}  // namespace
