// A new Engine, without a GL context: the empty texture table, the view
// defaults and the model objects, which live behind a pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "model3ds/model3ds.h"
#include "scene/engine.h"

namespace {

TEST(Engine, StartsWithAnEmptyTableTheViewDefaultsAndEmptyModels) {
  // On the stack, as a test or a tool may keep it.
  Engine engine;
  ASSERT_EQ(engine.textureNames.size(), static_cast<size_t>(Engine::kTextureTableSize));
  EXPECT_TRUE(std::all_of(engine.textureNames.begin(), engine.textureNames.end(),
                          [](uint32_t name) { return name == 0; }));
  EXPECT_EQ(engine.textureBase, 0);
  EXPECT_EQ(engine.fieldOfViewOffset, 0.0);
  EXPECT_EQ(engine.nearPlane, 1.5);
  EXPECT_EQ(engine.farPlane, 100.0);
  EXPECT_FALSE(engine.frameLog.samples);

  ASSERT_TRUE(engine.models);
  for (int32_t i : {0, Engine::kModelCount - 1}) {
    EXPECT_TRUE(engine.models[i].meshes.empty()) << i;
    EXPECT_TRUE(engine.models[i].nodes.empty()) << i;
  }
}

}  // namespace
