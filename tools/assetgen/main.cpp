// zentrova-assetgen: writes the show's default music and textures.
#include <cstring>
#include <iostream>
#include <string>

#include "assetgen/font.h"
#include "assetgen/generator.h"
#include "assetgen/icon.h"

namespace {

const char* const kUsage =
    "Usage: zentrova-assetgen [--force] [--quiet] [--font FILE] OUTPUT_DIR\n"
    "       zentrova-assetgen [--font FILE] --icon SIZE FILE.png\n"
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
    "  --icon SIZE FILE.png\n"
    "               write the desktop icon instead: the title card scaled to\n"
    "               SIZE x SIZE pixels (16 to 512) as a PNG file\n"
    "  --help       show this text\n"
    "\n"
    "Exit status: 0 when all files are in place, 1 when a file could not be\n"
    "made or written, 2 for a usage error.\n";

int usageError(const std::string& message) {
  std::cerr << "zentrova-assetgen: " << message << "\n" << "Try 'zentrova-assetgen --help'.\n";
  return 2;
}

// --icon: one PNG file, the title card at the given size.
int writeIconFile(const std::string& fontOption, int size, const std::string& path) {
  const std::string fontPath = fontOption.empty() ? assetgen::findDefaultFont() : fontOption;
  if (fontPath.empty()) {
    std::cerr << "zentrova-assetgen: cannot find the font " << assetgen::kDefaultFontFile << " (Debian package "
              << assetgen::kDefaultFontPackage << "); install it or name a font file with --font\n";
    return 1;
  }
  assetgen::Font font;
  std::string error;
  if (!assetgen::openFont(fontPath, font, error) || !assetgen::writeIcon(font, size, path, error)) {
    std::cerr << "zentrova-assetgen: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  assetgen::GeneratorOptions options;
  bool haveDir = false;
  std::string iconPath;
  int iconSize = 0;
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
    } else if (arg == "--icon") {
      if (i + 2 >= argc) return usageError("--icon needs a size and a file name");
      const std::string size = argv[++i];
      iconPath = argv[++i];
      if (size.empty() || size.size() > 3 || size.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(size) < 16 || std::stoi(size) > 512)
        return usageError("--icon size '" + size + "' is not a number from 16 to 512");
      iconSize = std::stoi(size);
      if (iconPath.empty()) return usageError("--icon needs a file name");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option '" + arg + "'");
    } else if (haveDir) {
      return usageError("more than one output folder given");
    } else {
      options.outputDir = arg;
      haveDir = true;
    }
  }
  if (iconSize > 0) {
    if (haveDir) return usageError("--icon writes one file; no output folder is taken");
    return writeIconFile(options.fontPath, iconSize, iconPath);
  }
  if (!haveDir || options.outputDir.empty()) return usageError("no output folder given");
  return assetgen::runGenerator(options, std::cout, std::cerr);
}
