// Message box text wrapped to the screen: the window system would draw one
// line as wide as it is long, past the screen's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/message_box.h"

namespace {

TEST(MessageBoxText, WrapsLongLinesAtBlanks) {
  const struct {
    const char* text;
    int columns;
    const char* wrapped;
  } cases[] = {
      {"short", 10, "short"},
      {"", 10, ""},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"exactly 10", 10, "exactly 10"},
      {"line one\n\nline two is long", 8, "line one\n\nline two\nis long"},
      {"abcdefghijkl mn", 5, "abcde\nfghij\nkl mn"},  // a word longer than a line
      {"Problem initializing the sound. \nProgram will now exit.", 40,
       "Problem initializing the sound. \nProgram will now exit."},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::wrapMessageText(c.text, c.columns), c.wrapped) << c.text;
}

TEST(MessageBoxText, NoLineIsLongerThanTheWidth) {
  // A texture's error as the start-up reports it, with a long path.
  const std::string text =
      "a file of the show in /home/someone/a/rather/long/path/to/the/unpacked/show/share/zentrova is "
      "missing or bad:\n  textures/a1.jpg: unsupported JPEG: 4 components (only three YCbCr components or "
      "one greyscale component are supported)";
  const std::string wrapped = platform::wrapMessageText(text, 60);
  size_t start = 0, longest = 0;
  while (start <= wrapped.size()) {
    const size_t end = wrapped.find('\n', start);
    const size_t length = (end == std::string::npos ? wrapped.size() : end) - start;
    longest = std::max(longest, length);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_LE(longest, 60u);
  std::string joined;
  for (char c : wrapped) joined += c == '\n' ? ' ' : c;
  // Nothing is lost: only blanks became line breaks (or breaks were added).
  EXPECT_NE(joined.find("(only three YCbCr"), std::string::npos);
  EXPECT_NE(wrapped.find("supported)"), std::string::npos);
}

}  // namespace
