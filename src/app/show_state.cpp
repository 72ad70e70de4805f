#include "app/show_state.h"

namespace app {

bool active = true;
bool keys[256] = {};
bool ending = false;
bool endRequested = false;
double fadeStart = -1.0;
const double fadeRate = 0.35f;  // a single-precision constant used in double arithmetic
FrameInfo frameInfo;
Engine engine;
RenderTarget renderTarget;
DemoClock demoClock;
Scene* scene = nullptr;

long long framesDrawn = 0;

}  // namespace app
