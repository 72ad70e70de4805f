// The two renderers on one synthetic frame shaped like the show's: about 260
// begin/end blocks of quads and quad strips, each under its own matrices,
// with blending and texturing switched now and then, at 800 x 600 on a
// headless context. Measures what a frame costs the CPU and the driver apart
// from the scene's own work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/texture.h"
#include "platform/headless_gl.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kBlocks = 260;
constexpr int kStripSegments = 16;

struct RendererContext {
  platform::HeadlessGl gl;
  uint32_t texture = 0;
  std::string error;
  bool tried = false;
};

RendererContext& contextFor(gfx::Renderer renderer) {
  static RendererContext classic, shader;
  RendererContext& c = renderer == gfx::Renderer::Shader ? shader : classic;
  if (!c.tried) {
    c.tried = true;
    const platform::GlProfile profile =
        renderer == gfx::Renderer::Shader ? platform::GlProfile::Core33 : platform::GlProfile::Compatibility;
    if (!platform::createHeadlessGl(c.gl, kWidth, kHeight, c.error, profile)) return c;
    if (!gfx::startDrawing(renderer, c.error)) return c;
    c.texture = makeEmptyTexture(64, 64);
    gfx::stopDrawing();
  }
  return c;
}

void drawFrame(uint32_t texture, int frame) {
  gfx::viewport(0, 0, kWidth, kHeight);
  gfx::clearColour(0.0f, 0.0f, 0.1f, 1.0f);
  gfx::clear(gfx::kClearColour | gfx::kClearDepth);
  gfx::matrixMode(gfx::MatrixStack::Projection);
  gfx::loadIdentity();
  gfx::perspective(75.0, 1.0, 0.01, 50.0);
  gfx::matrixMode(gfx::MatrixStack::ModelView);
  gfx::loadIdentity();
  gfx::lookAt(0.0, 1.0, 6.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  const float t = 0.01f * static_cast<float>(frame);
  for (int b = 0; b < kBlocks; ++b) {
    if (b % 20 == 0) {
      // A layer: its own blend and texture settings, saved and restored.
      if (b > 0) gfx::popState();
      gfx::pushState();
      if (b % 40 == 0) {
        gfx::enable(gfx::Capability::Blend);
        gfx::blendFunc(gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::One);
      }
      if (b % 60 == 0) {
        gfx::enable(gfx::Capability::Texture2D);
        gfx::bindTexture(texture);
      }
    }
    const float fb = static_cast<float>(b);
    gfx::pushMatrix();
    gfx::rotate(fb * 7.0f + t * 30.0f, 0.0f, 1.0f, 0.0f);
    gfx::translate(2.0f + 0.01f * fb, std::sin(fb + t) * 1.5f, 0.0f);
    gfx::rotate(fb * 3.0f, 0.3f, 0.4f, 0.5f);
    gfx::scale(0.2f, 0.2f, 0.2f);
    if (b % 2 == 0) {
      gfx::begin(gfx::Primitive::QuadStrip);
      for (int s = 0; s <= kStripSegments; ++s) {
        const float x = -1.0f + 2.0f * static_cast<float>(s) / kStripSegments;
        gfx::colour(0.5f + 0.5f * std::sin(x + fb), 0.5f, 0.8f, 0.6f);
        gfx::texCoord(x, 0.0f);
        gfx::vertex(x, -0.2f, std::sin(x * 3.0f) * 0.2f);
        gfx::texCoord(x, 1.0f);
        gfx::vertex(x, 0.2f, std::sin(x * 3.0f) * 0.2f);
      }
      gfx::end();
    } else {
      gfx::begin(gfx::Primitive::Quads);
      for (int q = 0; q < 8; ++q) {
        const float y = -1.0f + 0.25f * static_cast<float>(q);
        gfx::colour(0.9f, 0.3f + 0.05f * static_cast<float>(q), 0.2f, 0.8f);
        gfx::texCoord(0.0f, 0.0f);
        gfx::vertex(-0.1f, y);
        gfx::texCoord(1.0f, 0.0f);
        gfx::vertex(0.1f, y);
        gfx::texCoord(1.0f, 1.0f);
        gfx::vertex(0.1f, y + 0.2f);
        gfx::texCoord(0.0f, 1.0f);
        gfx::vertex(-0.1f, y + 0.2f);
      }
      gfx::end();
    }
    gfx::popMatrix();
  }
  gfx::popState();
  gfx::finish();
}

// The renderer of the benchmark's argument, drawing on its own context; null
// (the benchmark skipped with the reason) when it cannot start.
RendererContext* startRenderer(benchmark::State& state) {
  const auto renderer = static_cast<gfx::Renderer>(state.range(0));
  RendererContext& c = contextFor(renderer);
  if (!c.error.empty()) {
    state.SkipWithError(c.error.c_str());
    return nullptr;
  }
  platform::makeGlCurrent(c.gl.window, c.gl.context);
  std::string error;
  if (!gfx::startDrawing(renderer, error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  return &c;
}

void BM_SyntheticFrame(benchmark::State& state) {
  RendererContext* const c = startRenderer(state);
  if (!c) return;
  int frame = 0;
  for (auto _ : state) drawFrame(c->texture, frame++);
  gfx::stopDrawing();
  state.SetLabel(gfx::rendererName(static_cast<gfx::Renderer>(state.range(0))));
}
BENCHMARK(BM_SyntheticFrame)
    ->Arg(static_cast<int>(gfx::Renderer::Classic))
    ->Arg(static_cast<int>(gfx::Renderer::Shader))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Many batches of the same size: 100 small translucent squares, the blend
// function changing between them, so each is a batch of its own (the show's
// layers are like that). Where the renderer made the GL wait for queued
// draws before reusing a buffer, this is where it shows.
void BM_EqualBatches(benchmark::State& state) {
  RendererContext* const c = startRenderer(state);
  if (!c) return;
  for (auto _ : state) {
    gfx::viewport(0, 0, kWidth, kHeight);
    gfx::clear(gfx::kClearColour);
    gfx::matrixMode(gfx::MatrixStack::Projection);
    gfx::loadIdentity();
    gfx::matrixMode(gfx::MatrixStack::ModelView);
    gfx::loadIdentity();
    gfx::enable(gfx::Capability::Blend);
    for (int i = 0; i < 100; ++i) {
      gfx::blendFunc(i % 2 ? gfx::BlendFactor::SrcAlpha : gfx::BlendFactor::One, gfx::BlendFactor::OneMinusSrcAlpha);
      gfx::colour(0.01f * static_cast<float>(i), 0.5f, 0.2f, 0.1f);
      const float x = -0.9f + 0.018f * static_cast<float>(i);
      gfx::begin(gfx::Primitive::Quads);
      gfx::vertex(x, -0.1f);
      gfx::vertex(x + 0.1f, -0.1f);
      gfx::vertex(x + 0.1f, 0.1f);
      gfx::vertex(x, 0.1f);
      gfx::end();
    }
    gfx::disable(gfx::Capability::Blend);
    gfx::finish();
  }
  gfx::stopDrawing();
  state.SetLabel(gfx::rendererName(static_cast<gfx::Renderer>(state.range(0))));
}
BENCHMARK(BM_EqualBatches)
    ->Arg(static_cast<int>(gfx::Renderer::Classic))
    ->Arg(static_cast<int>(gfx::Renderer::Shader))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
