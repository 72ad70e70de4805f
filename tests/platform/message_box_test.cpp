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

// Columns count characters, not bytes: a line of letters outside ASCII
// (two or three bytes each in UTF-8) is as wide as their number, and a long
// word is never cut inside a character.
TEST(MessageBoxText, WrapsByCharactersOfUtf8) {
  const struct {
    const char* text;
    int columns;
    const char* wrapped;
  } cases[] = {
      {"gr\u00fc\u00dfe an alle", 8, "gr\u00fc\u00dfe an\nalle"},  // 8 characters, 10 bytes
      {"a\u00e4\u00e4\u00e4\u00e4\u00e4", 4, "a\u00e4\u00e4\u00e4\n\u00e4\u00e4"},  // a long word
      {"\u6f22\u5b57\u6f22\u5b57\u6f22", 2, "\u6f22\u5b57\n\u6f22\u5b57\n\u6f22"},  // three bytes each
      {"/home/j\u00fcrgen/zentrova/share", 10, "/home/j\u00fcrg\nen/zentrov\na/share"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::wrapMessageText(c.text, c.columns), c.wrapped) << c.text;
}

}  // namespace
