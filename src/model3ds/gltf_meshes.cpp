// Materials, textures and meshes of the glTF document.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "model3ds/gltf_build.h"

namespace {

// The base name of a texture file as the 3DS file names it: what follows the
// last '/', '\' or ':', so that no name can point outside the model's folder.
std::string baseName(const char* fileName) {
  std::string name = fileName;
  const size_t cut = name.find_last_of("/\\:");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  if (name == "." || name == "..") name.clear();
  return name;
}

// A name safe as a URI and as a file name: letters, digits, '.', '_', '-'.
std::string safeName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) out += (std::isalnum(c) || c == '.' || c == '_' || c == '-') ? static_cast<char>(c) : '_';
  if (out.empty() || out[0] == '.') out.insert(0, "texture");
  return out;
}

const char* mimeTypeOf(const std::vector<uint8_t>& bytes) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() >= 8 && std::equal(png, png + 8, bytes.begin())) return "image/png";
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return "image/jpeg";
  return nullptr;
}

double luminance(const ColourRgb& c) { return 0.2125 * c[0] + 0.7154 * c[1] + 0.0721 * c[2]; }

double unit(GltfBuild& build, double v) { return std::min(1.0, std::max(0.0, build.clean(v))); }

// Images and textures, one per distinct file name; -1 when the image is
// missing or of a kind glTF does not take.
struct TextureTable {
  std::map<std::string, int> byName;
  size_t missing = 0, otherKind = 0;
};

int textureFor(GltfBuild& build, TextureTable& table, const char* fileName) {
  const std::string name = baseName(fileName);
  if (name.empty()) return -1;
  const auto known = table.byName.find(name);
  if (known != table.byName.end()) return known->second;
  int texture = -1;
  std::vector<uint8_t> bytes;
  if (!build.options.readImage || !build.options.readImage(name, bytes)) {
    build.warn("texture \"" + name + "\" not found beside the model; written without it");
    ++table.missing;
  } else if (const char* mime = mimeTypeOf(bytes)) {
    Json image = {{"name", name}};
    if (build.options.binary) {
      image["bufferView"] = build.addView(bytes.data(), bytes.size(), 0);
      image["mimeType"] = mime;
    } else {
      std::string file = safeName(name);
      for (int n = 2; std::any_of(build.output.images.begin(), build.output.images.end(),
                                  [&](const GltfFile& f) { return f.name == file; });
           ++n)
        file = std::to_string(n) + "-" + safeName(name);
      image["uri"] = file;
      build.output.images.push_back({file, std::move(bytes)});
    }
    const int index = build.append("images", std::move(image));
    texture = build.append("textures", {{"source", index}});
  } else {
    build.warn("texture \"" + name + "\" is neither JPEG nor PNG; written without it");
    ++table.otherKind;
  }
  table.byName.emplace(name, texture);
  return texture;
}

std::string count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::vector<int> writeMaterials(GltfBuild& build) {
  std::vector<int> result;
  TextureTable textures;
  bool transformUsed = false;
  size_t rotatedMaps = 0, otherMaps = 0;
  for (const Material& m : build.model.materials) {
    // Colours and shininess to metallic-roughness as obj2gltf converts
    // traditional materials: metallic 0; roughness 1 - shininess, lowered by
    // (1 - specular luminance) when that luminance is below 0.1.
    double roughness = 1.0 - unit(build, m.shininess);
    const double specular = luminance(m.specular);
    if (specular < 0.1) roughness *= 1.0 - std::max(0.0, specular);
    const double alpha = 1.0 - unit(build, m.transparency);
    Json pbr = {{"metallicFactor", 0.0}, {"roughnessFactor", unit(build, roughness)}};
    const int texture = textureFor(build, textures, m.textureMap.fileName);
    if (texture >= 0) {
      // The texture carries the colour; the factor keeps only the transparency.
      pbr["baseColorFactor"] = {1.0, 1.0, 1.0, alpha};
      Json info = {{"index", texture}};
      const TextureMap& map = m.textureMap;
      const double su = build.clean(map.uScale), sv = build.clean(map.vScale);
      const double ou = build.clean(map.uOffset), ov = build.clean(map.vOffset);
      if (su != 1.0 || sv != 1.0 || ou != 0.0 || ov != 0.0) {
        // 3DS: (u, v) -> (u * su + ou, v * sv + ov) with v up; glTF's v runs
        // down (v' = 1 - v), which turns the v offset into 1 - sv - ov.
        info["extensions"]["KHR_texture_transform"] = {{"offset", {ou, 1.0 - sv - ov}}, {"scale", {su, sv}}};
        transformUsed = true;
      }
      if (build.clean(map.rotation) != 0.0) ++rotatedMaps;
      pbr["baseColorTexture"] = std::move(info);
    } else {
      pbr["baseColorFactor"] = {unit(build, m.diffuse[0]), unit(build, m.diffuse[1]), unit(build, m.diffuse[2]), alpha};
    }
    for (const TextureMap* other : {&m.textureMap2, &m.opacityMap, &m.bumpMap, &m.specularMap})
      if (other->fileName[0] != '\0') ++otherMaps;
    Json material = {{"name", m.name()}, {"pbrMetallicRoughness", std::move(pbr)}};
    if (alpha < 1.0) material["alphaMode"] = "BLEND";
    if (m.twoSided) material["doubleSided"] = true;
    result.push_back(build.append("materials", std::move(material)));
  }
  if (transformUsed) build.doc["extensionsUsed"].push_back("KHR_texture_transform");
  std::vector<std::string>& leftOut = build.output.summary.leftOut;
  if (textures.missing != 0) leftOut.push_back(count(textures.missing, "texture not found", "textures not found"));
  if (textures.otherKind != 0)
    leftOut.push_back(count(textures.otherKind, "texture neither JPEG nor PNG", "textures neither JPEG nor PNG"));
  if (rotatedMaps != 0) leftOut.push_back(count(rotatedMaps, "map rotation", "map rotations"));
  if (otherMaps != 0)
    leftOut.push_back(count(otherMaps, "second, opacity, bump or specular map", "second, opacity, bump and specular maps"));
  return result;
}

namespace {

// How a mesh's loader positions become the positions written: p' = a p + b,
// normals n' = normalMatrix n. The loader keeps a mesh paired with a node
// (index below the node count) in its local frame with the axis lengths
// kept; every other mesh as the file stores it, in world space.
struct MeshFrame {
  Mat3 a{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  Vec3d b{0, 0, 0};
  Mat3 normalMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

MeshFrame frameOf(const Model3ds& model, size_t i, bool objectSpace) {
  const std::array<float, 16>& l = model.meshes[i].localMatrix;
  const Mat3 axes{{{l[0], l[4], l[8]}, {l[1], l[5], l[9]}, {l[2], l[6], l[10]}}};
  const Vec3d origin{l[12], l[13], l[14]};
  const bool singular = !invertible(axes);
  const Mat3 identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  MeshFrame f;
  if (i < model.nodes.size()) {
    // Loader position = diag(s) * inverse(axes) * (p - origin): undo the kept lengths first.
    Mat3 unscale = identity;
    for (int k = 0; k < 3; ++k) {
      const double s = std::sqrt(double(l[4 * k]) * l[4 * k] + double(l[4 * k + 1]) * l[4 * k + 1] +
                                 double(l[4 * k + 2]) * l[4 * k + 2]);
      unscale[k][k] = s > 1e-12 && std::isfinite(s) ? 1.0 / s : 1.0;
    }
    if (objectSpace) {
      f.a = unscale;
    } else {
      f.a = product(singular ? identity : axes, unscale);
      f.b = origin;
    }
  } else if (objectSpace) {
    f.a = singular ? identity : inverseOrIdentity(axes);
    const Vec3d shifted = times(f.a, origin);
    f.b = {-shifted[0], -shifted[1], -shifted[2]};
  }
  f.normalMatrix = transposed(inverseOrIdentity(f.a));
  return f;
}

}  // namespace

std::vector<int> writeMeshes(GltfBuild& build, const std::vector<int>& materials,
                             const std::vector<bool>& objectSpace) {
  const Model3ds& model = build.model;
  std::vector<int> result(model.meshes.size(), -1);
  size_t empty = 0;
  for (size_t i = 0; i < model.meshes.size(); ++i) {
    const Mesh& mesh = model.meshes[i];
    const uint32_t vertices = static_cast<uint32_t>(mesh.vertexCount());
    // Triangles by material, in face order; a face naming no material gets glTF's default.
    std::map<uint32_t, std::vector<uint32_t>> byMaterial;
    for (size_t f = 0; f < mesh.triangles.size(); ++f) {
      const Triangle& t = mesh.triangles[f];
      if (t[0] >= vertices || t[1] >= vertices || t[2] >= vertices) continue;
      const uint32_t material = f < mesh.faces.size() ? mesh.faces[f].material : UINT32_MAX;
      std::vector<uint32_t>& list = byMaterial[material < materials.size() ? material : UINT32_MAX];
      list.insert(list.end(), {t[0], t[1], t[2]});
    }
    if (vertices == 0 || byMaterial.empty()) {
      ++empty;
      continue;
    }
    const MeshFrame frame = frameOf(model, i, objectSpace[i]);
    std::vector<float> positions, normals, uvs;
    bool mapped = false;
    for (uint32_t v = 0; v < vertices; ++v) {
      const Vec3f& p = mesh.positions[v];
      const Vec3d q = times(frame.a, {p.x, p.y, p.z});
      const Vec3d out = build.point(q[0] + frame.b[0], q[1] + frame.b[1], q[2] + frame.b[2]);
      positions.insert(positions.end(), {float(out[0]), float(out[1]), float(out[2])});
      const Vec3f& n = mesh.normals[v];
      const Vec3d m = times(frame.normalMatrix, {build.clean(n.x), build.clean(n.y), build.clean(n.z)});
      Vec3d d = normalized(GltfBuild::direction(m[0], m[1], m[2]));
      // glTF normals must have unit length: a vertex no face shapes points up.
      if (!(std::fabs(d[0]) + std::fabs(d[1]) + std::fabs(d[2]) > 0)) d = {0, 1, 0};
      normals.insert(normals.end(), {float(d[0]), float(d[1]), float(d[2])});
      const Vec2f& uv = mesh.texCoords[v];
      const float s = float(build.clean(uv.s)), t = float(build.clean(uv.t));
      if (s != 0.0f || t != 0.0f) mapped = true;
      uvs.insert(uvs.end(), {s, 1.0f - t});
    }
    Json attributes = {{"POSITION", build.addFloats(positions, "VEC3", 3, gltf_const::kArrayBuffer, true)},
                       {"NORMAL", build.addFloats(normals, "VEC3", 3, gltf_const::kArrayBuffer, false)}};
    if (mapped) attributes["TEXCOORD_0"] = build.addFloats(uvs, "VEC2", 2, gltf_const::kArrayBuffer, false);
    Json primitives = Json::array();
    for (const auto& [material, indices] : byMaterial) {
      Json primitive = {{"attributes", attributes}, {"indices", build.addIndices(indices, vertices)}};
      if (material != UINT32_MAX) primitive["material"] = materials[material];
      primitives.push_back(std::move(primitive));
    }
    result[i] = build.append("meshes", {{"name", mesh.name()}, {"primitives", std::move(primitives)}});
  }
  if (empty != 0) build.output.summary.leftOut.push_back(count(empty, "mesh without faces", "meshes without faces"));
  return result;
}
