#pragma once
// Why the player could not go on: what stderr says, what the box says and
// the exit status. Every failure below `main` is handed back up as one of
// these and shown once, by reportFailure.
#include <string>

#include "platform/message_box.h"

namespace app {

struct ShowFailure {
  std::string message;  // stderr, after "zentrova: "
  bool withBox = true;  // false: nobody to show a box to (no display)
  std::string boxText;
  std::string caption;
  platform::MessageBoxIcon icon = platform::MessageBoxIcon::Stop;
  int status = 1;
};

// A start-up that cannot go on (data folder, show files, scene, music): the
// reason on stderr and in a "START-UP ERROR" box.
ShowFailure startUpFailure(const std::string& reason);

// The window or its context cannot be made: "ERROR: text reason" on stderr,
// the text with the window system's reason in brackets in an "ERROR" box.
ShowFailure windowFailure(const char* text, platform::MessageBoxIcon icon, const std::string& reason);

// The sound layer cannot start: the reason and the way out on stderr and in
// a "SOUND ERROR" box.
ShowFailure soundFailure(const std::string& reason);

// The one reporter: stderr, then the box (where one can be shown). Returns
// the exit status.
int reportFailure(const ShowFailure& failure);

}  // namespace app
