// A driver owns its show: allowed.
#include "show/show.h"
struct HeadlessRun {
  show::Show show;
};
void run() {
  show::Show local;
  auto other = std::make_unique<show::Show>();
}
DesktopPlayer player;
