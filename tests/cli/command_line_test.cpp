// The shared GNU-style parser: long and short forms, values inline and
// apart, optional values, "--", abbreviations, and the faults it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace {

// Each test feeds a list of argument strings to the parser together with this one option table,
// then compares the outcome as plain text. Accepted lists are turned into a short string by
// render, so one row of a table can state a whole result; refused lists are compared by their
// exact error message. The last tests call the wording helpers and the value readers directly,
// without the table. The names matter: three of them begin with "f", which makes "--f" ambiguous
// while "--full" still fits only one.
const std::vector<cli::OptionSpec> kSpecs = {
    {"help", cli::Value::None, 'h'},   {"verbose", cli::Value::None, 'v'},
    {"size", cli::Value::Required, 's'}, {"frame-log", cli::Value::Optional},
    {"fullscreen", cli::Value::None},  {"fps", cli::Value::Required},
};

struct Parsed {
  bool ok = false;
  cli::ParsedArgs args;
  std::string error;
};

Parsed parse(const std::vector<std::string>& args) {
  Parsed p;
  p.ok = cli::parseCommandLine(args, kSpecs, p.args, p.error);
  return p;
}

// "name=value" per option, "name" for options without one, then operands.
std::string render(const cli::ParsedArgs& args) {
  std::string text;
  // An option given with an empty value keeps its "=", so "--size=" renders as "size=;" while a
  // bare "--frame-log" renders as "frame-log;".
  for (const auto& o : args.options) text += o.name + (o.hasValue ? "=" + o.value : "") + ";";
  // Operands come after all options whatever their place in the input, so a result does not show
  // how the two were interleaved.
  for (const auto& o : args.operands) text += "[" + o + "]";
  return text;
}

// In a cluster of short options, "-vs9" reads v first, which takes no value, then s, which takes
// the rest, "9", as its value.
TEST(CommandLine, AcceptedForms) {
  const struct {
    std::vector<std::string> args;
    const char* parsed;
  } cases[] = {
      {{}, ""},
      {{"--size", "3x4"}, "size=3x4;"},
      {{"--size=3x4"}, "size=3x4;"},
      {{"--size="}, "size=;"},
      {{"--size", "--help"}, "size=--help;"},  // a required value is taken as it is
      {{"-s", "3x4", "-s5x6"}, "size=3x4;size=5x6;"},
      {{"-hv"}, "help;verbose;"},
      {{"-vs9"}, "verbose;size=9;"},
      {{"--frame-log"}, "frame-log;"},
      {{"--frame-log", "x"}, "frame-log;[x]"},  // an optional value only inline
      {{"--frame-log=x"}, "frame-log=x;"},
      {{"--full"}, "fullscreen;"},             // unambiguous prefix
      {{"--he"}, "help;"},
      {{"a", "--help", "b"}, "help;[a][b]"},
      {{"--", "--help", "-h"}, "[--help][-h]"},
      {{"-"}, "[-]"},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.args);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(render(p.args), c.parsed);
  }
}

TEST(CommandLine, FaultsAreNamed) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"--size"}, "option '--size' requires an argument"},
      {{"--f"}, "option '--f' is ambiguous; possibilities: '--frame-log' '--fullscreen' '--fps'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"-s"}, "option requires an argument -- 's'"},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.args);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, c.error);
  }
}

TEST(CommandLine, LookupTakesTheLastValue) {
  const Parsed p = parse({"--size=1x1", "--help", "--size", "2x2", "--frame-log"});
  ASSERT_TRUE(p.ok);
  EXPECT_TRUE(p.args.has("help"));
  EXPECT_FALSE(p.args.has("verbose"));
  // Stops the test here on null, since the next line dereferences the pointer.
  ASSERT_NE(p.args.value("size"), nullptr);
  EXPECT_EQ(*p.args.value("size"), "2x2");
  EXPECT_EQ(p.args.value("frame-log"), nullptr);
}

TEST(CommandLine, UsageErrorWording) {
  EXPECT_EQ(cli::usageErrorText("prog", "unrecognized option '--x'"),
            "prog: unrecognized option '--x'\nTry 'prog --help' for more information.\n");
  EXPECT_EQ(cli::versionText("prog", "1.2"), "prog 1.2\n");
}

TEST(CommandLine, ValueReaders) {
  long whole = -7;
  EXPECT_TRUE(cli::parseWholeNumber("42", 0, 100, whole));
  EXPECT_EQ(whole, 42);
  // "101" is well formed but over the limit of 100, and the last entry is too large for a 64-bit
  // long.
  for (const char* bad : {"", "+4", " 4", "4 ", "4.0", "101", "-1", "0x10", "99999999999999999999"})
    EXPECT_FALSE(cli::parseWholeNumber(bad, 0, 100, whole)) << bad;
  // None of the refused texts may have touched the output, which still holds the last accepted
  // value.
  EXPECT_EQ(whole, 42);

  double seconds = -1.0;
  // Exact comparison works because these values, such as 12.5 and 0.5, have exact binary forms.
  for (const auto& [text, value] : std::vector<std::pair<const char*, double>>{
           {"0", 0.0}, {"70", 70.0}, {"12.5", 12.5}, {".5", 0.5}, {"3.", 3.0}})
    EXPECT_TRUE(cli::parseDecimal(text, 0.0, 74.0, seconds) && seconds == value) << text;
  // "74.5" fails on range alone; "1e1" would be 10, within range, and fails on its form.
  for (const char* bad : {"", ".", "-1", "74.5", "1e1", "inf", "nan", "0x1", " 1", "1,5", "1.2.3"})
    EXPECT_FALSE(cli::parseDecimal(bad, 0.0, 74.0, seconds)) << bad;

  int w = 0, h = 0;
  EXPECT_TRUE(cli::parseSize("640x480", 320, 240, 16384, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // Both limits are inclusive: 320 by 240 passes, while 319 or 239 is refused. A capital X
  // separates as well.
  EXPECT_TRUE(cli::parseSize("320X240", 320, 240, 16384, w, h));
  for (const char* bad : {"640", "x480", "640x", "319x240", "320x239", "-640x480", "640x-480", "640x480x2",
                          "16385x480", "640 x 480"})
    EXPECT_FALSE(cli::parseSize(bad, 320, 240, 16384, w, h)) << bad;
}

}  // namespace
