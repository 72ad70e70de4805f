// model3ds-info: loads a .3ds file with the engine's loader and prints what
// the model holds in a stable, line-based text form (see kUsage).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/program.h"
#include "model3ds/gltf.h"
#include "model3ds/model3ds.h"

namespace {

// The raw string lets the quotes and backslashes in the text stand unescaped, so \" and \xHH reach
// the user as typed. A closing parenthesis directly followed by a double quote would end the
// literal early, so the text must not contain that pair. It also describes the output format, so a
// changed label in the print functions below needs the same change here.
const char kUsage[] = R"(Usage: model3ds-info [--normals MESH | --node N] FILE...
       model3ds-info --gltf OUT.glb|OUT.gltf [--scale S] FILE
       model3ds-info --help | --version

Loads a 3D Studio (.3ds) file with the engine's loader (all post-processing
included) and prints what the model holds, one item per line:

  file "NAME"
  frames F                       frames in every baked node table
  materials N
  material I "NAME"              in file order; then, indented:
    ambient R G B | diffuse R G B | specular R G B
    shininess S | transparency T | shading K
    map KIND "FILE" strength S scale U V offset U V rotation A
                                 KIND: texture texture2 opacity reflection bump
                                 specular; only maps with a file or a strength
  meshes N
  mesh I "NAME"                  then, indented:
    vertices read R final V      R as read, V after the smoothing-group split
    faces F
    bounds MINX MINY MINZ MAXX MAXY MAXZ   final (local-space) positions
    groups "MATERIAL"...         material of each material group, file order
    node I | node none           the node paired with the mesh
  lights N
  light I "NAME"                 then position, colour, target, hotspot H
                                 falloff F, range inner I outer O
  cameras N
  camera I "NAME"                then position, target, roll R, fov F,
                                 range near N far M
  nodes N
  node I mesh "NAME"             paired with mesh I, then pivot X Y Z,
                                 base-rotation X Y Z ANGLE, tables F
  node I unpaired                no mesh I
    keys position P rotation R segment S E
                                 every node: its keys as read and the file's
                                 key-frame segment (or "segment none"); keys
                                 past the baked frames are not in the tables
  warnings N
  warning TEXT                   repairs made to bad data

--normals MESH (index or name) prints one mesh's vertices instead:
  mesh I "NAME" vertices V faces F
  v I position X Y Z normal X Y Z tangent X Y Z binormal X Y Z uv S T
  t I A B C                      the drawing triangles
--node N prints one node's tables instead:
  node I mesh "NAME" frames F
  keys position P rotation R segment S E
  pivot X Y Z
  base-rotation X Y Z ANGLE
  frame I position X Y Z rotation X Y Z ANGLE

--gltf OUT converts FILE to glTF 2.0 instead: OUT.glb is one file with the
textures embedded; OUT.gltf is JSON with OUT.bin and the textures beside it.
Textures are read from FILE's folder. 3DS Z-up becomes glTF Y-up; --scale S
(default 1) gives the metres per file unit. One line on standard output says
what was written and what was left out; warnings go to standard error.

Several FILEs are shown one after the other, each view starting with its
file line. Numbers are printed with up to 6 significant digits (printf %g);
names in double quotes, with \" \\ and \xHH escapes. Exit status: 0 when
every file loads, 1 when one does not (the reason goes to standard error,
the other files are still shown), 2 for a usage error.
)";

// Keeps every name on one output line by escaping byte by byte. The unsigned char matters: with a
// signed char, bytes from 0x80 up would be negative. A newline becomes \x0A, and a two-byte UTF-8
// character such as C3 A9 becomes \xC3\xA9, so the result is plain ASCII.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      // Five bytes hold the backslash, the x, two hex digits and the terminator.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Six significant digits hide the noise of widening a float: 0.1f prints as 0.1, not 0.100000001.
// Large values switch to an exponent, so 1234567 prints as 1.23457e+06. The longest %g result is
// far shorter than 32 characters.
std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string triple(float x, float y, float z) { return num(x) + " " + num(y) + " " + num(z); }
std::string triple(const Vec3f& v) { return triple(v.x, v.y, v.z); }
std::string triple(const ColourRgb& c) { return triple(c[0], c[1], c[2]); }

void printMap(const char* kind, const TextureMap& map) {
  // Both conditions must hold to leave the map out: one with a strength but no file still prints,
  // with "" as its name, and so does one with a file at strength 0.
  if (map.fileName[0] == '\0' && map.strength == 0.0f) return;
  std::printf("  map %s %s strength %s scale %s %s offset %s %s rotation %s\n", kind, quoted(map.fileName).c_str(),
              num(map.strength).c_str(), num(map.uScale).c_str(), num(map.vScale).c_str(), num(map.uOffset).c_str(),
              num(map.vOffset).c_str(), num(map.rotation).c_str());
}

void printMaterials(const Model3ds& model) {
  std::printf("materials %zu\n", model.materials.size());
  for (const Material& m : model.materials) {
    // The number is the material's own index field, not a loop counter as in the other lists.
    std::printf("material %u %s\n", m.index, quoted(m.name()).c_str());
    std::printf("  ambient %s\n  diffuse %s\n  specular %s\n", triple(m.ambient).c_str(), triple(m.diffuse).c_str(),
                triple(m.specular).c_str());
    std::printf("  shininess %s\n  transparency %s\n  shading %d\n", num(m.shininess).c_str(),
                num(m.transparency).c_str(), m.shading);
    printMap("texture", m.textureMap);
    printMap("texture2", m.textureMap2);
    printMap("opacity", m.opacityMap);
    printMap("reflection", m.reflectionMap);
    printMap("bump", m.bumpMap);
    printMap("specular", m.specularMap);
  }
}

void printMeshes(const Model3ds& model) {
  std::printf("meshes %zu\n", model.meshes.size());
  for (size_t i = 0; i < model.meshes.size(); ++i) {
    const Mesh& mesh = model.meshes[i];
    std::printf("mesh %zu %s\n", i, quoted(mesh.name()).c_str());
    // The load report must hold one entry per mesh, in mesh order. at() throws std::out_of_range
    // if it is shorter, instead of reading past the end.
    std::printf("  vertices read %u final %zu\n", model.diagnostics.verticesAsRead.at(i), mesh.vertexCount());
    std::printf("  faces %zu\n", mesh.faces.size());
    // A mesh without positions has no first vertex to start the box from, so its bounds line is
    // left out.
    if (!mesh.positions.empty()) {
      // The box starts at the first vertex, not at zero: for x values from 5 to 9, a zero start
      // would report a minimum of 0.
      Vec3f lo = mesh.positions[0], hi = mesh.positions[0];
      for (const Vec3f& p : mesh.positions) {
        // fmin and fmax return the other operand when one is NaN, so a single NaN coordinate does
        // not spoil the box.
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
      }
      std::printf("  bounds %s %s\n", triple(lo).c_str(), triple(hi).c_str());
    }
    std::string groups;
    // Each group stores an index into model.materials, which is turned into a name here. The space
    // comes before each name, so a mesh without groups prints just the label with nothing
    // trailing.
    for (uint32_t g : mesh.groupMaterials) groups += " " + quoted(model.materials.at(g).name());
    std::printf("  groups%s\n", groups.c_str());
    // Meshes and nodes are paired purely by equal index. With 5 meshes and 3 nodes, meshes 3 and 4
    // print "node none"; with the counts swapped, printNodes reports nodes 3 and 4 as unpaired.
    if (i < model.nodes.size()) std::printf("  node %zu\n", i);
    else std::printf("  node none\n");
  }
}

void printLightsAndCameras(const Model3ds& model) {
  std::printf("lights %zu\n", model.lights.size());
  for (size_t i = 0; i < model.lights.size(); ++i) {
    const ModelLight& l = model.lights[i];
    std::printf("light %zu %s\n", i, quoted(l.name()).c_str());
    std::printf("  position %s\n  colour %s\n  target %s\n", triple(l.position).c_str(), triple(l.colour).c_str(),
                triple(l.target).c_str());
    std::printf("  hotspot %s falloff %s\n  range inner %s outer %s\n", num(l.hotspot).c_str(),
                num(l.falloff).c_str(), num(l.innerRange).c_str(), num(l.outerRange).c_str());
  }
  std::printf("cameras %zu\n", model.cameras.size());
  for (size_t i = 0; i < model.cameras.size(); ++i) {
    const ModelCamera& c = model.cameras[i];
    std::printf("camera %zu %s\n", i, quoted(c.name()).c_str());
    std::printf("  position %s\n  target %s\n  roll %s\n  fov %s\n  range near %s far %s\n",
                triple(c.position).c_str(), triple(c.target).c_str(), num(c.roll).c_str(),
                num(c.fieldOfView).c_str(), num(c.nearRange).c_str(), num(c.farRange).c_str());
  }
}

// "keys position P rotation R segment S E" for node i.
std::string keysText(const Model3ds& model, size_t i) {
  const LoadReport& report = model.diagnostics;
  // A node beyond the end of the report gets a default-constructed record, so the callers need no
  // bounds check of their own.
  const LoadReport::NodeKeys keys = i < report.keysAsRead.size() ? report.keysAsRead[i] : LoadReport::NodeKeys{};
  std::string text = "keys position " + std::to_string(keys.position) + " rotation " + std::to_string(keys.rotation);
  // "none" keeps a file without a segment distinct from one whose segment really is 0 0.
  if (report.hasSegment)
    return text + " segment " + std::to_string(report.segmentStart) + " " + std::to_string(report.segmentEnd);
  return text + " segment none";
}

void printNodes(const Model3ds& model) {
  std::printf("nodes %zu\n", model.nodes.size());
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ObjectNode& n = model.nodes[i];
    if (i < model.meshes.size()) {
      std::printf("node %zu mesh %s\n", i, quoted(model.meshes[i].name()).c_str());
      // The position table is flat, three floats per frame, so 300 floats print as 100 frames. The
      // fourth base-rotation value is the angle, printed after the axis.
      std::printf("  pivot %s\n  base-rotation %s %s\n  tables %zu\n", triple(n.pivot[0], n.pivot[1], n.pivot[2]).c_str(),
                  triple(n.baseRotation[0], n.baseRotation[1], n.baseRotation[2]).c_str(),
                  num(n.baseRotation[3]).c_str(), n.positionTable.size() / 3);
    } else {
      std::printf("node %zu unpaired\n", i);
    }
    // Printed for paired and unpaired nodes alike, which is why it stands outside the branch.
    std::printf("  %s\n", keysText(model, i).c_str());
  }
}

// The sections follow the order given in kUsage. This view always prints its own file line, even
// for a single file, unlike the other two views.
void printSummary(const Model3ds& model, const std::string& path) {
  std::printf("file %s\n", quoted(path).c_str());
  std::printf("frames %u\n", model.frameCount);
  printMaterials(model);
  printMeshes(model);
  printLightsAndCameras(model);
  printNodes(model);
  std::printf("warnings %zu\n", model.diagnostics.warnings.size());
  for (const std::string& w : model.diagnostics.warnings) std::printf("warning %s\n", w.c_str());
}

// A mesh by index or, failing that, by name.
long findMeshIndex(const Model3ds& model, const std::string& key) {
  char* end = nullptr;
  const long index = std::strtol(key.c_str(), &end, 10);
  // The index counts only if the whole key is a number in range. With 3 meshes, "2" is mesh 2 even
  // if another mesh is named "2", while "7" and "2a" go on to the name search. The empty test is
  // needed because strtol turns "" into 0 with end at the terminator, which would select mesh 0.
  if (!key.empty() && *end == '\0' && index >= 0 && static_cast<size_t>(index) < model.meshes.size()) return index;
  // The first match wins, so a later mesh with the same name can be reached only by its index.
  for (size_t i = 0; i < model.meshes.size(); ++i)
    if (model.meshes[i].name() == key) return static_cast<long>(i);
  return -1;
}

// The index must already be valid; inspect gets it from findMeshIndex. The position, normal,
// tangent, binormal and texture coordinate arrays run in parallel, and each needs vertexCount()
// entries.
void printNormals(const Model3ds& model, size_t i) {
  const Mesh& mesh = model.meshes[i];
  std::printf("mesh %zu %s vertices %zu faces %zu\n", i, quoted(mesh.name()).c_str(), mesh.vertexCount(),
              mesh.faces.size());
  for (size_t v = 0; v < mesh.vertexCount(); ++v)
    std::printf("v %zu position %s normal %s tangent %s binormal %s uv %s %s\n", v, triple(mesh.positions[v]).c_str(),
                triple(mesh.normals[v]).c_str(), triple(mesh.tangents[v]).c_str(), triple(mesh.binormals[v]).c_str(),
                num(mesh.texCoords[v].s).c_str(), num(mesh.texCoords[v].t).c_str());
  // These lines walk the triangles array, whereas the header line gives the size of the faces
  // array.
  for (size_t t = 0; t < mesh.triangles.size(); ++t)
    std::printf("t %zu %u %u %u\n", t, mesh.triangles[t][0], mesh.triangles[t][1], mesh.triangles[t][2]);
}

// The index must be below the node count, which inspect checks. Unlike printNodes, this prints the
// pivot and base rotation for unpaired nodes too.
void printNodeTables(const Model3ds& model, size_t i) {
  const ObjectNode& n = model.nodes[i];
  // The frame count comes from the position table alone, so the rotation table must cover the same
  // frames with four floats each. Frame 2 reads positions 6 to 8 and rotations 8 to 11; 30
  // position floats call for 40 rotation floats.
  const size_t frames = n.positionTable.size() / 3;
  if (i < model.meshes.size())
    std::printf("node %zu mesh %s frames %zu\n", i, quoted(model.meshes[i].name()).c_str(), frames);
  else
    std::printf("node %zu unpaired frames %zu\n", i, frames);
  std::printf("%s\n", keysText(model, i).c_str());
  std::printf("pivot %s\n", triple(n.pivot[0], n.pivot[1], n.pivot[2]).c_str());
  std::printf("base-rotation %s %s\n", triple(n.baseRotation[0], n.baseRotation[1], n.baseRotation[2]).c_str(),
              num(n.baseRotation[3]).c_str());
  for (size_t f = 0; f < frames; ++f) {
    const float* p = &n.positionTable[f * 3];
    const float* r = &n.rotationTable[f * 4];
    std::printf("frame %zu position %s rotation %s %s\n", f, triple(p[0], p[1], p[2]).c_str(),
                triple(r[0], r[1], r[2]).c_str(), num(r[3]).c_str());
  }
}

// "3 meshes, 0 to 2", "1 node, 0 to 0", "no meshes".
std::string howMany(size_t count, const char* one, const char* many) {
  // Zero is handled first because count - 1 would wrap round to a huge unsigned number.
  if (count == 0) return std::string("no ") + many;
  return std::to_string(count) + " " + (count == 1 ? one : many) + ", 0 to " + std::to_string(count - 1);
}

// Filled once by main and reused for every file. The mesh and node stay as text because what they
// refer to depends on the file being inspected. At most one of the two flags is set; with neither,
// inspect prints the summary.
struct Request {
  bool wantNormals = false, wantNode = false;
  std::string normalsOf, nodeOf;
  bool several = false;  // more than one file: each view starts with its file line
};

// Loads one file and prints the view asked for. Returns the exit status for
// this file: 0, or 1 with the reason on standard error.
int inspect(const std::string& path, const Request& request) {
  // The unique_ptr frees the model on every return path, so one file's model is gone before the
  // next is loaded.
  auto model = std::make_unique<Model3ds>();
  if (!model->load(path.c_str())) {
    std::fprintf(stderr, "model3ds-info: %s\n", model->diagnostics.error.c_str());
    return 1;
  }
  // Returns before the shared file line further down, since printSummary prints one itself.
  if (!request.wantNormals && !request.wantNode) {
    printSummary(*model, path);
    return 0;
  }
  size_t index = 0;
  if (request.wantNormals) {
    const long i = findMeshIndex(*model, request.normalsOf);
    if (i < 0) {
      std::fprintf(stderr, "model3ds-info: %s: no mesh %s (the file has %s)\n", path.c_str(),
                   quoted(request.normalsOf).c_str(), howMany(model->meshes.size(), "mesh", "meshes").c_str());
      return 1;
    }
    index = static_cast<size_t>(i);
  } else {
    char* end = nullptr;
    // main has already put this text through parseWholeNumber. What remains is the upper bound,
    // which differs per file: with 4 nodes, 3 is accepted and 4 is refused.
    const unsigned long i = std::strtoul(request.nodeOf.c_str(), &end, 10);
    if (*end != '\0' || i >= model->nodes.size()) {
      std::fprintf(stderr, "model3ds-info: %s: no node %s (the file has %s)\n", path.c_str(),
                   request.nodeOf.c_str(), howMany(model->nodes.size(), "node", "nodes").c_str());
      return 1;
    }
    index = i;
  }
  // Printed only once the index is known to be good, so a file lacking the mesh or node leaves no
  // heading on standard output.
  if (request.several) std::printf("file %s\n", quoted(path).c_str());
  if (request.wantNormals) printNormals(*model, index);
  else printNodeTables(*model, index);
  return 0;
}

int usageError(const std::string& text) { return cli::usageError("model3ds-info", text); }

// --gltf: loads path and writes it as out. Returns the exit status.
int convert(const std::string& path, const std::string& out, double scale) {
  auto model = std::make_unique<Model3ds>();
  if (!model->load(path.c_str())) {
    std::fprintf(stderr, "model3ds-info: %s\n", model->diagnostics.error.c_str());
    return 1;
  }
  GltfOptions options;
  options.scale = scale;
  GltfOutput output;
  std::string error;
  const bool written = writeGltfFile(*model, path, out, options, output, error);
  // Warnings are printed before the result is tested, so they appear even when writing fails. They
  // go to standard error, which leaves standard output with just the summary line.
  for (const std::string& w : output.warnings) std::fprintf(stderr, "model3ds-info: warning: %s\n", w.c_str());
  if (!written) {
    std::fprintf(stderr, "model3ds-info: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", gltfSummaryLine(out, output).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  cli::ParsedArgs args;
  int status = 0;
  // When beginProgram returns false the run is over, and the status it stored becomes the exit
  // status.
  if (!cli::beginProgram({"model3ds-info", kUsage}, argc, argv,
                         {{"normals", cli::Value::Required},
                          {"node", cli::Value::Required},
                          {"gltf", cli::Value::Required},
                          {"scale", cli::Value::Required}},
                         args, status))
    return status;
  // Conversion is a mode of its own: each path in this block returns, so the code after it can
  // assume --gltf was not given.
  if (const std::string* out = args.value("gltf")) {
    if (args.value("normals") || args.value("node")) return usageError("--gltf excludes --normals and --node");
    if (args.operands.size() != 1) return usageError("--gltf converts exactly one FILE");
    double scale = 1.0;
    if (const std::string* text = args.value("scale")) {
      // Written as !(scale > 0) rather than scale <= 0 so that NaN, for which every comparison is
      // false, is refused as well. A value such as 0.001 treats file units as millimetres.
      if (!cli::parseDecimal(*text, 1e-9, 1e9, scale) || !(scale > 0))
        return usageError("--scale: expected a positive number, got '" + *text + "'");
    }
    return convert(args.operands[0], *out, scale);
  }
  // Without this error the scale would be silently ignored by the text views.
  if (args.value("scale")) return usageError("--scale needs --gltf");
  Request request;
  if (const std::string* mesh = args.value("normals")) {
    request.wantNormals = true;
    request.normalsOf = *mesh;
  }
  if (const std::string* node = args.value("node")) {
    request.wantNode = true;
    request.nodeOf = *node;
  }
  if (args.operands.empty()) return usageError("no file given");
  // inspect tests wantNormals first, so with both flags set it would drop the node request without
  // a word.
  if (request.wantNormals && request.wantNode) return usageError("--normals and --node exclude each other");
  long nodeNumber = 0;
  // The parsed number is used only to validate the text, before any file is loaded. inspect
  // converts it again to compare it with each file's node count.
  if (request.wantNode && !cli::parseWholeNumber(request.nodeOf, 0, std::numeric_limits<long>::max(), nodeNumber))
    return usageError("--node: expected a node number, got '" + request.nodeOf + "'");
  request.several = args.operands.size() > 1;
  status = 0;
  for (const std::string& path : args.operands) {
    // One failure makes the final status 1 but does not stop the loop: for a good, a missing and a
    // good file, the first and third are still shown.
    if (inspect(path, request) != 0) status = 1;
    // Standard output is usually buffered when redirected. Flushing after each file keeps its text
    // ahead of the next file's error messages when both streams go to the same place.
    std::fflush(stdout);
  }
  return status;
}
