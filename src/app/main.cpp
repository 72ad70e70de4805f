// zentrova: the show's player.
#include <cstdio>
#include <string>

#include "app/player_options.h"
#include "app/desktop_player.h"
#include "cli/program.h"

// Parses the command line, then plays. A bad argument wins over --help and --version, since
// parsing fails first; a failed start takes its exit status from reportFailure.
int main(int argc, char** argv) {
  app::PlayerOptions options;
  std::string error;
  if (!app::parsePlayerOptions(argc, argv, options, error)) return cli::usageError("zentrova", error);
  if (options.help) {
    std::fputs(app::playerUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) return cli::printVersion("zentrova");
  app::ShowFailure failure;
  if (!app::runPlayer(options, failure)) return app::reportFailure(failure);
  return 0;
}
