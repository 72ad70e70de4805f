// The stand-in driver: defines GL's entry points, so it names them.
#include <GL/gl.h>

extern "C" void GLAPIENTRY glFlush() {}
