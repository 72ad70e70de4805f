// Scene::render on a real Mesa context with the generated textures: the
// clock it hands back, which ribbons the trails draw, and which layers run.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "show/frame_info.h"
#include "gfx/render_target.h"
#include "gl_feedback.h"
#include "scene/engine.h"
#include "scene/layers.h"
#include "scene/random_source.h"
#include "scene/scene.h"
#include "scene_assets.h"
#include "support/gl_fixture.h"

namespace {

using feedback::Polygon;

class SceneRender : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    enterAssetDirectory();
    glViewport(0, 0, 800, 600);
    target_.create();
    engine_ = std::make_unique<Engine>();
    scene_ = std::make_unique<Scene>();
    std::string error;
    ASSERT_TRUE(scene_->init(*engine_, error)) << error;
  }
  void setTime(double t) { scene_->time = scene_->elapsed = t; }
  std::vector<Polygon> renderFrame(double dt = 0.0) {
    return feedback::capture([&] { scene_->render(dt, target_, *engine_, frame_); });
  }
  RenderTarget target_;
  FrameInfo frame_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Scene> scene_;
};

TEST_F(SceneRender, TheCallersStepReceivesTheSlowedValue) {
  const struct {
    double time, factor;
  } cases[] = {{10.0, 1.0}, {36.0, 0.95}, {50.0, 0.9}, {68.0, 0.9 * 0.78}};
  for (const auto& c : cases) {
    setTime(c.time);
    double dt = 0.02;
    scene_->render(dt, target_, *engine_, frame_);
    EXPECT_NEAR(dt, 0.02 * c.factor, 1e-15) << c.time;
    EXPECT_EQ(scene_->time, c.time + dt);
    // The view: near 0.01, far 50, no field-of-view offset.
    EXPECT_EQ(engine_->nearPlane, 0.01);
    EXPECT_EQ(engine_->farPlane, 50.0);
    EXPECT_EQ(engine_->fieldOfViewOffset, 0.0);
  }
}

// The ribbon trails come first in a frame; the first frame draws the ribbons
// built by init, every later frame those rebuilt by the frame before.
TEST_F(SceneRender, TrailsDrawTheRibbonsOfThePreviousFrame) {
  const double t = 16.5;
  setTime(t);
  Scene built = *scene_;  // the ribbons as init built them (b = c = 0)
  Scene rebuilt = *scene_;
  rebuilt.rebuildRibbonsForFrame();  // as the first frame rebuilds them at 16.5

  target_.beginView(engine_->fieldOfViewOffset, engine_->nearPlane, engine_->farPlane);
  const auto fromInit = feedback::capture([&] { drawRibbonTrails(built); });
  const auto fromRebuild = feedback::capture([&] { drawRibbonTrails(rebuilt); });
  ASSERT_FALSE(fromInit.empty());

  auto trailsEqual = [](const std::vector<Polygon>& frame, const std::vector<Polygon>& trails) {
    if (frame.size() < trails.size()) return false;
    for (size_t i = 0; i < trails.size(); ++i) {
      for (size_t k = 0; k < trails[i].size(); ++k) {
        const auto& a = frame[i][k];
        const auto& b = trails[i][k];
        if (a.x != b.x || a.y != b.y || a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return false;
      }
    }
    return true;
  };
  ASSERT_FALSE(trailsEqual(fromInit, fromRebuild)) << "the shape parameters at 16.5 must change the ribbons";

  const auto first = renderFrame();
  EXPECT_TRUE(trailsEqual(first, fromInit));
  EXPECT_FALSE(trailsEqual(first, fromRebuild));
  const auto second = renderFrame();
  EXPECT_TRUE(trailsEqual(second, fromRebuild));
}

bool isClosingPicture(const Polygon& p) {
  const auto& v = p[0];
  return v.r == 1.0f && std::fabs(v.g - 0.8f) < 1e-6f && std::fabs(v.b - 0.8f) < 1e-6f;
}

TEST_F(SceneRender, ClosingPicturesOnlyAfter55) {
  setTime(55.0);
  const auto at55 = renderFrame();
  EXPECT_EQ(std::count_if(at55.begin(), at55.end(), isClosingPicture), 0);
  setTime(55.01);
  const auto after = renderFrame();
  EXPECT_EQ(std::count_if(after.begin(), after.end(), isClosingPicture), 12);  // six quads, all alpha 0
  for (const auto& p : after) {
    if (isClosingPicture(p)) {
      EXPECT_EQ(p[0].a, 0.0f);
    }
  }
  setTime(63.67);
  const auto handOver = renderFrame();
  int visible = 0;
  for (const auto& p : handOver) {
    if (isClosingPicture(p) && p[0].a > 0) ++visible;
  }
  EXPECT_EQ(visible, 8);  // pictures 1 and 2 in both passes
}

// Only while the scene time is past 30 does the water band appear (its
// vertices are the only ones with green 0.6 and blue 1, also where the view
// clips them); from 40 it covers the middle of the view.
TEST_F(SceneRender, WaterOnlyAfter30) {
  auto isWater = [](const Polygon& p) {
    return std::any_of(p.begin(), p.end(), [](const feedback::Vertex& v) {
      return std::fabs(v.g - 0.6f) < 1e-5f && std::fabs(v.b - 1.0f) < 1e-5f;
    });
  };
  for (double t : {30.0, 40.0}) {
    setTime(t);
    const auto polygons = renderFrame();
    const long water = std::count_if(polygons.begin(), polygons.end(), isWater);
    if (t == 30.0) {
      EXPECT_EQ(water, 0);
    } else {
      EXPECT_GT(water, 500);
    }
  }
}

}  // namespace
