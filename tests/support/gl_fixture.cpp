#include "support/gl_fixture.h"

platform::HeadlessGl GlTest::gl_;
std::string GlTest::error_;

void GlTest::SetUpTestSuite() {
  if (!gl_.context && !platform::createHeadlessGl(gl_, 800, 600, error_)) {
    gl_ = platform::HeadlessGl{};
  }
}

void GlTest::TearDownTestSuite() { platform::destroyHeadlessGl(gl_); }

void GlTest::SetUp() { ASSERT_NE(gl_.context, nullptr) << "no headless GL context: " << error_; }
