#pragma once
// The opening that every program's main shares: the command line parsed with
// -h/--help and -V/--version added to the program's own options, those two
// answered, and usage errors reported in one wording with status 2.
//
//   cli::ParsedArgs args;
//   int status = 0;
//   if (!cli::beginProgram({"prog", kUsage}, argc, argv, {{"size", cli::Value::Required}},
//                          args, status))
//     return status;
//   ... if (bad) return cli::usageError("prog", "--size: ...");
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace cli {

struct Program {
  std::string name;   // as the user types it, e.g. "zentrova-framelog"
  std::string usage;  // the whole --help text
};

// True when the program goes on with `args`. False when it is done already,
// with `status` its exit status: 0 after --help or --version (printed on
// stdout), 2 after a usage error (printed on stderr).
bool beginProgram(const Program& program, int argc, const char* const* argv,
                  std::vector<OptionSpec> specs, ParsedArgs& args, int& status);

// Prints usageErrorText on stderr and returns 2, the status of a usage error.
int usageError(const std::string& program, const std::string& error);

// Prints versionText with the project's version on stdout and returns 0.
int printVersion(const std::string& program);

}  // namespace cli
