/*
 * Turns one window event at a time into state changes on the given player and its show, and draws
 * nothing itself. Only a close request returns Quit. Escape merely files an end request with the
 * show and returns Handled, like the remaining events.
 */
#include "app/desktop_events.h"

#include "app/desktop_player.h"
#include "app/viewer_keys.h"
#include "platform/window.h"
#include "show/picture_view.h"

namespace app {

EventResult windowProcedure(DesktopPlayer& player, const platform::Event& event) {
  using platform::EventType;
  player.redraw = true;  // whatever happened, a paused picture is drawn again
  switch (event.type) {
    case EventType::Exposed:
      break;
    case EventType::FocusGained:
      platform::allowScreenSaver(false);  // no screen saver, no monitor power-down
      // Focus alone does not decide this: a window that loses focus without being minimised stays
      // active.
      player.active = !event.minimised;
      break;
    case EventType::FocusLost:
      platform::allowScreenSaver(true);
      player.active = !event.minimised;
      break;
    case EventType::Minimised:
    case EventType::Restored:
      player.active = !event.minimised;
      break;
    case EventType::CloseRequested:
      return EventResult::Quit;
    case EventType::KeyDown:
      player.keys[platform::keyIndex(event.key)] = true;
      // A press counts even when its release comes before the next frame.
      if (event.key == platform::Key::Escape && !event.withAlt) show::requestEnd(player.show);
      // Auto-repeat is ignored here, or holding Alt+Return would flip the window mode again and
      // again.
      if (event.key == platform::Key::Return && event.withAlt && !event.repeated)
        toggleDesktopFullscreen(player.window, player.show.view);
      // Reached by every key press, Escape and Alt+Return included, since neither check above
      // leaves the case.
      switch (applyViewerKey(player.show, event)) {
        case ViewerKey::TimeDisplayPinned:
          player.timeDisplay.pinned = !player.timeDisplay.pinned;
          break;
        case ViewerKey::PausedOrResumed:
        case ViewerKey::Sought:
          showTimeDisplay(player.timeDisplay, wallSeconds());
          break;
        case ViewerKey::None:
          break;
      }
      break;
    case EventType::KeyUp:
      player.keys[platform::keyIndex(event.key)] = false;
      break;
    case EventType::Resized:
      // A drawable with a zero side, such as 0x600, is not stored and the previous one stays,
      // while the window size is still passed on below.
      if (event.drawable.width > 0 && event.drawable.height > 0) player.show.view.drawable = event.drawable;
      show::resizeView(player.show.view, event.size.width, event.size.height);
      break;
    case EventType::GraphicsLost:  // only a web page's context is taken away
    case EventType::GraphicsBack:
      break;
  }
  return EventResult::Handled;
}

}  // namespace app
