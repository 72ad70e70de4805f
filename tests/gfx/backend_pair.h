#pragma once
// The two renderers side by side for tests: a compatibility context for the
// classic renderer, a 3.3 core context and an OpenGL ES 3 context for the
// shader renderer, each 64 x 64 without a display, made once per process.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/draw.h"

constexpr int kPictureSide = 64;

// Makes the renderer's context current (for the shader renderer the ES one
// when `es`) and starts drawing with it (stopping what drew before), with
// GL's error flags and the drawing layer's error cleared. False
// with `error` set when a context or the renderer cannot be made.
bool useRenderer(gfx::Renderer renderer, std::string& error, bool es = false);

// The colour buffer after gfx::finish(), RGBA, bottom row first.
std::vector<uint8_t> readPicture();

// The first GL error since the last call, whether the drawing layer has
// read it (gfx/draw_error.h) or GL still flags it; clears both.
unsigned glErrorNow();

// The shader renderer's contexts are debug contexts: the number of error and
// undefined-behaviour messages its driver reported since the last call, and
// the last one's text.
int debugErrorsSinceLastCall(std::string& lastMessage);
