#pragma once
// The one drawable part of the show. Scene::init builds the ribbons, draws
// the fixed random tables and loads the textures; Scene::render turns the
// frame's step into the scene clock, sets the window view and runs the
// choreography of drawing layers. Every layer is a function of the scene
// time, but for the ribbon trails, which draw the ribbons as the previous
// frame built them; those are themselves a function of the previous frame's
// scene time (setTime rebuilds them), so the scene's whole state is its
// clock.
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/ribbon_pair.h"
#include "geometry/vector.h"

struct Engine;
struct FrameInfo;
struct RenderTarget;

// The picture files Scene::init loads, in its order, relative to the show's
// data folder ("textures/a1.jpg", ...).
std::vector<std::string> sceneTextureFiles();

class Scene final {
 public:
  // One frame. `dt` is the frame's step in seconds; it is slowed down in two
  // places of the show and the caller's variable receives the slowed value.
  // `frame` is not used by this scene.
  void render(double& dt, RenderTarget& target, Engine& engine, FrameInfo& frame);

  // Once at start-up with the window's GL context current: letters, ribbons,
  // random points, then the textures (loadTextures).
  bool init(Engine& engine, std::string& error);

  // The textures into the engine's table, from the files in
  // sceneTextureFiles() and three empty ones. Stops at the first texture that
  // cannot be made and returns false with `error` naming the file and the
  // reason; no texture after it is created.
  static bool loadTextures(Engine& engine, std::string& error);

  // Deletes the textures loadTextures made (with `deleteNames` false, for a
  // context that is gone, only forgets them); their entries become 0.
  static void dropTextures(Engine& engine, bool deleteNames);

  // The scene as it stands before a frame whose previous frame ended at
  // scene time `sceneTime`: the clock there and the ribbons that frame
  // built (at 0: as init built them).
  void setTime(double sceneTime);

  // Builds ribbon slots startSlot .. startSlot + 7 from the eight centre
  // arcs; b and c are the two shape parameters (0, 0 at init; wobbling every
  // frame).
  void buildRibbons(int32_t startSlot, double b, double c);

  // Slows `dt` by the scene clock's rule (judged from the scene time before
  // this frame's advance) and adds it to the scene clock.
  void advanceTime(double& dt);

  // Rebuilds the ribbons with this frame's wobbling shape parameters b and
  // c; the trails of the next frame draw them as built here.
  void rebuildRibbonsForFrame();

  static constexpr int32_t kLetterCount = 200;
  static constexpr int32_t kRibbonCount = 50;
  static constexpr int32_t kFirstRibbonSlot = 10;  // slots 10 .. 17 are built and drawn
  static constexpr int32_t kDrawnRibbons = 8;
  static constexpr int32_t kRandomPointCount = 100;

  double time = 0.0;     // scene time, seconds; every layer is a function of it
  double elapsed = 0.0;  // running sum of the slowed steps; `time` is copied from it
  uint8_t letters[kLetterCount] = {};  // 64 .. 89; fixes the random source's position
  RibbonPair ribbons[kRibbonCount];
  Vector randomPoints[kRandomPointCount];  // unit cube; colours of the textured ribbons

 private:
  void runChoreography(Engine& engine);
};
