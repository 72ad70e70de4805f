/*
 * Fills a table of GL entry points by expanding the header's macro lists, so a name added to a
 * list gets both its field and its loading. The web build takes addresses the linker resolves and
 * cannot fail; elsewhere each name is looked up at run time.
 */
#include "gfx/gl_functions.h"

#if !defined(__EMSCRIPTEN__)
#include "platform/gl_context.h"
#endif

namespace gfx {

bool loadGlFunctions(GlFunctions& functions, std::string& error) {
#if defined(__EMSCRIPTEN__)
#define ZENTROVA_GL_LOAD(type, name) functions.name = &gl##name;
  ZENTROVA_GL_FUNCTIONS(ZENTROVA_GL_LOAD)
#undef ZENTROVA_GL_LOAD
  functions.ClearDepthf = &glClearDepthf;
  (void)error;
  return true;
#else
// Returns at the first null, so entries before it stay filled.
#define ZENTROVA_GL_LOAD(type, name)                                                    \
  functions.name = reinterpret_cast<type>(platform::glProcAddress("gl" #name));         \
  if (!functions.name) {                                                                \
    error = "the GL driver has no gl" #name;                                            \
    return false;                                                                       \
  }
  ZENTROVA_GL_FUNCTIONS(ZENTROVA_GL_LOAD)
  ZENTROVA_GL_MAPPING_FUNCTIONS(ZENTROVA_GL_LOAD)
#undef ZENTROVA_GL_LOAD
  functions.ClearDepthf = reinterpret_cast<PFNGLCLEARDEPTHFPROC>(platform::glProcAddress("glClearDepthf"));
  // A null ClearDepthf does not fail the load.
  return true;
#endif
}

}  // namespace gfx
