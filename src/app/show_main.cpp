#include "app/show_main.h"

#include <cstdio>

#include "app/build_settings.h"
#include "app/demo.h"
#include "app/gl_window.h"
#include "app/show_state.h"
#include "platform/message_box.h"

namespace app {

int showMain() {
  frameInfo.windowBottomRight = Vector(800.0, 600.0, 0.0, 1);
  frameInfo.windowTopLeft = fullscreen ? Vector(0.0, 0.0, 0.0, 1) : Vector(30.0, 30.0, 0.0, 1);

  switch (platform::showMessageBox("Would You Like To Run In Fullscreen Mode?",
                                   "Zentrova 2006 - Vyq / Halvo 2006",
                                   platform::MessageBoxButtons::YesNo,
                                   platform::MessageBoxIcon::Question)) {
    case platform::MessageBoxAnswer::No:
      fullscreen = false;
      break;
    case platform::MessageBoxAnswer::Failed:
      // Without a display there is nobody to ask and nothing to show.
      std::fprintf(stderr, "zentrova: cannot ask whether to run fullscreen: %s\n",
                   platform::lastMessageBoxError());
      return 1;
    default:
      break;
  }

  int width = 800, height = 600;
  if (smallWindow) {
    width = 512, height = 384;
  } else if (largeWindow) {
    width = 1024, height = 768;
  }

  // A failure has been reported; it ends the program with a failure status.
  if (!createWindow(" = Zentrova 2006  . Vyq / Halvo 2006 = ", width, height, 32, fullscreen)) {
    return 1;
  }
  return runMessageLoop();
}

int runMessageLoop() {
  for (;;) {
    platform::Message message;
    while (platform::peekMessage(message)) {
      if (message.type == platform::MessageType::Quit) {
        destroyWindow();
        reportRunIfAsked();
        return static_cast<int>(message.first);
      }
      platform::dispatchMessage(message);
    }
    runIdlePass();
    platform::swapBuffers(windowDC);
    reportFirstFrameIfAsked();
  }
}

}  // namespace app
