// zentrova-assetgen: writes the show's default music and textures.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "assetgen/font.h"
#include "assetgen/generator.h"
#include "assetgen/icon.h"
#include "cli/command_line.h"
#include "cli/program.h"

namespace {

// The limits and exit statuses quoted here are also coded elsewhere: the 16 to 512 range in main
// and in writeIcon, the statuses in the return values. Change them together.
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
    "  --force        write every file, replacing whatever is there\n"
    "  --quiet        report only kept files and errors\n"
    "  --font FILE    draw the lettering with this font instead of DejaVu Sans\n"
    "                 Bold (Debian package fonts-dejavu-core); a font that\n"
    "                 cannot be used stops the run before anything is written\n"
    "  --icon SIZE    write the desktop icon instead: the title card scaled to\n"
    "                 SIZE x SIZE pixels (16 to 512) as the PNG file named in\n"
    "                 place of OUTPUT_DIR\n"
    "  -h, --help     show this text\n"
    "  -V, --version  show the version\n"
    "\n"
    "Exit status: 0 when all files are in place, 1 when a file could not be\n"
    "made or written, 2 for a usage error.\n";

int usageError(const std::string& message) { return cli::usageError("zentrova-assetgen", message); }

// --icon: one PNG file, the title card at the given size.
int writeIconFile(const std::string& fontOption, int size, const std::string& path) {
  // A font given with --font is used as it is; the search for the default runs only when none was
  // named.
  const std::string fontPath = fontOption.empty() ? assetgen::findDefaultFont() : fontOption;
  if (fontPath.empty()) {
    std::cerr << "zentrova-assetgen: cannot find the font " << assetgen::kDefaultFontFile << " (Debian package "
              << assetgen::kDefaultFontPackage << "); install it or name a font file with --font\n";
    return 1;
  }
  assetgen::Font font;
  std::string error;
  // The || stops at the first failure, so writeIcon only ever gets an opened font, and error holds
  // the message of the step that failed.
  if (!assetgen::openFont(fontPath, font, error) || !assetgen::writeIcon(font, size, path, error)) {
    std::cerr << "zentrova-assetgen: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  cli::ParsedArgs args;
  int status = 0;
  // A false result means the run ends here, with the exit code already placed in status.
  if (!cli::beginProgram({"zentrova-assetgen", kUsage}, argc, argv,
                         {{"force", cli::Value::None},
                          {"quiet", cli::Value::None},
                          {"font", cli::Value::Required},
                          {"icon", cli::Value::Required}},
                         args, status))
    return status;
  assetgen::GeneratorOptions options;
  options.force = args.has("force");
  options.quiet = args.has("quiet");
  if (const std::string* font = args.value("font")) {
    // An empty fontPath means "look for the default font" further on, so an empty name is refused
    // here instead of silently turning into that search.
    if (font->empty()) return usageError("--font: the file name is empty");
    options.fontPath = *font;
  }
  // Icon mode is settled before the folder checks because its single operand is the PNG file to
  // write, not an output folder.
  if (const std::string* size = args.value("icon")) {
    if (args.operands.empty() || args.operands.front().empty())
      return usageError("--icon needs a size and a file name");
    if (args.operands.size() > 1) return usageError("--icon writes one file; no output folder is taken");
    // The order of these tests matters: std::stoi throws on text without digits and on values too
    // large for int, so it runs only once the text is known to be one to three digits. "1024"
    // fails on length, "600" on range, and "016" passes as 16.
    if (size->empty() || size->size() > 3 || size->find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(*size) < 16 || std::stoi(*size) > 512)
      return usageError("--icon size '" + *size + "' is not a number from 16 to 512");
    return writeIconFile(options.fontPath, std::stoi(*size), args.operands.front());
  }
  if (args.operands.size() > 1) return usageError("more than one output folder given");
  const bool haveDir = args.operands.size() == 1;
  if (haveDir) options.outputDir = args.operands.front();
  // An operand that is present but empty counts as no folder.
  if (!haveDir || options.outputDir.empty()) return usageError("no output folder given");
  // A font the user named must be usable before any file is written, or a
  // run would leave the pictures without lettering missing and the rest new.
  if (!options.fontPath.empty()) {
    // This font is opened only as a test and then dropped; runGenerator receives just the path in
    // options. Without --font the test is skipped, and finding a font is left to the generator.
    assetgen::Font font;
    std::string error;
    if (!assetgen::openFont(options.fontPath, font, error)) {
      std::cerr << "zentrova-assetgen: " << error << "; nothing was written\n";
      return 1;
    }
  }
  // Progress and problems go to separate streams, so redirecting standard output does not hide
  // errors.
  return assetgen::runGenerator(options, std::cout, std::cerr);
}
