// The program's own folder, as the data-folder lookup uses it: this test's
// executable lies in it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths.h"

namespace {

TEST(ExecutableDir, HoldsTheRunningProgram) {
  const std::string dir = platform::executableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_NE(dir.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(dir) / ZENTROVA_TEST_EXECUTABLE)) << dir;
}

}  // namespace
