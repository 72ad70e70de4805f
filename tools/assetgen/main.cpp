// zentrova-assetgen: writes the show's default music and textures.
#include <cstring>
#include <iostream>
#include <string>

#include "assetgen/font.h"
#include "assetgen/generator.h"

namespace {

const char* const kUsage =
    "Usage: zentrova-assetgen [--force] [--quiet] [--font FILE] OUTPUT_DIR\n"
    "\n"
    "Writes the show's default files into OUTPUT_DIR (the folder the show is\n"
    "started from):\n"
    "  textures/zentrova.jpg, zentrovaa.jpg, zentrovab.jpg, zentrovac.jpg,\n"
    "  zentrovad.jpg, louloudi.jpg, circle.jpg, a1.jpg, a2.jpg, a3.jpg\n"
    "  music/Halvo___Merivane.ogg\n"
    "Every run writes the same bytes. Files that the generator did not write\n"
    "(or that were changed since) are kept; missing ones are written, and ones\n"
    "it wrote are brought up to date. A record of what it wrote is kept in\n"
    "OUTPUT_DIR/.zentrova-assetgen.\n"
    "\n"
    "Options:\n"
    "  --force      write every file, replacing whatever is there\n"
    "  --quiet      report only kept files and errors\n"
    "  --font FILE  draw the lettering with this font instead of DejaVu Sans\n"
    "               Bold (Debian package fonts-dejavu-core)\n"
    "  --help       show this text\n"
    "\n"
    "Exit status: 0 when all files are in place, 1 when a file could not be\n"
    "made or written, 2 for a usage error.\n";

int usageError(const std::string& message) {
  std::cerr << "zentrova-assetgen: " << message << "\n" << "Try 'zentrova-assetgen --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  assetgen::GeneratorOptions options;
  bool haveDir = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--font") {
      if (i + 1 >= argc) return usageError("--font needs a file name");
      options.fontPath = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option '" + arg + "'");
    } else if (haveDir) {
      return usageError("more than one output folder given");
    } else {
      options.outputDir = arg;
      haveDir = true;
    }
  }
  if (!haveDir || options.outputDir.empty()) return usageError("no output folder given");
  // A font the user named must be usable before any file is written, or a
  // run would leave the pictures without lettering missing and the rest new.
  if (!options.fontPath.empty()) {
    assetgen::Font font;
    std::string error;
    if (!assetgen::openFont(options.fontPath, font, error)) {
      std::cerr << "zentrova-assetgen: " << error << "; nothing was written\n";
      return 1;
    }
  }
  return assetgen::runGenerator(options, std::cout, std::cerr);
}
