/*
 * Creates a uniquely named file beside its target and removes it on destruction, unless the path
 * is still empty or the owner has set keep.
 */
#include "capture/temp_file.h"

#include <cstdio>

#include "capture/host.h"

namespace capture {

TempFile::~TempFile() {
  if (!path.empty() && !keep) std::remove(path.c_str());
}

bool makeTempFile(const std::string& beside, const std::string& tag, unsigned mode, TempFile& file,
                  std::string& error) {
  std::string why;
  if (makeUniqueFile(beside + "." + tag + "-", mode, file.path, why)) return true;
  error = beside + ": cannot make a temporary file beside it: " + why;
  return false;
}

}  // namespace capture
