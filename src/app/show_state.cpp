#include "app/show_state.h"

#include "scene/scene.h"

namespace app {

namespace {
// On the heap: the Engine's texture table and model slots are large.
std::unique_ptr<ShowState> current = std::make_unique<ShowState>();
}  // namespace

ShowState::ShowState() = default;
ShowState::~ShowState() = default;

ShowState& show() { return *current; }

void newShowState() {
  current.reset();  // the old record goes first: never two large ones at once
  current = std::make_unique<ShowState>();
}

}  // namespace app
