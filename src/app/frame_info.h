#pragma once
#include "geometry/vector.h"

// The record handed to the scene every frame: the window's corners in screen
// pixels (z 0). They describe 800 x 600 whatever window size the build
// settings choose; the window placement and the viewport take their size.
struct FrameInfo {
  Vector windowTopLeft;
  Vector windowBottomRight;
};
