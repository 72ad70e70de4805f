#include "scene/engine.h"

#include <GL/gl.h>

void Engine::bindTexture(int32_t id) { glBindTexture(GL_TEXTURE_2D, textureNames[textureBase + id]); }
