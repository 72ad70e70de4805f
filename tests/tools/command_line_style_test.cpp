// Every program of the project answers its command line the same way: the
// shared parser's --help/-h, --version, --opt=value and --, the same
// "Usage:" and "Try '... --help' for more information." wording, status 2
// for a usage error. One table over all of them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/version.h"
#include "model3ds/chunk_writer.h"
#include "support/program_run.h"

namespace {

using test_support::ProgramRun;

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Program {
  std::string name, exe;
};

const std::vector<Program>& programs() {
  static const std::vector<Program> all = {
      {"zentrova", ZENTROVA_EXE},
      {"zentrova-capture", CAPTURE_EXE},
      {"zentrova-assetgen", ASSETGEN_EXE},
      {"model3ds-info", MODEL3DS_INFO_EXE},
      {"zentrova-framelog", FRAMELOG_EXE},
  };
  return all;
}

// No display and no data folder from the environment: nothing here may need
// either.
ProgramRun run(const Program& program, const std::vector<std::string>& args, const std::string& workingDir = "") {
  return test_support::runProgram(program.exe, args,
                                  {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"ZENTROVA_DATA_DIR", ""},
                                   {"SDL_AUDIODRIVER", "dummy"}},
                                  workingDir);
}

TEST(CommandLineStyle, HelpVersionAndABadOptionAlike) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const ProgramRun help = run(p, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: " + p.name + " ", 0), 0u) << help.out.substr(0, 80);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(run(p, {"-h"}).out, help.out);

    for (const char* version : {"--version", "-V"}) {
      const ProgramRun shown = run(p, {version});
      EXPECT_EQ(shown.status, 0) << version;
      EXPECT_EQ(shown.out, p.name + " " + ZENTROVA_VERSION + "\n") << version;
    }

    const struct {
      std::vector<std::string> args;
      std::string error;
    } usage[] = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"-%"}, "invalid option -- '%'"},
        {{"--help=yes"}, "option '--help' doesn't allow an argument"},
    };
    for (const auto& u : usage) {
      const ProgramRun refused = run(p, u.args);
      EXPECT_EQ(refused.status, 2) << u.error;
      EXPECT_EQ(refused.err, p.name + ": " + u.error + "\nTry '" + p.name + " --help' for more information.\n");
      EXPECT_EQ(refused.out, "");
    }
  }
}

// Each program's own options take --opt=value as --opt value, and after
// "--" an argument is an operand even when it looks like an option.
TEST(CommandLineStyle, ValuesAfterAnEqualsSignAndOperandsAfterTwoDashes) {
  test_support::TempFolder folder;
  const std::string model = (folder.path / "box.3ds").string();
  const auto bytes = model3dsFile([](ChunkWriter& w) { writeMeshObject(w, "Box", {{0, 0, 0}}, {}); },
                                  [](ChunkWriter& w) { writeNode(w, "Box"); });
  std::ofstream(model, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  const struct {
    size_t program;
    std::vector<std::string> args;
    int status;
    std::string says;  // in stdout for status 0, else in stderr
  } cases[] = {
      {0, {"--window-size=800"}, 2, "zentrova: --window-size: expected WIDTHxHEIGHT"},
      {0, {"--", "--help"}, 2, "zentrova: unexpected argument '--help'"},
      {1, {"--frames=out", "--fps=0"}, 2, "zentrova-capture: --fps: expected a whole number from 1 to 1000, got '0'"},
      {1, {"--frames", "out", "--", "--at"}, 2, "zentrova-capture: unexpected argument '--at'"},
      {2, {"--font=/nonexistent/font.ttf", (folder.path / "out").string()}, 1, "/nonexistent/font.ttf: cannot open"},
      {3, {"--node=0", model}, 0, "node 0 mesh \"Box\" frames 0\nkeys position 0 rotation 0 segment none\n"},
      {3, {"--node", "0", model}, 0, "node 0 mesh \"Box\" frames 0\nkeys position 0 rotation 0 segment none\n"},
      {3, {"--", "--node"}, 1, "model3ds-info: --node: cannot open"},
      {4, {"--size=20x20", "x.log"}, 2, "zentrova-framelog: --size: expected WIDTHxHEIGHT"},
      {4, {"--output=chart.png", "--", "-x.log"}, 1, "zentrova-framelog: -x.log: cannot open"},
  };
  for (const auto& c : cases) {
    const Program& p = programs()[c.program];
    SCOPED_TRACE(p.name + " " + c.args.front());
    const ProgramRun r = run(p, c.args, folder.path.string());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(mentions(c.status == 0 ? r.out : r.err, c.says)) << r.out << r.err;
  }
}

}  // namespace
