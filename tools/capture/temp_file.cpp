#include "capture/temp_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace capture {

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

TempFile::~TempFile() {
  if (!path.empty() && !keep) std::remove(path.c_str());
}

bool makeTempFile(const std::string& beside, const std::string& tag, mode_t mode, TempFile& file,
                  std::string& error) {
  std::string name = beside + "." + tag + "-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = mkstemp(buffer.data());
  if (fd < 0) {
    error = beside + ": cannot make a temporary file beside it: " + std::strerror(errno);
    return false;
  }
  file.path = buffer.data();
  const bool moded = fchmod(fd, mode) == 0;
  const int why = errno;
  close(fd);
  if (!moded) {
    error = file.path + ": cannot set its permissions: " + std::strerror(why);
    return false;
  }
  return true;
}

}  // namespace capture
