/*
 * Builds the failure records that the start-up hands back, and reports them. Building one shows
 * nothing; output happens in reportFailure. The builders leave withBox and status at their
 * defaults, so a box is shown and the exit status is 1 unless the caller changes them.
 */
#include "app/show_failure.h"

#include <cstdio>

namespace app {

ShowFailure startUpFailure(const std::string& reason) {
  ShowFailure failure;
  failure.message = reason;
  failure.boxText = reason;
  failure.caption = "START-UP ERROR";
  failure.icon = platform::MessageBoxIcon::Stop;
  return failure;
}

ShowFailure windowFailure(const char* text, platform::MessageBoxIcon icon, const std::string& reason) {
  ShowFailure failure;
  // An empty reason drops the joining space and the brackets: "No window" with "busy" gives
  // "ERROR: No window busy" here and "No window", a blank line and "(busy)" in the box.
  failure.message = std::string("ERROR: ") + text + (reason.empty() ? "" : " " + reason);
  failure.boxText = reason.empty() ? std::string(text) : std::string(text) + "\n\n(" + reason + ")";
  failure.caption = "ERROR";
  failure.icon = icon;
  return failure;
}

ShowFailure soundFailure(const std::string& reason) {
  const std::string wayOut = "To play without sound, start the player with --no-sound, or set "
                             "SDL_AUDIODRIVER=dummy to keep the pictures in step with silent music.";
  ShowFailure failure;
  // The second line carries its own "zentrova: " because reportFailure prefixes only the start of
  // the message.
  failure.message = "cannot start the sound: " + reason + "\nzentrova: " + wayOut;
  failure.boxText = "Problem initializing the sound: " + reason + "\n\n" + wayOut + "\n\nProgram will now exit.";
  failure.caption = "SOUND ERROR";
  failure.icon = platform::MessageBoxIcon::Information;
  return failure;
}

int reportFailure(const ShowFailure& failure) {
  // stderr comes first, so the reason is written even if the box cannot be shown.
  std::fprintf(stderr, "zentrova: %s\n", failure.message.c_str());
  if (failure.withBox) {
    platform::showMessageBox(failure.boxText.c_str(), failure.caption.c_str(), platform::MessageBoxButtons::Ok,
                             failure.icon);
  }
  return failure.status;
}

}  // namespace app
