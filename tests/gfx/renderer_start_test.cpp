// Choosing a renderer with its context: which GL versions the shader
// renderer accepts, and the fall-back to the classic renderer when it cannot
// run.
#include <gtest/gtest.h>

#include <string>

#include "gfx/draw.h"
#include "gfx/renderer_start.h"
#include "gfx/shader_backend.h"
#include "platform/headless_gl.h"

namespace {

// For a refused version, es serves only to choose the starting value in the loop and is not
// compared with the result.
struct VersionCase {
  const char* version;
  bool accepted;
  bool es;
};

// The table sits on both sides of each limit: desktop 3.3 passes and 3.2 fails, ES 3.0 passes and
// ES 2.0 fails. The numbers must be judged by kind, since ES 3.0 would be too low as a desktop
// version. Text without a version is refused too.
TEST(ShaderContextSupportedTest, AcceptsDesktop33AndEs30AndUp) {
  const VersionCase cases[] = {
      {"4.5 (Core Profile) Mesa 22.3.6", true, false},
      {"3.3.0 NVIDIA 535.0", true, false},
      {"4.6.0 Compatibility Profile Context 23.1", true, false},
      {"3.2.0", false, false},
      {"2.1 Mesa 22.3.6", false, false},
      {"1.1.0", false, false},
      {"OpenGL ES 3.2 Mesa 22.3.6", true, true},
      {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", true, true},
      {"OpenGL ES 2.0 (WebGL 1.0)", false, true},
      {"", false, false},
      {"garbage", false, false},
  };
  for (const VersionCase& c : cases) {
    // Starts as the opposite of the expected value, so an accepted version passes only if the
    // function really writes it.
    bool es = !c.es;
    std::string error;
    EXPECT_EQ(gfx::shaderContextSupported(c.version, es, error), c.accepted) << c.version;
    if (c.accepted) {
      EXPECT_EQ(es, c.es) << c.version;
      EXPECT_TRUE(error.empty()) << c.version;
    } else {
      // For the empty version this holds for any message, because an empty string is found at
      // position 0.
      EXPECT_NE(error.find(c.version), std::string::npos) << "the error names the version: " << error;
      EXPECT_EQ(error.find('\n'), std::string::npos);
    }
  }
}

// Makes headless contexts of the asked profile, refusing `refused`.
struct ContextMaker {
  // Holds one context at a time, which the caller of function() draws with. The returned function
  // keeps a pointer to this object, so the object must outlive it and must not be moved.
  platform::HeadlessGl gl;
  bool refuseCore = false;
  std::vector<platform::GlProfile> asked;

  gfx::MakeGlContext function() {
    return [this](platform::GlProfile profile, std::string& error) {
      // Recorded before the refusal, so that asked lists failed attempts too, in the order they
      // were made.
      asked.push_back(profile);
      // A second request reuses gl, so the earlier context has to be destroyed before its handles
      // are overwritten.
      if (gl.context) platform::destroyHeadlessGl(gl);
      if (refuseCore && profile != platform::GlProfile::Compatibility) {
        error = "no core context today";
        return false;
      }
      return platform::createHeadlessGl(gl, 32, 32, error, profile);
    };
  }
};

TEST(StartDrawingWithFallbackTest, ShaderOnACoreContextWhenOneCanBeMade) {
  ContextMaker maker;
  // Set to the renderer that is not expected, so a start that forgets to report its choice fails.
  gfx::Renderer started = gfx::Renderer::Classic;
  std::string note, error;
  ASSERT_TRUE(gfx::startDrawingWithFallback(gfx::Renderer::Shader, maker.function(), started, note, error)) << error;
  EXPECT_EQ(started, gfx::Renderer::Shader);
  EXPECT_EQ(gfx::activeRenderer(), gfx::Renderer::Shader);
  EXPECT_TRUE(note.empty()) << note;
  // Exactly one request: once the core context works, no compatibility context may be made after
  // it.
  EXPECT_EQ(maker.asked, std::vector<platform::GlProfile>{platform::GlProfile::Core33});
  // Runs while maker still exists, and keeps the active renderer from carrying over into the next
  // test.
  gfx::stopDrawing();
}

TEST(StartDrawingWithFallbackTest, ClassicWithOneLineNoteWhenNoCoreContext) {
  ContextMaker maker;
  maker.refuseCore = true;
  gfx::Renderer started = gfx::Renderer::Shader;
  std::string note, error;
  // Falling back counts as success, so the result is true, and the refusal must reach the caller
  // through note.
  ASSERT_TRUE(gfx::startDrawingWithFallback(gfx::Renderer::Shader, maker.function(), started, note, error)) << error;
  EXPECT_EQ(started, gfx::Renderer::Classic);
  EXPECT_EQ(gfx::activeRenderer(), gfx::Renderer::Classic);
  EXPECT_NE(note.find("no core context today"), std::string::npos) << note;
  EXPECT_NE(note.find("classic"), std::string::npos) << note;
  EXPECT_EQ(note.find('\n'), std::string::npos);
  // Core first, then compatibility, each once. The extra parentheses keep the comma in the braces
  // from splitting the macro's arguments.
  EXPECT_EQ(maker.asked,
            (std::vector<platform::GlProfile>{platform::GlProfile::Core33, platform::GlProfile::Compatibility}));
  gfx::stopDrawing();
}

TEST(StartDrawingWithFallbackTest, ClassicAskedIsClassicWithoutNote) {
  ContextMaker maker;
  gfx::Renderer started = gfx::Renderer::Shader;
  std::string note, error;
  ASSERT_TRUE(gfx::startDrawingWithFallback(gfx::Renderer::Classic, maker.function(), started, note, error)) << error;
  EXPECT_EQ(started, gfx::Renderer::Classic);
  EXPECT_TRUE(note.empty());
  // The classic renderer must ask for its own profile directly; trying a core context first would
  // show up here as a second entry.
  EXPECT_EQ(maker.asked, std::vector<platform::GlProfile>{platform::GlProfile::Compatibility});
  gfx::stopDrawing();
}

}  // namespace
