/*
 * Gives a main its opening and its exit statuses. beginProgram parses first, so a usage error wins
 * over --help, and --help wins over --version when both are given.
 */
#include "cli/program.h"

#include <cstdio>

#include "cli/version.h"

namespace cli {

bool beginProgram(const Program& program, int argc, const char* const* argv,
                  std::vector<OptionSpec> specs, ParsedArgs& args, int& status) {
  // specs is a by-value copy, so these additions stay out of the caller's list.
  specs.push_back({"help", Value::None, 'h'});
  specs.push_back({"version", Value::None, 'V'});
  std::string error;
  if (!parseCommandLine(argc, argv, specs, args, error)) {
    status = usageError(program.name, error);
    return false;
  }
  if (args.has("help")) {
    std::fputs(program.usage.c_str(), stdout);
    status = 0;
    return false;
  }
  if (args.has("version")) {
    status = printVersion(program.name);
    return false;
  }
  // status keeps the caller's value on this path.
  return true;
}

int usageError(const std::string& program, const std::string& error) {
  std::fputs(usageErrorText(program, error).c_str(), stderr);
  return 2;
}

int printVersion(const std::string& program) {
  std::fputs(versionText(program, ZENTROVA_VERSION).c_str(), stdout);
  return 0;
}

}  // namespace cli
