#pragma once
#include "geometry/vector.h"

// The record handed to the scene every frame: the window's corners in screen
// pixels (z 0). They describe 800 x 600 whatever window size the build
// settings choose; the window's first placement takes their size (the
// viewport follows the drawable: app/picture_view.h).
struct FrameInfo {
  Vector windowTopLeft;
  Vector windowBottomRight;
};
