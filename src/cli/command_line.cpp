/*
 * Turns argument lists into named options and operands, and checks the text of numbers and sizes.
 * The argc/argv overload copies its input into strings and hands it to the vector overload, which
 * resolves each option against the caller's specs and records it under the spec's full name, so
 * lookups in the result work however the option was typed. Failures come back as false, with a
 * message from the command-line parsers only; nothing here prints or exits. The number parsers
 * write their result only on success, so a caller's default survives bad text.
 */
#include "cli/command_line.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace cli {

namespace {

// The option a long name (or an unambiguous prefix of one) names. Null with
// `error` set when none or several do.
const OptionSpec* findLong(const std::string& name, const std::vector<OptionSpec>& specs,
                           std::string& error) {
  const OptionSpec* prefixMatch = nullptr;
  int prefixMatches = 0;
  for (const OptionSpec& spec : specs) {
    // An exact name wins at once, even when it is also a prefix of a longer one: with "size" and
    // "size-limit", "--size" is not ambiguous.
    if (spec.name == name) return &spec;
    if (!name.empty() && spec.name.compare(0, name.size(), name) == 0) {
      prefixMatch = &spec;
      ++prefixMatches;
    }
  }
  if (prefixMatches == 1) return prefixMatch;
  if (prefixMatches > 1) {
    error = "option '--" + name + "' is ambiguous; possibilities:";
    for (const OptionSpec& spec : specs) {
      if (spec.name.compare(0, name.size(), name) == 0) error += " '--" + spec.name + "'";
    }
  } else {
    error = "unrecognized option '--" + name + "'";
  }
  return nullptr;
}

const OptionSpec* findShort(char letter, const std::vector<OptionSpec>& specs) {
  for (const OptionSpec& spec : specs) {
    if (spec.shortName != 0 && spec.shortName == letter) return &spec;
  }
  return nullptr;
}

}  // namespace

bool ParsedArgs::has(const std::string& name) const {
  for (const ParsedOption& option : options) {
    if (option.name == name) return true;
  }
  return false;
}

// The last occurrence with a value wins: "--at=1 --at=2" gives "2". The pointer refers into
// `options`, so changing that vector can invalidate it.
const std::string* ParsedArgs::value(const std::string& name) const {
  const std::string* found = nullptr;
  for (const ParsedOption& option : options) {
    if (option.name == name && option.hasValue) found = &option.value;
  }
  return found;
}

// Options and operands may be mixed in any order. On failure `out` still holds what was parsed
// before the bad argument; on success `error` is left as it was.
bool parseCommandLine(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                      ParsedArgs& out, std::string& error) {
  out = ParsedArgs{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      out.operands.insert(out.operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-') {
      const size_t eq = arg.find('=');
      // For "--at=5", `eq` is 4, so the name is the 2 characters from index 2. Only the first '='
      // splits; later ones belong to the value.
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      const OptionSpec* spec = findLong(name, specs, error);
      if (!spec) return false;
      ParsedOption option{spec->name, "", false};
      if (eq != std::string::npos) {
        if (spec->value == Value::None) {
          error = "option '--" + spec->name + "' doesn't allow an argument";
          return false;
        }
        option.value = arg.substr(eq + 1);
        option.hasValue = true;
      } else if (spec->value == Value::Required) {
        if (i + 1 >= args.size()) {
          error = "option '--" + spec->name + "' requires an argument";
          return false;
        }
        // The next argument is taken whatever it looks like, even "--" or another option, and the
        // increment keeps the loop from reading it again.
        option.value = args[++i];
        option.hasValue = true;
      }
      out.options.push_back(option);
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      // One or more short options: -h, -hV, -sVALUE, -s VALUE.
      for (size_t j = 1; j < arg.size(); ++j) {
        const OptionSpec* spec = findShort(arg[j], specs);
        if (!spec) {
          error = std::string("invalid option -- '") + arg[j] + "'";
          return false;
        }
        ParsedOption option{spec->name, "", false};
        // The rest of the cluster is the value, so in "-s5" it is "5", and no further letters are
        // read as options.
        if (spec->value != Value::None && j + 1 < arg.size()) {
          option.value = arg.substr(j + 1);
          option.hasValue = true;
          out.options.push_back(option);
          break;
        }
        if (spec->value == Value::Required) {
          if (i + 1 >= args.size()) {
            error = std::string("option requires an argument -- '") + arg[j] + "'";
            return false;
          }
          option.value = args[++i];
          option.hasValue = true;
        }
        out.options.push_back(option);
      }
      continue;
    }
    out.operands.push_back(arg);  // "-" alone is an operand too
  }
  return true;
}

bool parseCommandLine(int argc, const char* const* argv, const std::vector<OptionSpec>& specs,
                      ParsedArgs& out, std::string& error) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return parseCommandLine(args, specs, out, error);
}

std::string usageErrorText(const std::string& program, const std::string& error) {
  return program + ": " + error + "\nTry '" + program + " --help' for more information.\n";
}

std::string versionText(const std::string& program, const std::string& version) {
  return program + " " + version + "\n";
}

// Requiring a digit after the optional minus shuts out the leading blanks and '+' that strtol
// would accept.
bool parseWholeNumber(const std::string& text, long low, long high, long& value) {
  if (text.empty()) return false;
  const size_t digits = text[0] == '-' ? 1 : 0;
  if (digits >= text.size() || !std::isdigit(static_cast<unsigned char>(text[digits]))) return false;
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  // errno catches numbers too large for long, and `end` catches trailing text such as "12x".
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

bool parseDecimal(const std::string& text, double low, double high, double& value) {
  // Plain decimal notation only: strtod alone would also take hexadecimal,
  // "inf", "nan" and leading blanks.
  size_t i = text.empty() || text[0] != '-' ? 0 : 1;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // Digits on one side of the point are enough: "5." and "-.5" pass, while "." and "-" do not.
  if (!digits) return false;
  const double parsed = std::strtod(text.c_str(), nullptr);
  // A long enough run of digits overflows to infinity, which is refused here whatever the range.
  if (!std::isfinite(parsed) || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

// Splits at the first 'x' or 'X', so "800x600" gives 800 and 600, while "800x600x2" fails because
// "600x2" is not a whole number. Both sides must pass before either output is written.
bool parseSize(const std::string& text, int minWidth, int minHeight, int maxSide, int& width,
               int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  long w = 0, h = 0;
  const std::string first = text.substr(0, x), second = text.substr(x + 1);
  if (first.empty() || first[0] == '-' || second.empty() || second[0] == '-') return false;
  if (!parseWholeNumber(first, minWidth, maxSide, w) || !parseWholeNumber(second, minHeight, maxSide, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace cli
