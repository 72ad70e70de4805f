#pragma once
// The show's default textures, written by the asset generator into
// <build>/bin/textures. Scene::init reads them relative to the working
// directory, as the player does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

inline std::string assetDirectory() { return std::string(ZENTROVA_BINARY_DIR) + "/bin"; }

// Makes the asset folder the working directory; fails the test when the
// generator's textures are missing.
inline void enterAssetDirectory() {
  const std::string dir = assetDirectory();
  struct stat info {};
  ASSERT_EQ(stat((dir + "/textures/zentrova.jpg").c_str(), &info), 0)
      << "no generated textures in " << dir << "/textures (build the asset generator first)";
  ASSERT_EQ(chdir(dir.c_str()), 0) << dir << ": " << std::strerror(errno);
}
