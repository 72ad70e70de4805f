// Dropping and remaking the show's GL objects (a lost context, a new one).
// The show keeps nothing on the GPU that it cannot make again: its
// textures are read again from their files, and all else of a frame is
// drawn from the CPU's state.
#include "gfx/draw_error.h"
#include "scene/scene.h"
#include "show/show.h"

namespace show {

void dropGpuObjects(Show& show, bool contextLost) {
  Scene::dropTextures(show.engine, !contextLost);
  // The context's state goes with it: the picture's place is set again.
  show.view.placed = PixelRect{};
  show.view.held = false;
}

bool remakeGpuObjects(Show& show, std::string& error) {
  setFirstGraphicsState(show);
  if (!Scene::loadTextures(show.engine, error)) return false;
  gfx::checkDrawErrors("making the textures");
  return true;
}

}  // namespace show
