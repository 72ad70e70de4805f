// The glTF document: buffer, accessors, the order of its parts, and the
// binary (.glb) container.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "model3ds/gltf_build.h"

// ---- GltfBuild

void GltfBuild::warn(const std::string& text) { output.warnings.push_back(source + ": " + text); }

// Passes v through if a float can hold it and otherwise returns 0 and counts the replacement,
// which writeGltf reports once as a total. The limit is the float range because coordinates are
// narrowed to float before they are stored: 1e39 is finite as a double but would become infinity,
// so it becomes 0 too.
double GltfBuild::clean(double v) {
  if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) return v;
  ++nonFinite;
  return 0.0;
}

// Turns the axes with direction first, then scales. Cleaning comes after the multiplication so
// that a product too large for a float is caught as well; each component is cleaned by itself and
// can add to nonFinite.
Vec3d GltfBuild::point(double x, double y, double z) {
  const Vec3d d = direction(x, y, z);
  return {clean(d[0] * options.scale), clean(d[1] * options.scale), clean(d[2] * options.scale)};
}

// Copies the bytes to the end of bin and returns the index of the new buffer view. The padding
// before the copy keeps each view on a 4-byte boundary, as float and 32-bit index data need: three
// 16-bit indices take 6 bytes, so the next view starts at 8. A target of 0 means none is written.
// data must not point into bin, since the resize may move it.
int GltfBuild::addView(const void* data, size_t bytes, int target) {
  while (bin.size() % 4 != 0) bin.push_back(0);
  const size_t offset = bin.size();
  bin.resize(offset + bytes);
  if (bytes != 0) std::memcpy(bin.data() + offset, data, bytes);
  Json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}};
  if (target != 0) view["target"] = target;
  return append("bufferViews", std::move(view));
}

// Stores values as one tightly packed view and returns the accessor index, not the view index. The
// length of values must be a multiple of components: 12 floats as VEC3 give a count of 4.
int GltfBuild::addFloats(const std::vector<float>& values, const char* type, int components, int target,
                         bool bounds) {
  const int view = addView(values.data(), values.size() * sizeof(float), target);
  Json accessor = {{"bufferView", view},
                   {"componentType", gltf_const::kFloat},
                   {"count", values.size() / components},
                   {"type", type}};
  // glTF requires min and max for POSITION and for animation times. With bounds set, values must
  // hold at least one full element, because the search starts from values[c]; writeMeshes skips
  // meshes without vertices and addChannel wants two keys.
  if (bounds) {
    Json lo = Json::array(), hi = Json::array();
    for (int c = 0; c < components; ++c) {
      float a = values[c], b = values[c];
      for (size_t i = c; i < values.size(); i += components) {
        a = std::min(a, values[i]);
        b = std::max(b, values[i]);
      }
      lo.push_back(a);
      hi.push_back(b);
    }
    accessor["min"] = lo;
    accessor["max"] = hi;
  }
  return append("accessors", std::move(accessor));
}

int GltfBuild::addIndices(const std::vector<uint32_t>& indices, uint32_t vertexCount) {
  // 16-bit unless an index reaches 65535, which 16-bit data reserves for
  // primitive restart.
  int view = 0, type = gltf_const::kUnsignedInt;
  // The choice rests on the vertex count, so all primitives of a mesh get the same index width.
  // With 65535 vertices the highest index is 65534, which still fits. Narrowing loses nothing as
  // long as each index is below vertexCount, which writeMeshes ensures by dropping other
  // triangles.
  if (vertexCount <= 0xFFFF) {
    std::vector<uint16_t> narrow(indices.begin(), indices.end());
    view = addView(narrow.data(), narrow.size() * 2, gltf_const::kElementArrayBuffer);
    type = gltf_const::kUnsignedShort;
  } else {
    view = addView(indices.data(), indices.size() * 4, gltf_const::kElementArrayBuffer);
  }
  return append("accessors",
                {{"bufferView", view}, {"componentType", type}, {"count", indices.size()}, {"type", "SCALAR"}});
}

// Returns the position of the new element, which is how the parts of the document refer to each
// other. The array is created on first use, so a kind that never occurs leaves no empty array,
// which glTF forbids.
int GltfBuild::append(const char* array, Json value) {
  Json& list = doc[array];
  if (list.is_null()) list = Json::array();
  list.push_back(std::move(value));
  return static_cast<int>(list.size()) - 1;
}

// ---- algebra

Quat axisAngle(double x, double y, double z, double angle) {
  // The axis need not have unit length, since s divides by it: axis (0, 0, 2) with angle pi gives
  // (0, 0, 1, 0). A zero or NaN length fails the comparison and yields no rotation.
  const double length = std::sqrt(x * x + y * y + z * z);
  if (!(length > 1e-12) || !std::isfinite(angle)) return {0, 0, 0, 1};
  const double s = std::sin(angle / 2) / length;
  return {x * s, y * s, z * s, std::cos(angle / 2)};
}

// Components are ordered x, y, z, w as in glTF. The order of factors matters: the result applies b
// first and then a, so rotationSamples puts each key's turn on the right.
Quat multiply(const Quat& a, const Quat& b) {
  return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
          a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
          a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
          a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

// Takes x, y and z as the columns of a rotation matrix; they must be orthonormal and right-handed.
// Each branch divides by four times the quaternion component it knows to be large, which avoids
// dividing by nearly zero. A half turn about x has diagonal 1, -1, -1 and trace -1, so the second
// branch takes s = 4 and gives (1, 0, 0, 0).
Quat fromAxes(const Vec3d& x, const Vec3d& y, const Vec3d& z) {
  const double m00 = x[0], m11 = y[1], m22 = z[2], trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    const double s = std::sqrt(trace + 1.0) * 2;
    q = {(y[2] - z[1]) / s, (z[0] - x[2]) / s, (x[1] - y[0]) / s, s / 4};
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
    q = {s / 4, (y[0] + x[1]) / s, (z[0] + x[2]) / s, (y[2] - z[1]) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
    q = {(y[0] + x[1]) / s, s / 4, (z[1] + y[2]) / s, (z[0] - x[2]) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
    q = {(z[0] + x[2]) / s, (z[1] + y[2]) / s, s / 4, (x[1] - y[0]) / s};
  }
  const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  return {q[0] / n, q[1] / n, q[2] / n, q[3] / n};
}

// A zero vector comes back unchanged, not as NaN; lookAt and writeMeshes then test for a zero sum
// and put in a default direction.
Vec3d normalized(const Vec3d& v) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(length > 0) || !std::isfinite(length)) return v;
  return {v[0] / length, v[1] / length, v[2] / length};
}

Vec3d cross(const Vec3d& a, const Vec3d& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

namespace {

double determinant(const Mat3& a) {
  return a[0][0] * (a[1][1] * a[2][2] - a[2][1] * a[1][2]) - a[0][1] * (a[2][2] * a[1][0] - a[1][2] * a[2][0]) +
         a[0][2] * (a[2][1] * a[1][0] - a[1][1] * a[2][0]);
}

}  // namespace

// The limit is absolute, not relative to the size of the axes: a uniform scale of 0.002 has
// determinant 8e-9 and counts as singular. NaN fails the comparison.
bool invertible(const Mat3& m) {
  const double det = determinant(m);
  return std::fabs(det) >= 1e-8 && std::isfinite(det);
}

// Divides the transposed cofactors by the determinant. The identity fallback lets frameOf build a
// normal matrix even for a flattened frame.
Mat3 inverseOrIdentity(const Mat3& a) {
  if (!invertible(a)) return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const double det = determinant(a);
  const double k = 1.0 / det;
  return {{{k * (a[1][1] * a[2][2] - a[2][1] * a[1][2]), k * (a[2][1] * a[0][2] - a[0][1] * a[2][2]),
            k * (a[0][1] * a[1][2] - a[0][2] * a[1][1])},
           {k * (a[2][0] * a[1][2] - a[1][0] * a[2][2]), k * (a[0][0] * a[2][2] - a[2][0] * a[0][2]),
            k * (a[1][0] * a[0][2] - a[0][0] * a[1][2])},
           {k * (a[2][1] * a[1][0] - a[2][0] * a[1][1]), k * (a[2][0] * a[0][1] - a[2][1] * a[0][0]),
            k * (a[1][1] * a[0][0] - a[1][0] * a[0][1])}}};
}

Vec3d times(const Mat3& m, const Vec3d& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The result applies b first, then a. c must start at zero because the loop adds into it.
Mat3 product(const Mat3& a, const Mat3& b) {
  Mat3 c{};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 3; ++j) c[r][k] += a[r][j] * b[j][k];
  return c;
}

Mat3 transposed(const Mat3& m) {
  Mat3 t{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) t[r][c] = m[c][r];
  return t;
}

// ---- the document

namespace {

// Writes the lowest byte first whatever the machine's byte order, as .glb demands: 0x46546C67
// comes out as 67 6C 54 46, the letters "glTF".
void appendU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The .glb container: a 12-byte header, the JSON chunk padded with spaces,
// the binary chunk padded with zeros (absent when there is no buffer).
std::vector<uint8_t> glbOf(const std::string& json, const std::vector<uint8_t>& bin) {
  std::string text = json;
  while (text.size() % 4 != 0) text += ' ';
  std::vector<uint8_t> data = bin;
  while (data.size() % 4 != 0) data.push_back(0);
  // Each chunk has 8 bytes of length and type before its data, and the lengths include the
  // padding. JSON of 5 bytes and a buffer of 3 give 12 + 8 + 8 + 8 + 4 = 40.
  const size_t total = 12 + 8 + text.size() + (bin.empty() ? 0 : 8 + data.size());
  std::vector<uint8_t> out;
  out.reserve(total);
  appendU32(out, 0x46546C67);  // "glTF"
  appendU32(out, 2);
  appendU32(out, static_cast<uint32_t>(total));
  appendU32(out, static_cast<uint32_t>(text.size()));
  appendU32(out, 0x4E4F534A);  // "JSON"
  out.insert(out.end(), text.begin(), text.end());
  if (!bin.empty()) {
    appendU32(out, static_cast<uint32_t>(data.size()));
    appendU32(out, 0x004E4942);  // "BIN\0"
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

}  // namespace

GltfOutput writeGltf(const Model3ds& model, const std::string& source, const GltfOptions& options) {
  GltfOutput output;
  output.warnings = model.diagnostics.warnings;
  GltfOptions checked = options;
  // Written as !(x > 0) so that NaN is replaced too. Frame numbers are later divided by
  // framesPerSecond, so it must not be zero.
  if (!(checked.scale > 0) || !std::isfinite(checked.scale)) checked.scale = 1.0;
  if (!(checked.framesPerSecond > 0) || !std::isfinite(checked.framesPerSecond)) checked.framesPerSecond = 30.0;
  GltfBuild build(model, source, checked, output);
  build.doc["asset"] = {{"version", "2.0"}, {"generator", "Zentrova model3ds"}};

  // The order matters: meshes store material indices, nodes store mesh indices, and objectSpace
  // must be the same for both, since it decides the frame of the vertices and which meshes still
  // need a node of their own.
  const std::vector<int> materials = writeMaterials(build);
  const std::vector<bool> objectSpace = meshesWithNodes(model);
  const std::vector<int> meshes = writeMeshes(build, materials, objectSpace);
  writeNodes(build, meshes, objectSpace);

  build.doc["scene"] = 0;
  // Json::object() makes a scene without roots come out as {} instead of null.
  Json scene = Json::object();
  if (!build.roots.empty()) scene["nodes"] = build.roots;
  build.doc["scenes"] = Json::array({scene});
  if (!build.bin.empty()) {
    while (build.bin.size() % 4 != 0) build.bin.push_back(0);
    // The length is taken after the padding, so it matches the binary chunk exactly. In a .glb the
    // buffer has no uri, which tells readers to use that chunk.
    Json buffer = {{"byteLength", build.bin.size()}};
    if (!checked.binary) buffer["uri"] = checked.bufferUri;
    build.doc["buffers"] = Json::array({buffer});
  }
  // Comes after all parts are written, when the count is final.
  if (build.nonFinite != 0)
    build.warn(std::to_string(build.nonFinite) + " numbers that are not finite written as 0");

  GltfSummary& s = output.summary;
  // The contains test is needed because operator[] would insert a null member that the dump below
  // would write out.
  s.meshes = build.doc.contains("meshes") ? build.doc["meshes"].size() : 0;
  s.nodes = build.doc.contains("nodes") ? build.doc["nodes"].size() : 0;
  s.materials = build.doc.contains("materials") ? build.doc["materials"].size() : 0;
  s.textures = build.doc.contains("images") ? build.doc["images"].size() : 0;
  s.cameras = build.doc.contains("cameras") ? build.doc["cameras"].size() : 0;

  // Names are bytes as the file holds them (often Latin-1): a byte that is
  // not UTF-8 becomes U+FFFD rather than stopping the dump.
  const auto replace = nlohmann::ordered_json::error_handler_t::replace;
  // Either glb is filled, or json and buffer are. The second case moves bin away, so nothing may
  // use it afterwards.
  if (checked.binary) {
    output.glb = glbOf(build.doc.dump(-1, ' ', false, replace), build.bin);
  } else {
    output.json = build.doc.dump(1, ' ', false, replace);
    output.buffer = std::move(build.bin);
  }
  return output;
}

// The last frame appears only when something is animated. The entries of leftOut are joined by
// commas, as in "; left out: 2 textures not found, 1 map rotation".
std::string gltfSummaryLine(const std::string& outPath, const GltfOutput& output) {
  const GltfSummary& s = output.summary;
  std::string line = "wrote " + outPath + ": " + std::to_string(s.meshes) + " meshes, " + std::to_string(s.nodes) +
                     " nodes, " + std::to_string(s.materials) + " materials, " + std::to_string(s.textures) +
                     " textures, " + std::to_string(s.animatedNodes) + " animated nodes";
  if (s.animatedNodes != 0) line += " (to frame " + std::to_string(s.lastFrame) + ")";
  line += ", " + std::to_string(s.cameras) + " cameras, " + std::to_string(s.lights) + " lights";
  if (!s.leftOut.empty()) {
    line += "; left out:";
    for (size_t i = 0; i < s.leftOut.size(); ++i) line += (i == 0 ? " " : ", ") + s.leftOut[i];
  } else {
    line += "; nothing left out";
  }
  return line;
}
