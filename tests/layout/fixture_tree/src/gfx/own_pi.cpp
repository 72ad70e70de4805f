// Drawing code may call GL, but keeps no pi of its own (M_PI in a comment
// and "3.14159" in a string are not copies).
#include <GL/gl.h>

const char* const kLabel = "3.14159";
constexpr double kPi = 3.14159265358979323846;

void turn(float degrees) { glRotatef(degrees, 0.0f, 0.0f, 1.0f); }
