#pragma once
// 4 x 4 matrices as fixed-function OpenGL and GLU compute them, so that the
// shader backend sees the same numbers the classic path does: GL's own
// matrix calls work in single precision (angles in degrees, turned into
// radians in double and rounded to float), GLU's perspective in double and
// its look-at in single precision. Column-major like GL: m[column * 4 + row].
// Internal to src/gfx.
#include <array>

namespace gfx {

using Matrix4 = std::array<float, 16>;

Matrix4 identityMatrix();

// a × b, each element summed in float in GL's order.
Matrix4 multiplied(const Matrix4& a, const Matrix4& b);

// m = m × (the operation's matrix), as glTranslatef, glRotatef, glScalef,
// glMultMatrixf, gluPerspective and gluLookAt do to the current matrix.
void translateMatrix(Matrix4& m, float x, float y, float z);
// No change for angle 0 or an axis shorter than 1e-4.
void rotateMatrix(Matrix4& m, float angleDegrees, float x, float y, float z);
void scaleMatrix(Matrix4& m, float x, float y, float z);
// No change when far == near, the angle's sine is 0 or aspect is 0.
void perspectiveMatrix(Matrix4& m, double fovyDegrees, double aspect, double zNear, double zFar);
void lookAtMatrix(Matrix4& m, double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                  double centreZ, double upX, double upY, double upZ);

// m × (x, y, z, w) into out[4], each row summed in float in order.
void transformPoint(const Matrix4& m, float x, float y, float z, float w, float out[4]);

}  // namespace gfx
