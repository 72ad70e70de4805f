#pragma once
// A test fixture that gives each test suite a current headless GL context
// (SDL offscreen driver on Mesa). A context that cannot be made fails the
// test: GL tests never skip silently.
#include <gtest/gtest.h>

#include "platform/headless_gl.h"

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  static platform::HeadlessGl gl_;
  static std::string error_;
};

// A GL test that starts with GL's error flags and the drawing layer's error
// (gfx/draw_error.h) cleared, and fails if a test leaves either set.
class GlErrorCheckedTest : public GlTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};
