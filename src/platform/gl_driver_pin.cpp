#include "platform/gl_driver_pin.h"

#ifndef _WIN32
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>
#endif

namespace platform {

#ifndef _WIN32
namespace {

bool isGlDriverModule(const char* name) {
  // The DRI module and the vendor libraries; and D-Bus, which SDL loads with
  // its first window and unloads again the same way.
  static const char* const kParts[] = {"_dri.so", "libgallium", "libGLX_mesa", "libEGL_mesa", "libGL.so",
                                       "libdbus"};
  for (const char* part : kParts)
    if (std::strstr(name, part)) return true;
  return false;
}

}  // namespace
#endif

void keepGlDriverLoaded() {
#ifndef _WIN32
  std::vector<std::string> modules;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        if (info->dlpi_name && isGlDriverModule(info->dlpi_name))
          static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
        return 0;
      },
      &modules);
  // RTLD_NOLOAD: only modules already there; RTLD_NODELETE: never unmapped.
  // The handles are kept on purpose: they are what holds the modules.
  for (const std::string& name : modules) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace platform
