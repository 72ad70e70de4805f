#include "scene/scene.h"

#include "gfx/draw.h"

#include <cmath>

#include "gfx/render_target.h"
#include "scene/draw_helpers.h"
#include "scene/engine.h"
#include "scene/layers.h"
#include "geometry/clamp.h"
#include "scene/random_source.h"
#include "scene/scene_clock.h"
#include "scene/texture_ids.h"

namespace {

struct TextureFile {
  int32_t id;
  const char* path;
};

// Loaded in this order; each file is both the colour and the alpha image, so
// every texel's alpha is its own green.
constexpr TextureFile kTextureFiles[] = {
    {kRibbonTexture0, "textures/zentrova.jpg"},
    {kRibbonTexture1, "textures/zentrovaa.jpg"},
    {kRibbonTexture2, "textures/zentrovab.jpg"},
    {kRibbonTexture3, "textures/zentrovac.jpg"},
    {kSpareRibbonTexture, "textures/zentrovad.jpg"},
    {kFlowerTexture, "textures/louloudi.jpg"},
    {kBubbleTexture, "textures/circle.jpg"},
    {kClosingPicture1, "textures/a1.jpg"},
    {kClosingPicture2, "textures/a2.jpg"},
    {kClosingPicture3, "textures/a3.jpg"},
};

}  // namespace

std::vector<std::string> sceneTextureFiles() {
  std::vector<std::string> files;
  for (const TextureFile& file : kTextureFiles) files.emplace_back(file.path);
  return files;
}

bool Scene::init(Engine& engine, std::string& error) {
  time = 0.0;
  // The start-up tables' own random source, unseeded: letters and
  // randomPoints take its draws 1 .. 500 from state 1, on every init.
  RandomSource random;
  for (uint8_t& letter : letters) letter = static_cast<uint8_t>(64 + static_cast<int>(25.0 * randomUnit(random)));
  buildRibbons(kFirstRibbonSlot, 0.0, 0.0);
  for (Vector& point : randomPoints) {
    const double r1 = randomUnit(random);
    const double r2 = randomUnit(random);
    const double r3 = randomUnit(random);
    point = Vector(r3, r2, r1, 1);
  }
  if (!loadTextures(engine, error)) return false;
  elapsed = 0.0;
  return true;
}

bool Scene::loadTextures(Engine& engine, std::string& error) {
  engine.createEmptyTexture(kEmptyTexture128, 128, 128);
  engine.createEmptyTexture(kEmptyTexture1024, 1024, 1024);
  engine.createEmptyTexture(kRibbonTexture0, 512, 512);
  for (const TextureFile& file : kTextureFiles) {
    if (!engine.loadTexturePair(file.path, file.path, file.id, error)) return false;
  }
  return true;
}

void Scene::dropTextures(Engine& engine, bool deleteNames) {
  std::vector<int32_t> ids = {kEmptyTexture128, kEmptyTexture1024};
  for (const TextureFile& file : kTextureFiles) ids.push_back(file.id);  // kRibbonTexture0 among them
  for (const int32_t id : ids) {
    uint32_t& name = engine.textureNames[static_cast<size_t>(engine.textureBase + id)];
    if (deleteNames && name != 0) gfx::deleteTexture(name);
    name = 0;
  }
}

void Scene::setTime(double sceneTime) {
  time = sceneTime;
  elapsed = sceneTime;
  // At 0 this builds the ribbons with the shape parameters (0, 0), as init does.
  rebuildRibbonsForFrame();
}

void Scene::advanceTime(double& dt) {
  elapsed = stepSceneTime(time, dt);
  time = elapsed;
}

void Scene::render(double& dt, RenderTarget& target, Engine& engine, FrameInfo& /*frame*/) {
  gfx::pushState();
  advanceTime(dt);
  engine.nearPlane = 0.01;
  engine.farPlane = 50.0;
  engine.fieldOfViewOffset = 0.0;
  target.beginView(engine.fieldOfViewOffset, engine.nearPlane, engine.farPlane);
  runChoreography(engine);
  gfx::popState();
  gfx::flush();
}

void Scene::rebuildRibbonsForFrame() {
  const double r = clampToSignedUnit(4.0 * std::sin(0.3 * time));
  const double beta = time + 2.0 * (r * r);
  buildRibbons(kFirstRibbonSlot, 0.1 * std::sin(beta), 0.1 * std::sin(0.43 * beta));
}

void Scene::runChoreography(Engine& engine) {
  // A known state for the layers: identity texture matrix, lighting and
  // texturing off, no depth test (it stays off for the whole choreography),
  // no culling, additive blending. Every layer then sets its own camera,
  // blend factors, texturing and colour.
  gfx::pushMatrix();
  gfx::matrixMode(gfx::MatrixStack::Texture);
  gfx::loadIdentity();
  gfx::matrixMode(gfx::MatrixStack::ModelView);
  resetDrawState();
  gfx::disable(gfx::Capability::DepthTest);
  gfx::enable(gfx::Capability::Blend);
  gfx::blendFunc(gfx::BlendFactor::One, gfx::BlendFactor::One);
  gfx::disable(gfx::Capability::CullFace);

  clearBackground(time);
  drawRibbonTrails(*this);  // the ribbons as the previous frame (or init) built them
  drawFlowers(time, engine);
  if (time > 30.0) drawWater(time, engine);
  drawGlowRing(time);
  drawSwirls(time);
  drawIris(time);
  rebuildRibbonsForFrame();
  drawTexturedRibbons(*this, engine);
  if (time > 55.0) drawClosingPictures(time, engine);

  gfx::disable(gfx::Capability::Blend);
  gfx::disable(gfx::Capability::Texture2D);
  gfx::popMatrix();
}
