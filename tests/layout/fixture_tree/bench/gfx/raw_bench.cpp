// A benchmark that calls GL itself and writes its own pi.
#include <cmath>

void settle() { glFinish(); }

double quarterTurn() { return M_PI / 2; }
