#pragma once
// The GL values of the vocabulary's blend factors and depth functions, which
// both backends pass to GL as they are.
#include "gfx/draw.h"
#include "gfx/gl_api.h"

namespace gfx {

inline GLenum glFactor(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: break;
  }
  return GL_ONE_MINUS_SRC_ALPHA;
}

inline GLenum glDepth(DepthFunc func) {
  switch (func) {
    case DepthFunc::Less: return GL_LESS;
    case DepthFunc::Always: return GL_ALWAYS;
    case DepthFunc::LessEqual: break;
  }
  return GL_LEQUAL;
}

}  // namespace gfx
