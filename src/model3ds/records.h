#pragma once
// The records a 3DS file turns into: materials with their texture maps,
// triangle meshes with their faces, lights and cameras. Plain values; the
// readers in Model3ds build them complete and append them by copy.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Three single-precision floats: a position, a normal, a tangent.
struct Vec3f {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // Scales to length 1 (length taken in double); a zero-length triple is
  // returned unchanged.
  Vec3f& normalize();
};

// Texture coordinates s, t.
struct Vec2f {
  float s = 0.0f;
  float t = 0.0f;
};

// Base of every record that carries a name (materials, meshes, lights, cameras).
class NamedItem {
 public:
  NamedItem() = default;
  NamedItem(const NamedItem&) = default;
  NamedItem& operator=(const NamedItem&) = default;
  virtual ~NamedItem() = default;

  virtual std::string& name() { return name_; }
  virtual void setName(const std::string& text) { name_ = text; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// One texture map of a material.
struct TextureMap {
  float strength = 0.0f;        // map amount as a fraction (percentage x 0.01)
  char fileName[256] = {};      // zero-terminated image file name
  float uScale = 1.0f;
  float vScale = 1.0f;
  float uOffset = 0.0f;
  float vOffset = 0.0f;
  float rotation = 0.0f;        // as stored in the file
};

using ColourRgb = std::array<float, 3>;

class Material : public NamedItem {
 public:
  uint32_t index = 0;           // position in Model::materials, set when appended
  TextureMap textureMap;        // 0xA200
  TextureMap textureMap2;       // 0xA33A
  TextureMap opacityMap;        // 0xA210
  TextureMap reflectionMap;     // 0xA220: only strength and fileName
  TextureMap bumpMap;           // 0xA230
  TextureMap specularMap;       // 0xA204
  ColourRgb ambient{0, 0, 0};   // 0xA010
  ColourRgb diffuse{0, 0, 0};   // 0xA020
  ColourRgb specular{0, 0, 0};  // 0xA030
  float shininess = 0.0f;       // 0xA040, within [0, 1]
  float transparency = 0.0f;    // 0xA050, within [0, 1]
  int32_t shading = 2;          // 0xA100 (0..4), or 0 through 0xA085
  bool twoSided = false;        // 0xA081 present: both faces drawn
};

// One triangle. Corners index the mesh's per-vertex arrays.
struct Face {
  uint16_t a = 0;
  uint16_t b = 0;
  uint16_t c = 0;
  uint32_t smoothing = 1;       // smoothing-group value (0x4150)
  Vec3f normal;                 // unit face normal
  Vec3f tangent;
  Vec3f binormal;
  uint32_t material = 0;        // index into Model::materials
};

using Triangle = std::array<uint16_t, 3>;

// A triangle mesh. The six per-vertex arrays always have the same length
// (the vertex count); triangles and faces have the same length (the face
// count). localMatrix is column-major: 0-2 the X axis, 4-6 Y, 8-10 Z, 12-14
// the origin, 3/7/11 zero and 15 one.
class Mesh : public NamedItem {
 public:
  std::vector<Vec3f> positions;
  std::vector<Vec3f> normals;
  std::vector<Vec3f> binormals;
  std::vector<Vec3f> tangents;
  std::vector<Vec2f> texCoords;
  std::vector<Vec2f> texCoords2;    // always equal to texCoords
  std::vector<Triangle> triangles;  // corner triples for drawing, one per face
  std::vector<Face> faces;
  std::array<float, 16> localMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<uint32_t> groupMaterials;  // material index of each material group, file order

  Mesh() = default;
  Mesh(const Mesh&) = default;
  Mesh(Mesh&&) = default;
  Mesh& operator=(const Mesh&) = default;
  Mesh& operator=(Mesh&&) = default;
  ~Mesh() override = default;

  // Sets all six per-vertex arrays to n elements; new elements are zero.
  void resizeVertices(size_t n);
  size_t vertexCount() const { return positions.size(); }
};

class ModelLight : public NamedItem {
 public:
  Vec3f position;               // first 12 bytes of 0x4600
  ColourRgb colour{0, 0, 0};    // a colour child; the last one read wins
  Vec3f target;                 // 0x4610 (spotlight)
  float hotspot = 0.0f;         // 0x4610
  float falloff = 0.0f;         // 0x4610
  float outerRange = 1000.0f;   // 0x465A
  float innerRange = 100.0f;    // 0x4659
};

class ModelCamera : public NamedItem {
 public:
  Vec3f position;
  Vec3f target;
  float roll = 0.0f;
  float fieldOfView = 80.0f;    // degrees: 2400 / lens
  float nearRange = 10.0f;      // 0x4720
  float farRange = 10000.0f;    // 0x4720
};
