/*
 * Fills the global show record for a surface without a window, then leaves the rest of the start,
 * and its error, to startShowSteps.
 */
#include "app/headless_show.h"

#include "app/show_start.h"
#include "app/gl_window.h"
#include "app/show_state.h"

namespace app {

bool startHeadlessShow(int width, int height, const CounterSource& counter,
                       const MusicSource& music, std::string& error, const PictureFit& fit) {
  newShowState();
  show().frameInfo.windowTopLeft = Vector(0.0, 0.0, 0.0, 1);
  show().frameInfo.windowBottomRight = Vector(width, height, 0.0, 1);
  show().view.drawable = {width, height};
  show().view.scale = fit.scale;
  show().view.stretch = fit.stretch;

  // Comes after the drawable, scale and stretch, because it places the picture from them.
  resizeView(width, height);
  StartSteps steps;
  steps.hideCursor = false;
  steps.startMusic = false;
  return startShowSteps(steps, counter, music, error);
}

}  // namespace app
