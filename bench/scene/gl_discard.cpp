/*
 * Stands in for the driver: the entry points do no drawing and keep their results in the one
 * Counts object that counts() returns. Vertices and glBegin calls have tallies of their own, apart
 * from the general one that call() raises. While hashing is on, the mix() overloads also fold the
 * primitive modes and vertex data into streamHash in the order they arrive, so the same data sent
 * in another order gives another hash.
 */
#include "gl_discard.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

namespace gl_discard {
// The tallies run on for the whole process, so a caller measuring one stretch takes the difference
// of two readings.
Counts& counts() {
  static Counts c;
  return c;
}
}  // namespace gl_discard

namespace {
inline void call() { ++gl_discard::counts().calls; }

// FNV-1a over the bit patterns of everything that shapes a vertex.
inline void mix(uint32_t bits) {
  if (!gl_discard::counts().hashing) return;
  uint64_t& h = gl_discard::counts().streamHash;
  for (int i = 0; i < 4; ++i) {
    // Shifting takes the low byte first whatever the machine's byte order: 0x3F800000 (1.0f) goes
    // in as 00, 00, 80, 3F.
    h ^= (bits >> (8 * i)) & 0xFFu;
    h *= 1099511628211ull;
  }
}
inline void mix(float value) {
  uint32_t bits;
  // Copies the bits without converting the number, so even 0.0f and -0.0f hash differently.
  std::memcpy(&bits, &value, sizeof bits);
  mix(bits);
}
}  // namespace

extern "C" {

// Vertices and primitives.
void GLAPIENTRY glBegin(GLenum mode) {
  ++gl_discard::counts().primitives;
  mix(static_cast<uint32_t>(mode));
}
void GLAPIENTRY glEnd() { call(); }
void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  ++gl_discard::counts().vertices;
  mix(x), mix(y), mix(z);
}
void GLAPIENTRY glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { mix(r), mix(g), mix(b), mix(a); }
void GLAPIENTRY glColor3f(GLfloat, GLfloat, GLfloat) { call(); }
void GLAPIENTRY glTexCoord2f(GLfloat s, GLfloat t) { mix(s), mix(t); }

// State.
void GLAPIENTRY glEnable(GLenum) { call(); }
void GLAPIENTRY glDisable(GLenum) { call(); }
void GLAPIENTRY glBlendFunc(GLenum, GLenum) { call(); }
void GLAPIENTRY glPushAttrib(GLbitfield) { call(); }
void GLAPIENTRY glPopAttrib() { call(); }
void GLAPIENTRY glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) { call(); }
void GLAPIENTRY glClear(GLbitfield) { call(); }
void GLAPIENTRY glFlush() { call(); }
void GLAPIENTRY glBindTexture(GLenum, GLuint) { call(); }

// Matrices. The current matrix reads back as the identity.
void GLAPIENTRY glMatrixMode(GLenum) { call(); }
void GLAPIENTRY glLoadIdentity() { call(); }
void GLAPIENTRY glPushMatrix() { call(); }
void GLAPIENTRY glPopMatrix() { call(); }
void GLAPIENTRY glLoadMatrixf(const GLfloat*) { call(); }
void GLAPIENTRY glTranslatef(GLfloat, GLfloat, GLfloat) { call(); }
void GLAPIENTRY glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) { call(); }
void GLAPIENTRY glScalef(GLfloat, GLfloat, GLfloat) { call(); }
void GLAPIENTRY glGetFloatv(GLenum, GLfloat* values) {
  call();
  // Elements 0, 5, 10 and 15 are the diagonal. All 16 floats are written whatever is asked for, so
  // the caller's array must hold that many.
  for (int i = 0; i < 16; ++i) values[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}
void GLAPIENTRY gluLookAt(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {
  call();
}
void GLAPIENTRY gluPerspective(GLdouble, GLdouble, GLdouble, GLdouble) { call(); }

// Texture creation at start-up.
void GLAPIENTRY glGenTextures(GLsizei n, GLuint* names) {
  // Starts at 1 because GL reserves texture name 0 for the default texture; the static carries on
  // between calls, so names do not repeat.
  static GLuint next = 1;
  for (GLsizei i = 0; i < n; ++i) names[i] = next++;
}
void GLAPIENTRY glTexParameteri(GLenum, GLenum, GLint) { call(); }
void GLAPIENTRY glPixelStorei(GLenum, GLint) { call(); }
void GLAPIENTRY glPushClientAttrib(GLbitfield) { call(); }
void GLAPIENTRY glPopClientAttrib() { call(); }
void GLAPIENTRY glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*) {
  call();
}

}  // extern "C"
