// model3ds-info as a user runs it: options, the text form and exit status.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "chunk_writer.h"

namespace {

// Runs the built command-line program through a shell and checks its exit status and what it
// writes to stdout and stderr. Each test goes through run(), which returns those three results
// together, and then compares the text, searches it or counts lines by prefix. Input comes from
// fixture files or from models built in memory and written to temporary files that have to outlive
// the runs reading them. The statuses expected are 0 for success, 1 when a file or a requested
// item cannot be handled, and 2 for a wrong command line.
const std::string kTool = std::string(ZENTROVA_BINARY_DIR) + "/bin/model3ds-info";
const std::string kFixtures = std::string(ZENTROVA_FIXTURES_DIR) + "/3ds/";  // committed with the project

// status is the exit code, or -1 when the command did not exit normally. The tests expect only 0,
// 1 or 2, so -1 fails each comparison.
struct ToolRun {
  int status;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as an empty file. The text is not
// changed on POSIX systems, so this also serves to compare binary files.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// args goes into the shell command unquoted: blanks separate arguments, which lets one string
// carry options and several files, but a path or name holding blanks or shell characters would be
// split or interpreted.
ToolRun run(const std::string& args) {
  // Per process: ctest runs the cases of this file in parallel.
  const std::string errFile = ::testing::TempDir() + "model3ds_info_stderr_" + std::to_string(getpid()) + ".txt";
  // popen hands back stdout only, so stderr is sent to a file of its own and the two can be
  // checked apart.
  const std::string command = kTool + " " + args + " 2>" + errFile;
  std::FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  // Appending by the count read keeps zero bytes. The loop runs to end of file because closing the
  // pipe early could stop the tool in the middle of its output.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // pclose waits for the command to end, so the stderr file is complete before it is read below.
  const int status = pclose(pipe);
  const std::string err = slurp(errFile);
  std::remove(errFile.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
}

size_t countLines(const std::string& text, const std::string& prefix) {
  size_t n = 0;
  std::istringstream in(text);
  // rfind with position 0 can match only at the start of the line, so indentation in the prefix
  // counts. It is a plain prefix test: "  faces 12" would also count a line with "  faces 120".
  for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
  return n;
}

TEST(Model3dsInfo, HelpAndUsageErrors) {
  const ToolRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: model3ds-info"), std::string::npos);
  EXPECT_NE(help.out.find("vertices read R final V"), std::string::npos);
  // In order: no file, an unknown option, an option without its value, two views asked for at
  // once, and a node that is not a number. A number that is merely too large is status 1 instead,
  // as OutOfRangeErrorsSayHowManyThereAre shows.
  for (const char* args : {"", "--bogus x.3ds", "--node", "--node 0 --normals 0 x.3ds", "--node one x.3ds"}) {
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("model3ds-info: "), std::string::npos) << args;
    EXPECT_TRUE(r.out.empty()) << args;
  }
}

TEST(Model3dsInfo, AFileThatDoesNotLoadIsNamedWithTheReason) {
  const ToolRun missing = run("/nonexistent/model.3ds");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "model3ds-info: /nonexistent/model.3ds: cannot open: No such file or directory\n");
  const ToolRun empty = run(kFixtures + "assimp_invalid_empty.3ds");
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("assimp_invalid_empty.3ds: the file is empty"), std::string::npos) << empty.err;
  EXPECT_TRUE(empty.out.empty());
}

TEST(Model3dsInfo, SummaryListsMeshesMaterialsAndNodes) {
  const ToolRun r = run(kFixtures + "assimp_test1.3ds");
  ASSERT_EQ(r.status, 0) << r.err;
  // The newlines inside the pattern pin whole lines and their order. It stops after "final " and
  // so leaves that vertex count open.
  EXPECT_NE(r.out.find("\nmeshes 9\nmesh 0 \"Box01\"\n  vertices read 32 final "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nmaterials 3\nmaterial 0 \"2 - Default\"\n"), std::string::npos);
  EXPECT_NE(r.out.find("  map texture \"CWALL02.JPG\" strength 1 scale 1 1 offset 0 0 rotation 0\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("\nlights 0\ncameras 0\nnodes 9\nnode 0 mesh \"Box01\"\n  pivot "), std::string::npos);
  EXPECT_EQ(countLines(r.out, "  faces 12"), 9u);
  EXPECT_EQ(countLines(r.out, "  bounds "), 9u);
  EXPECT_NE(r.out.find("\nwarnings 0\n"), std::string::npos);
}

TEST(Model3dsInfo, NormalsOfOneMeshAndTablesOfOneNode) {
  const std::string file = kFixtures + "assimp_RotatingCube.3ds";
  const ToolRun normals = run("--normals 0 " + file);
  ASSERT_EQ(normals.status, 0) << normals.err;
  std::smatch m;
  // The raw string needs the delimiter re because the pattern itself contains )", which would end
  // a plain one. m points into normals.out, so that string must stay alive and unchanged while m
  // is used.
  ASSERT_TRUE(std::regex_search(normals.out, m, std::regex(R"re(^mesh 0 "(.*)" vertices (\d+) faces 12\n)re")));
  EXPECT_EQ(countLines(normals.out, "v "), std::stoul(m[2]));
  EXPECT_EQ(countLines(normals.out, "t "), 12u);
  // Every normal of a closed cube is a unit vector.
  const std::regex normal(R"(normal (\S+) (\S+) (\S+) tangent)");
  for (auto it = std::sregex_iterator(normals.out.begin(), normals.out.end(), normal); it != std::sregex_iterator();
       ++it) {
    const double x = std::stod((*it)[1]), y = std::stod((*it)[2]), z = std::stod((*it)[3]);
    // The squared length avoids a square root, and the tolerance leaves room for digits lost when
    // the numbers were printed as text.
    EXPECT_NEAR(x * x + y * y + z * z, 1.0, 1e-4);
  }
  EXPECT_EQ(run("--normals " + std::string(m[1]) + " " + file).out, normals.out);  // by name too

  const std::string animated = kFixtures + "blitz3d_mak_running.3ds";
  const ToolRun node = run("--node 0 " + animated);
  ASSERT_EQ(node.status, 0) << node.err;
  const std::regex header(R"re(^node 0 mesh ".*" frames (\d+)\nkeys position \d+ rotation \d+ segment \d+ \d+\npivot )re");
  // This search overwrites m: from here m[1] is the frame count, no longer the mesh name.
  ASSERT_TRUE(std::regex_search(node.out, m, header)) << node.out.substr(0, 200);
  EXPECT_EQ(std::stoul(m[1]), 23u);
  // The prefix ends in a blank, so the header's word "frames" could not be counted as a frame
  // line.
  EXPECT_EQ(countLines(node.out, "frame "), std::stoul(m[1]));

}

// Writes bytes to a temporary .3ds file, removed when the object goes.
struct TempModel {
  std::string path;
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before any run. Models alive at the same time need different tags: with equal ones they would
  // share a path, and the second would overwrite the first.
  TempModel(const std::string& tag, const std::vector<uint8_t>& bytes)
      : path(::testing::TempDir() + "model3ds_info_" + tag + "_" + std::to_string(getpid()) + ".3ds") {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  ~TempModel() { std::remove(path.c_str()); }
};

TEST(Model3dsInfo, NamesAreQuotedWithEscapes) {
  const TempModel file("quoted",
                       model3dsFile([](ChunkWriter& w) { writeMeshObject(w, "a\"b\\c\x01", {{0, 0, 0}}, {}); }));
  const ToolRun r = run(file.path);
  ASSERT_EQ(r.status, 0) << r.err;
  // The name is a"b\c followed by the byte 1. The quote and the backslash each gain a backslash,
  // and the byte is printed as the four characters \x01.
  EXPECT_NE(r.out.find("mesh 0 \"a\\\"b\\\\c\\x01\"\n"), std::string::npos) << r.out;
}

// One mesh paired with a node whose position keys run to frame 40 while the
// file's segment ends at 20, and a second node for it that pairs with no
// mesh: every node shows its keys as read and the segment, in the summary
// and in --node.
std::vector<uint8_t> animatedModel(bool withSegment) {
  return model3dsFile([](ChunkWriter& w) { writeMeshObject(w, "Box", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}); },
                      [withSegment](ChunkWriter& w) {
                        // The two values are the start and end that the tool prints as "segment 0
                        // 20". Without this chunk it prints "segment none".
                        if (withSegment) w.begin(0xB008).u32(0).u32(20).end();
                        // Three position keys and one rotation key, hence "position 3 rotation 1"
                        // in the expected text. The second node has none and two, hence "position
                        // 0 rotation 2".
                        writeNode(w, "Box", {{0, {0, 0, 0}}, {10, {1, 0, 0}}, {40, {2, 0, 0}}},
                                  {{0, {0, 0, 0, 1}}}, 20);
                        // A second node for the same mesh: node 1, paired with no mesh.
                        writeNode(w, "Box", {}, {{0, {0, 0, 0, 1}}, {5, {1, 0, 0, 1}}}, 20);
                      });
}

TEST(Model3dsInfo, NodesShowTheirKeysAndTheFilesSegment) {
  const TempModel segmented("segment", animatedModel(true)), plain("nosegment", animatedModel(false));
  const ToolRun r = run(segmented.path);
  ASSERT_EQ(r.status, 0) << r.err;
  // The pattern runs on from node 0 to the warnings line, so it also proves that an unpaired node
  // prints nothing after its keys.
  EXPECT_NE(r.out.find("  keys position 3 rotation 1 segment 0 20\nnode 1 unpaired\n"
                       "  keys position 0 rotation 2 segment 0 20\nwarnings"),
            std::string::npos)
      << r.out;
  EXPECT_NE(run(plain.path).out.find("\n  keys position 3 rotation 1 segment none\n"), std::string::npos);
  const ToolRun node = run("--node 0 " + segmented.path);
  ASSERT_EQ(node.status, 0) << node.err;
  EXPECT_NE(node.out.find("\nkeys position 3 rotation 1 segment 0 20\npivot "), std::string::npos) << node.out;
}

TEST(Model3dsInfo, OutOfRangeErrorsSayHowManyThereAre) {
  const TempModel file("range", animatedModel(true));
  // Each message follows the path directly. With n items the range ends at n - 1, so 2 nodes give
  // "0 to 1". --normals also takes names, so its argument is quoted even when it is a number.
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--node 2 ", ": no node 2 (the file has 2 nodes, 0 to 1)\n"},
      {"--normals 1 ", ": no mesh \"1\" (the file has 1 mesh, 0 to 0)\n"},
      {"--normals Lid ", ": no mesh \"Lid\" (the file has 1 mesh, 0 to 0)\n"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.args + file.path);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.err, "model3ds-info: " + file.path + c.message);
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
  // A model without meshes has no range to quote, so the message is worded differently.
  const TempModel empty("nomesh", model3dsFile(nullptr));
  EXPECT_NE(run("--normals 0 " + empty.path).err.find("(the file has no meshes)"), std::string::npos);
}

// Several files are shown in turn; one that fails is named and the rest are
// still shown, with status 1.
TEST(Model3dsInfo, SeveralFilesEachInTurn) {
  const TempModel a("a", animatedModel(true)), b("b", animatedModel(false));
  const ToolRun both = run(a.path + " " + b.path);
  EXPECT_EQ(both.status, 0) << both.err;
  const size_t first = both.out.find("file \"" + a.path + "\"\n"), second = both.out.find("file \"" + b.path + "\"\n");
  // npos is the largest size_t, so a missing second header would pass the order check below. Both
  // positions are therefore asserted first.
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_EQ(countLines(both.out, "meshes 1"), 2u);

  // The file that fails stands in the middle, so output for the last one shows that the run went
  // on. Node 1 exists in both models.
  const ToolRun broken = run("--node 1 " + a.path + " /nonexistent/x.3ds " + b.path);
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.err, "model3ds-info: /nonexistent/x.3ds: cannot open: No such file or directory\n");
  EXPECT_EQ(countLines(broken.out, "file \""), 2u);
  EXPECT_EQ(countLines(broken.out, "node 1 unpaired frames "), 2u);
}

}  // namespace

// --gltf: both forms from one file whose texture lies beside it under
// another case, the summary line, and the errors.
TEST(Model3dsInfo, GltfConvertsWithTexturesFromBesideTheModel) {
  const std::string dir = ::testing::TempDir() + "model3ds_gltf_" + std::to_string(getpid());
  // Output goes to a folder of its own, so a WOOD.PNG found there can only come from the
  // conversion.
  const std::string out = dir + "/out";
  ASSERT_EQ(std::system(("mkdir -p '" + out + "'").c_str()), 0);
  // The PNG signature and two more bytes are no complete picture; the comparison further down
  // shows that they are copied as they stand.
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 7, 7};
  std::ofstream(dir + "/wood.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  const std::vector<uint8_t> file = model3dsFile([](ChunkWriter& w) {
    writeMaterial(w, "oak", [](ChunkWriter& m) { m.begin(0xA200).begin(0xA300).str("WOOD.PNG").end().end(); });
    writeMaterial(w, "gone", [](ChunkWriter& m) { m.begin(0xA200).begin(0xA300).str("LOST.JPG").end().end(); });
    // Face 0, the only one, gets "oak". No face uses "gone", yet it counts among the 2 materials
    // and its lost texture is still reported.
    writeMeshObject(w, "plank", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}},
                    [](ChunkWriter& f) { f.begin(0x4130).str("oak").u16(1).u16(0).end(); });
  });
  std::ofstream(dir + "/plank.3ds", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());

  const ToolRun glb = run("--gltf " + out + "/plank.glb --scale 0.01 " + dir + "/plank.3ds");
  EXPECT_EQ(glb.status, 0) << glb.err;
  // A texture that is not found is left out with a warning and does not change the status. The
  // mesh yields a node although none is written above.
  EXPECT_EQ(glb.out, "wrote " + out + "/plank.glb: 1 meshes, 1 nodes, 2 materials, 1 textures, 0 animated nodes, "
                     "0 cameras, 0 lights; left out: 1 texture not found\n");
  EXPECT_NE(glb.err.find("warning: " + dir + "/plank.3ds: texture \"LOST.JPG\" not found"), std::string::npos)
      << glb.err;
  EXPECT_EQ(slurp(out + "/plank.glb").substr(0, 4), "glTF");

  const ToolRun text = run("--gltf " + out + "/plank.gltf " + dir + "/plank.3ds");
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(slurp(out + "/plank.gltf").find("\"uri\": \"plank.bin\""), std::string::npos);
  // The copy takes the model's spelling, WOOD.PNG, not that of wood.png on disk.
  EXPECT_EQ(slurp(out + "/WOOD.PNG"), std::string(png.begin(), png.end()));  // copied beside, unchanged

  struct Bad {
    std::string args;
    int status;
    std::string message;
  };
  // A wrong ending, a missing input and an unwritable output give 1; misuse of the options gives
  // 2.
  for (const Bad& bad : std::vector<Bad>{
           {"--gltf " + out + "/x.obj " + dir + "/plank.3ds", 1, out + "/x.obj: the output must end in .glb or .gltf"},
           {"--gltf " + out + "/x.glb " + dir + "/none.3ds", 1, dir + "/none.3ds: cannot open"},
           {"--gltf " + dir + "/no/such/x.glb " + dir + "/plank.3ds", 1, dir + "/no/such/x.glb: cannot write"},
           {"--gltf " + out + "/x.glb --scale -1 " + dir + "/plank.3ds", 2, "--scale: expected a positive number"},
           {"--scale 2 " + dir + "/plank.3ds", 2, "--scale needs --gltf"},
           {"--gltf " + out + "/x.glb " + dir + "/plank.3ds " + dir + "/plank.3ds", 2, "exactly one FILE"}}) {
    const ToolRun r = run(bad.args);
    EXPECT_EQ(r.status, bad.status) << bad.args;
    EXPECT_NE(r.err.find(bad.message), std::string::npos) << bad.args << ": " << r.err;
  }
  // The checks after the mkdir are EXPECTs, which do not leave the test, so a failed one still
  // reaches this clean-up.
  std::system(("rm -rf '" + dir + "'").c_str());
}
