#pragma once
// The glTF document under construction: the JSON, the binary buffer, the
// axis and unit change, and the writer's warnings. Internal to the writer;
// gltf.h is the way in.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model3ds/gltf.h"

using Json = nlohmann::ordered_json;
using Vec3d = std::array<double, 3>;
using Quat = std::array<double, 4>;  // x, y, z, w
using Mat3 = std::array<std::array<double, 3>, 3>;  // m[row][column]

namespace gltf_const {
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
}  // namespace gltf_const

struct GltfBuild {
  GltfBuild(const Model3ds& m, const std::string& s, const GltfOptions& o, GltfOutput& out)
      : model(m), source(s), options(o), output(out) {}

  const Model3ds& model;
  const std::string& source;
  const GltfOptions& options;
  GltfOutput& output;
  Json doc = Json::object();
  std::vector<uint8_t> bin;
  size_t nonFinite = 0;  // numbers replaced by 0
  std::vector<int> roots;

  // "source: text" to the warnings.
  void warn(const std::string& text);
  // The value, or 0 (counted) when it is not finite.
  double clean(double v);
  // A 3DS position or length in glTF axes and metres.
  Vec3d point(double x, double y, double z);
  // A 3DS direction in glTF axes (no scale).
  static Vec3d direction(double x, double y, double z) { return {x, z, -y}; }
  // A rotation of 3DS space as the same rotation of glTF space.
  static Quat rotation(const Quat& q) { return {q[0], q[2], -q[1], q[3]}; }

  // Appends bytes, 4-byte aligned, as a buffer view; returns its index.
  int addView(const void* data, size_t bytes, int target);
  // An accessor over a new view of count elements of type ("SCALAR", "VEC3"...).
  int addFloats(const std::vector<float>& values, const char* type, int components, int target, bool bounds);
  int addIndices(const std::vector<uint32_t>& indices, uint32_t vertexCount);
  // Appends to a top-level array; returns the new element's index.
  int append(const char* array, Json value);
};

// The parts of the document, in the order writeGltf calls them.
// Materials and textures; returns the glTF material of each 3DS material.
std::vector<int> writeMaterials(GltfBuild& build);
// Meshes: returns the glTF mesh of each 3DS mesh (-1: none). objectSpace[i]
// says whether mesh i is written in its object's frame (it has a key-frame
// node) rather than in world space.
std::vector<int> writeMeshes(GltfBuild& build, const std::vector<int>& materials,
                             const std::vector<bool>& objectSpace);
// Which meshes some key-frame object node shows.
std::vector<bool> meshesWithNodes(const Model3ds& model);
// Key-frame nodes with their animation, then static nodes for meshes
// without one, cameras and lights.
void writeNodes(GltfBuild& build, const std::vector<int>& meshes, const std::vector<bool>& objectSpace);

// Small vector algebra.
Quat axisAngle(double x, double y, double z, double angle);
Quat multiply(const Quat& a, const Quat& b);
Quat fromAxes(const Vec3d& x, const Vec3d& y, const Vec3d& z);  // rotation whose columns are x, y, z
Vec3d normalized(const Vec3d& v);  // unchanged when zero
Vec3d cross(const Vec3d& a, const Vec3d& b);
bool invertible(const Mat3& m);         // |det| >= 1e-8, as the loader decides
Mat3 inverseOrIdentity(const Mat3& m);  // identity when not invertible
Vec3d times(const Mat3& m, const Vec3d& v);
Mat3 product(const Mat3& a, const Mat3& b);
Mat3 transposed(const Mat3& m);
