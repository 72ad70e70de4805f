/*
 * Turns the command line into PlayerOptions in two stages: cli::parseCommandLine splits the
 * arguments by the table in playerSpecs, then parsePlayerOptions checks each value and stores it.
 * The first bad argument ends the parse with a message in `error`. playerUsage is separate text,
 * so a new option or a changed limit has to be entered there by hand as well.
 */
#include "app/player_options.h"

#include <vector>

#include "cli/command_line.h"
#include "gfx/draw.h"

namespace app {

namespace {

// Each name here needs its own branch in parsePlayerOptions. The chain of branches has no final
// else, so a name added only to this table would be accepted and then silently do nothing.
const std::vector<cli::OptionSpec>& playerSpecs() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<cli::OptionSpec> specs = {
      {"help", cli::Value::None, 'h'},         {"version", cli::Value::None, 'V'},
      {"fullscreen", cli::Value::Optional, 'f'}, {"windowed", cli::Value::None, 'w'},
      {"window-size", cli::Value::Required},  {"no-sound", cli::Value::None},
      {"data-dir", cli::Value::Required},     {"start", cli::Value::Required},
      {"loop", cli::Value::None},             {"frame-log", cli::Value::Optional},
      {"overlay", cli::Value::None},          {"report", cli::Value::None},
      {"msaa", cli::Value::Required},         {"no-vsync", cli::Value::None},
      {"renderer", cli::Value::Required},
  };
  return specs;
}

}  // namespace

bool parsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error) {
  // Earlier contents are dropped even if the parse then fails. After a false return the options
  // before the bad one may already be stored, so the caller should use only `error`.
  options = PlayerOptions{};
  cli::ParsedArgs args;
  if (!cli::parseCommandLine(argc, argv, playerSpecs(), args, error)) return false;
  // Checked before any option is looked at, so a stray word is refused even beside --help. Only
  // the first one is named in the message.
  if (!args.operands.empty()) {
    const std::string& operand = args.operands.front();
    error = "unexpected argument '" + operand + "'";
    // An optional value is only taken as --fullscreen=VALUE.
    if (operand == "desktop" || operand == "mode") error += " (did you mean --fullscreen=" + operand + "?)";
    return false;
  }
  // Options are applied in turn and a repeated one overwrites the earlier value: --start=5
  // --start=9 begins at second 9.
  for (const cli::ParsedOption& option : args.options) {
    const std::string& name = option.name;
    const std::string& value = option.value;
    if (name == "help") {
      options.help = true;
    } else if (name == "version") {
      options.version = true;
    } else if (name == "fullscreen") {
      // The last of --fullscreen and --windowed wins.
      if (value == "desktop") {
        options.screen = PlayerOptions::Screen::DesktopFullscreen;
      } else if (!option.hasValue || value == "mode") {
        options.screen = PlayerOptions::Screen::Fullscreen;
      } else {
        // An empty value, as in --fullscreen=, also ends here: it has a value, but neither of the
        // two known ones. Only the bare option stands for the display mode.
        error = "--fullscreen: expected --fullscreen, --fullscreen=mode or --fullscreen=desktop, got '" +
                value + "'";
        return false;
      }
    } else if (name == "windowed") {
      options.screen = PlayerOptions::Screen::Windowed;
    } else if (name == "window-size") {
      if (!cli::parseSize(value, kMinWindowWidth, kMinWindowHeight, kMaxWindowSide, options.windowWidth,
                          options.windowHeight)) {
        // The limits are written out as digits in this message while the check uses the constants,
        // so a change to one needs a change to the other.
        error = "--window-size: expected WIDTHxHEIGHT of at least 320x240 (sides up to 16384), got '" +
                value + "'";
        return false;
      }
    } else if (name == "no-sound") {
      options.noSound = true;
    } else if (name == "data-dir") {
      // The comma expression stores the message first and then returns false.
      if (value.empty()) return error = "--data-dir: the folder name is empty", false;
      options.dataDir = value;
    } else if (name == "start") {
      double seconds = 0.0;
      // The second test shuts out the upper limit itself, which the range given to parseDecimal
      // does not rule out by name: 73.9 is accepted and 74 is refused, as the message says.
      if (!cli::parseDecimal(value, 0.0, kLatestStart, seconds) || seconds >= kLatestStart) {
        error = "--start: expected demo seconds from 0 to below 74, got '" + value + "'";
        return false;
      }
      options.start = seconds;
    } else if (name == "loop") {
      options.loop = true;
    } else if (name == "frame-log") {
      // A bare --frame-log passes, because hasValue is false; only an equals sign with nothing
      // after it is refused.
      if (option.hasValue && value.empty()) return error = "--frame-log=: the file name is empty", false;
      options.frameLog = true;
      // Assigned with or without a value, so a later bare --frame-log also replaces the file name
      // given by an earlier one.
      options.frameLogFile = value;
    } else if (name == "overlay") {
      options.overlay = true;
    } else if (name == "report") {
      options.report = true;
    } else if (name == "msaa") {
      // Compares the whole text, so forms such as 04 or 4x are refused along with other numbers.
      if (value != "2" && value != "4" && value != "8") {
        error = "--msaa: expected 2, 4 or 8 samples a pixel, got '" + value + "'";
        return false;
      }
      // The check above leaves exactly one digit, so subtracting '0' gives the number: '8' - '0'
      // is 8. A choice of two digits, such as 16, would need a real conversion here.
      options.multisamples = value[0] - '0';
    } else if (name == "no-vsync") {
      options.noVsync = true;
    } else if (name == "renderer") {
      gfx::Renderer renderer;
      // Parsed only to check the name; the option keeps the text itself, and the parsed renderer
      // is not used further.
      if (!gfx::parseRenderer(value, renderer)) {
        error = "--renderer: expected 'shader' or 'classic', got '" + value + "'";
        return false;
      }
      options.renderer = value;
    }
  }
  return true;
}

std::string playerUsage() {
  // The literals join into two long pieces around the default renderer's name, which is looked up
  // at run time. The std::string made from that name is what lets + join the pieces, as two plain
  // literals cannot be added.
  return "Usage: zentrova [OPTION]...\n"
         "Plays the show: an OpenGL picture sequence in step with its music. Escape\n"
         "ends it early with a fade-out; closing the window ends it at once.\n"
         "\n"
         "Without options the player asks whether to run fullscreen and uses the\n"
         "window size, sound, frame log and overlay it was built with.\n"
         "\n"
         "  -f, --fullscreen[=mode]\n"
         "                         run fullscreen without asking: the display switches\n"
         "                         to the window's size (800x600) at 32 bits\n"
         "      --fullscreen=desktop\n"
         "                         run without asking in a borderless window over the\n"
         "                         whole screen at its own resolution (no mode change)\n"
         "  -w, --windowed         run in a window without asking\n"
         "      --window-size=WxH  the window's size in pixels, at least 320x240\n"
         "                         (the build's choice otherwise: 512x384, 800x600\n"
         "                         or 1024x768); fullscreen asks the display for it\n"
         "      --msaa=N           smooth edges with N samples a pixel (2, 4 or 8);\n"
         "                         stderr says when the driver gives fewer\n"
         "      --no-vsync         do not wait for the display's refresh (to measure)\n"
         "      --no-sound         no music: the clock runs on the computer's counter\n"
         "      --data-dir=DIR     read music/ and textures/ from DIR\n"
         "      --start=T          begin at demo second T (0 to below 74): the frame a\n"
         "                         full run draws there, then the music from there\n"
         "      --loop             after the fade-out start again from the beginning;\n"
         "                         Escape or closing the window ends the program\n"
         "      --frame-log[=FILE] record the frame times and write them at the end\n"
         "                         (default FILE: quorvane-5200.log in the working\n"
         "                         directory)\n"
         "      --overlay          brighten every frame slightly\n"
         "      --renderer=NAME    how the pictures are drawn: 'shader' (GL 3.3 core or\n"
         "                         GLES 3 shaders, batched) or 'classic' (fixed-function\n"
         "                         OpenGL 1.x, the reference the show was first drawn\n"
         "                         with); the default is " + std::string(gfx::rendererName(gfx::defaultRenderer())) + "\n"
         "      --report           write frame counts, demo times, how closely the\n"
         "                         pictures follow the music, the screen, vsync and\n"
         "                         multisampling to stderr (as does the environment\n"
         "                         variable ZENTROVA_REPORT_RUN=1)\n"
         "  -h, --help             show this text and exit\n"
         "  -V, --version          show the version and exit\n"
         "\n"
         "The show's files (music/ and textures/) are looked for in this order: the\n"
         "--data-dir folder; the folder in ZENTROVA_DATA_DIR; the working directory\n"
         "when it holds both; ../share/zentrova beside the program.\n"
         "\n"
         "The picture keeps the show's 4:3 shape in any window or screen, centred\n"
         "with black bars, drawn at the full resolution. The window can be resized\n"
         "and maximised; Alt+Return switches between the window and desktop\n"
         "fullscreen while the show plays.\n"
         "\n"
         "Keys while the show plays:\n"
         "  Space                  pause and resume (the music too)\n"
         "  Left, Right            5 s back, forward (with Shift: 1 s)\n"
         "  Page Up, Page Down     15 s back, forward\n"
         "  Home                   back to the start\n"
         "  T                      keep the time and its bar shown (again: shown\n"
         "                         only for 2 s after a pause, resume or seek)\n"
         "  Escape                 fade out and end\n"
         "  Alt+Return             window or desktop fullscreen\n"
         "\n"
         "Sound: without a sound device, use --no-sound or SDL_AUDIODRIVER=dummy.\n"
         "\n"
         "Exit status: 0 when the show ends or is ended; 1 when it cannot start\n"
         "(no display, no sound device, missing or bad files); 2 for a usage error.\n";
}

}  // namespace app
