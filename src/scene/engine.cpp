/*
 * Forwards texture and frame-log work to free functions; the texture calls share one table, where
 * an id is offset by textureBase to find its entry.
 */
#include "scene/engine.h"

#include "gfx/draw.h"

#include "gfx/texture.h"
#include "model3ds/model3ds.h"

Engine::Engine() : models(std::make_unique<Model3ds[]>(kModelCount)) {}

// Defaulted here because deleting the model array needs the complete Model3ds type, which the
// header only forward declares.
Engine::~Engine() = default;

void Engine::bindTexture(int32_t id) { gfx::bindTexture(textureNames[textureBase + id]); }

void Engine::createEmptyTexture(int32_t id, int32_t width, int32_t height) {
  textureNames[textureBase + id] = makeEmptyTexture(width, height);
}

bool Engine::loadTexturePair(const char* colourPath, const char* alphaPath, int32_t id,
                             std::string& error) {
  // A local name keeps the table entry untouched when loading fails.
  uint32_t name = 0;
  if (!makeJpegPairTexture(colourPath, alphaPath, name, error)) return false;
  textureNames[textureBase + id] = name;
  return true;
}

void Engine::openFrameLog(const char* fileName, double seconds) {
  ::openFrameLog(frameLog, fileName, seconds);
}

void Engine::recordFrame(double value, double demoTime, int32_t tag) {
  ::recordFrame(frameLog, value, demoTime, tag);
}

void Engine::writeFrameLog() { ::writeFrameLog(frameLog); }
