// model3ds-info as a user runs it: options, the text form and exit status.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "chunk_writer.h"

namespace {

const std::string kTool = std::string(ZENTROVA_BINARY_DIR) + "/bin/model3ds-info";
const std::string kFixtures = std::string(ZENTROVA_FIXTURES_DIR) + "/3ds/";  // committed with the project

struct ToolRun {
  int status;
  std::string out, err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ToolRun run(const std::string& args) {
  // Per process: ctest runs the cases of this file in parallel.
  const std::string errFile = ::testing::TempDir() + "model3ds_info_stderr_" + std::to_string(getpid()) + ".txt";
  const std::string command = kTool + " " + args + " 2>" + errFile;
  std::FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  const std::string err = slurp(errFile);
  std::remove(errFile.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
}

size_t countLines(const std::string& text, const std::string& prefix) {
  size_t n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
  return n;
}

TEST(Model3dsInfo, HelpAndUsageErrors) {
  const ToolRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: model3ds-info"), std::string::npos);
  EXPECT_NE(help.out.find("vertices read R final V"), std::string::npos);
  for (const char* args : {"", "--bogus x.3ds", "a.3ds b.3ds", "--node", "--node 0 --normals 0 x.3ds"}) {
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
  ASSERT_TRUE(std::regex_search(normals.out, m, std::regex(R"re(^mesh 0 "(.*)" vertices (\d+) faces 12\n)re")));
  EXPECT_EQ(countLines(normals.out, "v "), std::stoul(m[2]));
  EXPECT_EQ(countLines(normals.out, "t "), 12u);
  // Every normal of a closed cube is a unit vector.
  const std::regex normal(R"(normal (\S+) (\S+) (\S+) tangent)");
  for (auto it = std::sregex_iterator(normals.out.begin(), normals.out.end(), normal); it != std::sregex_iterator();
       ++it) {
    const double x = std::stod((*it)[1]), y = std::stod((*it)[2]), z = std::stod((*it)[3]);
    EXPECT_NEAR(x * x + y * y + z * z, 1.0, 1e-4);
  }
  EXPECT_EQ(run("--normals " + std::string(m[1]) + " " + file).out, normals.out);  // by name too

  const std::string animated = kFixtures + "blitz3d_mak_running.3ds";
  const ToolRun node = run("--node 0 " + animated);
  ASSERT_EQ(node.status, 0) << node.err;
  ASSERT_TRUE(std::regex_search(node.out, m, std::regex(R"re(^node 0 mesh ".*" frames (\d+)\npivot )re")));
  EXPECT_EQ(std::stoul(m[1]), 23u);
  EXPECT_EQ(countLines(node.out, "frame "), std::stoul(m[1]));

  EXPECT_EQ(run("--node 5 " + file).status, 1);
  EXPECT_EQ(run("--normals nosuchmesh " + file).status, 1);
}

TEST(Model3dsInfo, NamesAreQuotedWithEscapes) {
  const auto bytes = model3dsFile([](ChunkWriter& w) { writeMeshObject(w, "a\"b\\c\x01", {{0, 0, 0}}, {}); });
  const std::string path = ::testing::TempDir() + "model3ds_info_quoted_" + std::to_string(getpid()) + ".3ds";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const ToolRun r = run(path);
  std::remove(path.c_str());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("mesh 0 \"a\\\"b\\\\c\\x01\"\n"), std::string::npos) << r.out;
}

}  // namespace
