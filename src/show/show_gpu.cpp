// Dropping and remaking the show's GL objects (a lost context, a new one).
// The show keeps nothing on the GPU that it cannot make again: its
// textures are read again from their files, and all else of a frame is
// drawn from the CPU's state.
#include "gfx/draw_error.h"
#include "scene/scene.h"
#include "show/show.h"

namespace show {

void dropGpuObjects(Show& show, bool contextLost) {
  // The picture's place, state of the context, is set again by the remake
  // (setFirstGraphicsState).
  Scene::dropTextures(show.engine, !contextLost);
}

bool remakeGpuObjects(Show& show, std::string& error) {
  setFirstGraphicsState(show);
  if (!Scene::loadTextures(show.engine, error)) return false;
  gfx::checkDrawErrors("making the textures");
  return true;
}

}  // namespace show
