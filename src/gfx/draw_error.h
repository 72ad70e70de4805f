#pragma once
// The drawing layer's sticky error: the first GL fault seen since it was
// last taken, kept (with a name) until taken. GL's own error flags are read
// only at a few points, never per draw call: at endFrame (the end of a frame;
// the letterbox also calls it at the start), in the frame read-back, and
// wherever checkDrawErrors is called. So a fault is seen at most a frame
// late, for a glGetError or two a frame.
#include <string>

namespace gfx {

struct DrawError {
  // GL's error code (GL_INVALID_ENUM …); 0 for a fault GL does not flag
  // (a failed make-current).
  unsigned glError = 0;
  // One line, e.g. "GL_INVALID_OPERATION after endFrame"; empty: no error.
  std::string text;
};

// The error kept since the last take (empty text when none). Cheap: reads no GL.
const DrawError& drawError();

// Returns the kept error and clears it.
DrawError takeDrawError();

// Reads GL's error flags (which clears them); unless an error is kept
// already, the first becomes the kept one, named "<GL name> after <where>".
// Needs a current context; call it after work whose faults should be named
// by `where`, not per draw call.
void checkDrawErrors(const char* where);

// Keeps `text` as the error, unless one is kept already.
void noteDrawError(const std::string& text);

}  // namespace gfx
