// Triangle-mesh chunks: vertices, mapping coordinates, faces with
// their material groups and smoothing groups, and the local matrix.
#include <algorithm>

#include "model3ds/chunk_ids.h"
#include "model3ds/parse.h"

void Mesh::resizeVertices(size_t n) {
  positions.resize(n);
  normals.resize(n);
  binormals.resize(n);
  tangents.resize(n);
  texCoords.resize(n);
  texCoords2.resize(n);
}

void readMesh(ModelParse& parse, const ChunkRef& chunk, const std::string& name) {
  ChunkReader& in = parse.in;
  Mesh mesh;
  mesh.setName(name);
  in.seek(chunk.start);
  in.forEachChild(chunk, [&](const ChunkRef& g) {
    switch (g.id) {
      case chunk_id::kVertexList: {
        uint32_t n = in.readU16();
        n = parse.fitCount(n, 12, g, "vertex list", mesh.name());
        mesh.resizeVertices(n);
        for (Vec3f& p : mesh.positions) {
          p.x = in.readF32();
          p.y = in.readF32();
          p.z = in.readF32();
        }
        break;
      }
      case chunk_id::kMappingCoords: {  // those beyond the vertex count are dropped
        uint32_t n = in.readU16();
        n = parse.fitCount(n, 8, g, "mapping coordinates", mesh.name());
        if (mesh.positions.empty()) mesh.resizeVertices(n);
        for (uint32_t i = 0; i < n; ++i) {
          Vec2f st;
          st.s = in.readF32();
          st.t = in.readF32();
          if (i < mesh.vertexCount()) mesh.texCoords[i] = mesh.texCoords2[i] = st;
        }
        break;
      }
      case chunk_id::kFaceList:
        readFaces(parse, g, mesh);
        break;
      case chunk_id::kLocalMatrix: {  // twelve floats: X, Y, Z axes and origin
        float f[12];
        for (float& v : f) v = in.readF32();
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
    parse.warn("mesh \"" + mesh.name() + "\": " + std::to_string(mesh.faces.size() - kept) + " of " +
         std::to_string(mesh.faces.size()) + " faces name a vertex beyond its " + std::to_string(vertexCount) +
         " vertices; dropped");
    mesh.faces.resize(kept);
    mesh.triangles.resize(kept);
  }

  parse.report.verticesAsRead.push_back(static_cast<uint32_t>(vertexCount));
  parse.model.meshes.push_back(std::move(mesh));
}

void readFaces(ModelParse& parse, const ChunkRef& chunk, Mesh& mesh) {
  ChunkReader& in = parse.in;
  in.seek(chunk.start);
  uint32_t n = in.readU16();
  n = parse.fitCount(n, 8, chunk, "face list", mesh.name());
  mesh.triangles.assign(n, Triangle{0, 0, 0});
  mesh.faces.assign(n, Face());
  for (Face& f : mesh.faces) {
    f.a = in.readU16();
    f.b = in.readU16();
    f.c = in.readU16();
    in.readU16();  // face flags: not used
  }

  // Children follow the face data.
  in.forEachChild(chunk, [&](const ChunkRef& g) {
    if (g.id == chunk_id::kFaceMaterial) {  // material group: name, count, face indices
      char name[20];
      in.readString(name, sizeof name, g.end);
      const Material* material = parse.materialNamed(name);
      if (material == nullptr) {
        parse.warn("mesh \"" + mesh.name() + "\": material group names no known material \"" + name + "\"; ignored");
        return;
      }
      const uint32_t index = material->index;
      mesh.groupMaterials.push_back(index);
      uint32_t k = in.readU16();
      k = parse.fitCount(k, 2, g, "material group", mesh.name());
      uint32_t outside = 0;
      for (uint32_t j = 0; j < k; ++j) {
        const uint16_t face = in.readU16();
        if (face < mesh.faces.size()) mesh.faces[face].material = index;
        else ++outside;
      }
      if (outside != 0)
        parse.warn("mesh \"" + mesh.name() + "\": material group \"" + name + "\" lists " + std::to_string(outside) +
             " faces beyond its " + std::to_string(mesh.faces.size()) + "; ignored");
    } else if (g.id == chunk_id::kSmoothingGroups) {  // one 32-bit value per face
      uint32_t count = static_cast<uint32_t>(mesh.faces.size());
      count = parse.fitCount(count, 4, g, "smoothing-group list", mesh.name());
      for (uint32_t i = 0; i < count; ++i) mesh.faces[i].smoothing = in.readU32();
    }
  });
}
