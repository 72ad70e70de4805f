// zentrova: the show's player.
#include <cstdio>
#include <string>

#include "app/player_options.h"
#include "app/show_main.h"
#include "cli/command_line.h"
#include "cli/version.h"

int main(int argc, char** argv) {
  app::PlayerOptions options;
  std::string error;
  if (!app::parsePlayerOptions(argc, argv, options, error)) {
    std::fputs(cli::usageErrorText("zentrova", error).c_str(), stderr);
    return 2;
  }
  if (options.help) {
    std::fputs(app::playerUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(cli::versionText("zentrova", ZENTROVA_VERSION).c_str(), stdout);
    return 0;
  }
  return app::showMain(options);
}
