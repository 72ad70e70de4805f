// zentrova-assetgen: writes the show's default music and textures.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "assetgen/font.h"
#include "assetgen/generator.h"
#include "cli/command_line.h"
#include "cli/version.h"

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
    "  --force        write every file, replacing whatever is there\n"
    "  --quiet        report only kept files and errors\n"
    "  --font FILE    draw the lettering with this font instead of DejaVu Sans\n"
    "                 Bold (Debian package fonts-dejavu-core); a font that\n"
    "                 cannot be used stops the run before anything is written\n"
    "  -h, --help     show this text\n"
    "  -V, --version  show the version\n"
    "\n"
    "Exit status: 0 when all files are in place, 1 when a file could not be\n"
    "made or written, 2 for a usage error.\n";

int usageError(const std::string& message) {
  std::cerr << cli::usageErrorText("zentrova-assetgen", message);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<cli::OptionSpec> specs = {{"help", cli::Value::None, 'h'},
                                              {"version", cli::Value::None, 'V'},
                                              {"force", cli::Value::None},
                                              {"quiet", cli::Value::None},
                                              {"font", cli::Value::Required}};
  cli::ParsedArgs args;
  std::string parseError;
  if (!cli::parseCommandLine(argc, argv, specs, args, parseError)) return usageError(parseError);
  if (args.has("help")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.has("version")) {
    std::cout << cli::versionText("zentrova-assetgen", ZENTROVA_VERSION);
    return 0;
  }
  assetgen::GeneratorOptions options;
  options.force = args.has("force");
  options.quiet = args.has("quiet");
  if (const std::string* font = args.value("font")) {
    if (font->empty()) return usageError("--font: the file name is empty");
    options.fontPath = *font;
  }
  if (args.operands.size() > 1) return usageError("more than one output folder given");
  const bool haveDir = args.operands.size() == 1;
  if (haveDir) options.outputDir = args.operands.front();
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
