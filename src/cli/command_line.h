#pragma once
// The command line of every program of the project, GNU style:
//
//   --name            a flag
//   --name VALUE      an option with a value (also --name=VALUE)
//   --name[=VALUE]    an option whose value is optional: only --name=VALUE
//                     gives one, the next argument is never taken
//   -x, -x VALUE      the short form, when the option has one (also -xVALUE;
//                     flags cluster: -hV)
//   --                everything after it is an operand
//
// A long name may be shortened to any prefix that names one option only
// (--win for --windowed when nothing else starts so). Options and operands
// may be mixed. Parsing never prints and never exits: a usage error comes
// back as one line naming the option and the fault, which the program prints
// with usageErrorText() and answers with exit status 2.
//
//   const std::vector<cli::OptionSpec> specs = {
//       {"help", cli::Value::None, 'h'}, {"size", cli::Value::Required}};
//   cli::ParsedArgs args;
//   std::string error;
//   if (!cli::parseCommandLine(argc, argv, specs, args, error)) {
//     std::fputs(cli::usageErrorText("prog", error).c_str(), stderr);
//     return 2;
//   }
//   if (args.has("help")) ...;
//   if (const std::string* size = args.value("size")) ...;
#include <string>
#include <vector>

namespace cli {

enum class Value {
  None,      // a flag: giving it a value is an error
  Required,  // needs a value: --name VALUE or --name=VALUE
  Optional,  // may have one, only as --name=VALUE
};

struct OptionSpec {
  std::string name;        // long name without the dashes
  Value value = Value::None;
  char shortName = 0;      // 0: no short form
};

struct ParsedOption {
  std::string name;        // the long name of the option it matched
  std::string value;       // empty when none was given
  bool hasValue = false;
};

struct ParsedArgs {
  std::vector<ParsedOption> options;  // in command-line order
  std::vector<std::string> operands;  // the arguments that are not options

  // Whether the option was given (at least once).
  bool has(const std::string& name) const;
  // The value of its last occurrence that has one; null when none has.
  const std::string* value(const std::string& name) const;
};

// Parses the arguments after the program name. Returns false with a
// one-line `error` such as "unrecognized option '--foo'" or "option
// '--size' requires an argument".
bool parseCommandLine(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                      ParsedArgs& out, std::string& error);
bool parseCommandLine(int argc, const char* const* argv, const std::vector<OptionSpec>& specs,
                      ParsedArgs& out, std::string& error);

// "PROGRAM: ERROR\nTry 'PROGRAM --help' for more information.\n"
std::string usageErrorText(const std::string& program, const std::string& error);

// "PROGRAM VERSION\n", the first line of every --version.
std::string versionText(const std::string& program, const std::string& version);

// Value readers shared by the programs. Each returns false when the text is
// not entirely a value of the kind in the given range; nothing is written then.
// A whole decimal number from low to high ("+", blanks and fractions refused).
bool parseWholeNumber(const std::string& text, long low, long high, long& value);
// A finite decimal number from low to high ("12", "12.5", ".5").
bool parseDecimal(const std::string& text, double low, double high, double& value);
// "WIDTHxHEIGHT" (or "WIDTHXHEIGHT"), each side a whole number from
// minWidth/minHeight to maxSide.
bool parseSize(const std::string& text, int minWidth, int minHeight, int maxSide, int& width, int& height);

}  // namespace cli
