#pragma once
// Sets an environment variable for the rest of the test process, on POSIX
// systems and on Windows (where the C runtime's call also updates the
// process environment that SDL reads).
#include <cstdlib>

inline void setTestEnv(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}
