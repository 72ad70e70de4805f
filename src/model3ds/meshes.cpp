// Triangle-mesh chunks (0x4100): vertices, mapping coordinates, faces with
// their material groups and smoothing groups, and the local matrix.
#include <algorithm>

#include "model3ds/model3ds.h"

void Mesh::resizeVertices(size_t n) {
  positions.resize(n);
  normals.resize(n);
  binormals.resize(n);
  tangents.resize(n);
  texCoords.resize(n);
  texCoords2.resize(n);
}

uint32_t Model3ds::fitCount(uint32_t count, uint32_t recordBytes, const ChunkRef& chunk, const char* what,
                            const std::string& owner) {
  const uint32_t end = std::min(chunk.end, size);
  const uint32_t fits = cursor < end ? (end - cursor) / recordBytes : 0;
  if (count <= fits) return count;
  warn(std::string(what) + " of \"" + owner + "\" claims " + std::to_string(count) + " entries, its chunk holds " +
       std::to_string(fits));
  return fits;
}

void Model3ds::readMesh(const ChunkRef& chunk) {
  Mesh mesh;
  mesh.setName(objectName);
  seek(chunk.start);
  forEachChild(chunk, [&](const ChunkRef& g) {
    switch (g.id) {
      case 0x4110: {  // vertex list
        uint32_t n = readU16();
        n = fitCount(n, 12, g, "vertex list", mesh.name());
        mesh.resizeVertices(n);
        for (Vec3f& p : mesh.positions) {
          p.x = readF32();
          p.y = readF32();
          p.z = readF32();
        }
        break;
      }
      case 0x4140: {  // mapping coordinates; those beyond the vertex count are dropped
        uint32_t n = readU16();
        n = fitCount(n, 8, g, "mapping coordinates", mesh.name());
        if (mesh.positions.empty()) mesh.resizeVertices(n);
        for (uint32_t i = 0; i < n; ++i) {
          Vec2f st;
          st.s = readF32();
          st.t = readF32();
          if (i < mesh.vertexCount()) mesh.texCoords[i] = mesh.texCoords2[i] = st;
        }
        break;
      }
      case 0x4120:
        readFaces(g, mesh);
        break;
      case 0x4160: {  // twelve floats: X, Y, Z axes and origin
        float f[12];
        for (float& v : f) v = readF32();
        mesh.localMatrix = {f[0], f[1], f[2], 0, f[3], f[4], f[5], 0, f[6], f[7], f[8], 0, f[9], f[10], f[11], 1};
        break;
      }
      default:
        break;
    }
  });

  // A face naming a vertex the mesh does not have cannot be drawn or lit:
  // it is dropped (after the material and smoothing groups, which count
  // faces in file order, have been applied).
  const size_t vertexCount = mesh.vertexCount();
  size_t kept = 0;
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    const Face& f = mesh.faces[i];
    if (f.a < vertexCount && f.b < vertexCount && f.c < vertexCount) mesh.faces[kept++] = f;
  }
  if (kept != mesh.faces.size()) {
    warn("mesh \"" + mesh.name() + "\": " + std::to_string(mesh.faces.size() - kept) + " of " +
         std::to_string(mesh.faces.size()) + " faces name a vertex beyond its " + std::to_string(vertexCount) +
         " vertices; dropped");
    mesh.faces.resize(kept);
    mesh.triangles.resize(kept);
  }

  diagnostics.verticesAsRead.push_back(static_cast<uint32_t>(vertexCount));
  meshes.push_back(std::move(mesh));
}

void Model3ds::readFaces(const ChunkRef& chunk, Mesh& mesh) {
  seek(chunk.start);
  uint32_t n = readU16();
  n = fitCount(n, 8, chunk, "face list", mesh.name());
  mesh.triangles.assign(n, Triangle{0, 0, 0});
  mesh.faces.assign(n, Face());
  for (Face& f : mesh.faces) {
    f.a = readU16();
    f.b = readU16();
    f.c = readU16();
    readU16();  // face flags: not used
  }

  // Children follow the face data.
  forEachChild(chunk, [&](const ChunkRef& g) {
    if (g.id == 0x4130) {  // material group: name, count, face indices
      char name[20];
      readString(name, sizeof name, g.end);
      const Material* material = materialNamed(name);
      if (material == nullptr) {
        warn("mesh \"" + mesh.name() + "\": material group names no known material \"" + name + "\"; ignored");
        return;
      }
      const uint32_t index = material->index;
      mesh.groupMaterials.push_back(index);
      uint32_t k = readU16();
      k = fitCount(k, 2, g, "material group", mesh.name());
      uint32_t outside = 0;
      for (uint32_t j = 0; j < k; ++j) {
        const uint16_t face = readU16();
        if (face < mesh.faces.size()) mesh.faces[face].material = index;
        else ++outside;
      }
      if (outside != 0)
        warn("mesh \"" + mesh.name() + "\": material group \"" + name + "\" lists " + std::to_string(outside) +
             " faces beyond its " + std::to_string(mesh.faces.size()) + "; ignored");
    } else if (g.id == 0x4150) {  // smoothing groups, one 32-bit value per face
      uint32_t count = static_cast<uint32_t>(mesh.faces.size());
      count = fitCount(count, 4, g, "smoothing-group list", mesh.name());
      for (uint32_t i = 0; i < count; ++i) mesh.faces[i].smoothing = readU32();
    }
  });
}
