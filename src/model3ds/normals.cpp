// Face and vertex normals with the smoothing-group split, and per-vertex
// tangents and binormals for bump mapping. Single-precision arithmetic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model3ds/model3ds.h"
#include "model3ds/post_process.h"

Vec3f& Vec3f::normalize() {
  const double length =
      std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
  if (length != 0.0) {
    const double r = 1.0 / length;
    x = static_cast<float>(x * r);
    y = static_cast<float>(y * r);
    z = static_cast<float>(z * r);
  }
  return *this;
}

namespace {

Vec3f operator-(const Vec3f& a, const Vec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3f& operator+=(Vec3f& a, const Vec3f& b) {
  a.x += b.x;
  a.y += b.y;
  a.z += b.z;
  return a;
}

Vec3f cross(const Vec3f& a, const Vec3f& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool finite(const Vec3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool cornersValid(const Face& f, size_t vertexCount) {
  return f.a < vertexCount && f.b < vertexCount && f.c < vertexCount;
}

// For every vertex, the faces that use it in ascending face order, a face
// listed once per corner that uses the vertex (compressed rows).
struct VertexFaces {
  std::vector<uint32_t> offsets;  // vertexCount + 1 entries
  std::vector<uint32_t> faces;

  VertexFaces(const Mesh& mesh) {
    const size_t count = mesh.vertexCount();
    offsets.assign(count + 1, 0);
    for (const Face& f : mesh.faces) {
      if (!cornersValid(f, count)) continue;
      ++offsets[f.a + 1];
      ++offsets[f.b + 1];
      ++offsets[f.c + 1];
    }
    for (size_t v = 0; v < count; ++v) offsets[v + 1] += offsets[v];
    faces.resize(offsets[count]);
    std::vector<uint32_t> fill(offsets.begin(), offsets.end() - 1);
    for (uint32_t i = 0; i < mesh.faces.size(); ++i) {
      const Face& f = mesh.faces[i];
      if (!cornersValid(f, count)) continue;
      faces[fill[f.a]++] = i;
      faces[fill[f.b]++] = i;
      faces[fill[f.c]++] = i;
    }
  }
  const uint32_t* begin(size_t v) const { return faces.data() + offsets[v]; }
  const uint32_t* end(size_t v) const { return faces.data() + offsets[v + 1]; }
};

// The faces of one vertex grouped by exact smoothing value, in the order the
// values first appear. Sorting keeps this linear-logarithmic however many
// distinct values meet at the vertex; the buffers are reused from vertex to
// vertex.
struct SmoothingGroups {
  std::vector<uint32_t> order;  // entries of the vertex's face list, sorted by value
  struct Run {
    uint32_t firstEntry;  // where its value first appears in the face list
    uint32_t begin, end;  // its entries: order[begin .. end)
  };
  std::vector<Run> runs;  // one per distinct value, in order of first appearance

  void build(const Mesh& mesh, const uint32_t* first, const uint32_t* last) {
    const uint32_t n = static_cast<uint32_t>(last - first);
    order.resize(n);
    for (uint32_t i = 0; i < n; ++i) order[i] = i;
    auto value = [&](uint32_t entry) { return mesh.faces[first[entry]].smoothing; };
    std::stable_sort(order.begin(), order.end(), [&](uint32_t l, uint32_t r) { return value(l) < value(r); });
    runs.clear();
    for (uint32_t i = 0; i < n; ++i) {
      if (i == 0 || value(order[i]) != value(order[i - 1])) runs.push_back({order[i], i, i});
      runs.back().end = i + 1;
    }
    std::sort(runs.begin(), runs.end(), [](const Run& l, const Run& r) { return l.firstEntry < r.firstEntry; });
  }
};

// Appends a copy of vertex v to the six per-vertex arrays; the second
// coordinate set takes v's entry of the first.
void duplicateVertex(Mesh& mesh, size_t v) {
  const Vec3f position = mesh.positions[v], normal = mesh.normals[v];
  const Vec3f binormal = mesh.binormals[v], tangent = mesh.tangents[v];
  const Vec2f st = mesh.texCoords[v];
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.binormals.push_back(binormal);
  mesh.tangents.push_back(tangent);
  mesh.texCoords.push_back(st);
  mesh.texCoords2.push_back(st);
}

// Splits every vertex shared by faces of different smoothing values: faces of
// the first value keep it, each further value gets its own copy. Returns
// false when a copy would need an index beyond 16 bits; the split stops
// there and the remaining vertices stay shared.
bool splitBySmoothing(Mesh& mesh, const VertexFaces& table) {
  const size_t original = mesh.vertexCount();
  SmoothingGroups groups;
  auto mixed = [&](const uint32_t* first, const uint32_t* last) {
    const uint32_t value = mesh.faces[*first].smoothing;
    return std::any_of(first, last, [&](uint32_t f) { return mesh.faces[f].smoothing != value; });
  };
  // Count the copies first, so the six arrays grow once.
  size_t copies = 0;
  for (size_t v = 0; v < original; ++v) {
    if (table.begin(v) == table.end(v) || !mixed(table.begin(v), table.end(v))) continue;
    groups.build(mesh, table.begin(v), table.end(v));
    copies += groups.runs.size() - 1;
  }
  const size_t total = std::min<size_t>(Model3ds::kMaxVertices, original + copies);
  mesh.positions.reserve(total);
  mesh.normals.reserve(total);
  mesh.binormals.reserve(total);
  mesh.tangents.reserve(total);
  mesh.texCoords.reserve(total);
  mesh.texCoords2.reserve(total);

  for (size_t v = 0; v < original; ++v) {
    const uint32_t* first = table.begin(v);
    const uint32_t* last = table.end(v);
    if (first == last || !mixed(first, last)) continue;
    groups.build(mesh, first, last);
    // The first group (the first face's value) keeps v; each further one gets a copy.
    for (size_t g = 1; g < groups.runs.size(); ++g) {
      if (mesh.vertexCount() >= Model3ds::kMaxVertices) return false;
      duplicateVertex(mesh, v);
      const uint16_t w = static_cast<uint16_t>(mesh.vertexCount() - 1);
      const SmoothingGroups::Run& run = groups.runs[g];
      for (uint32_t i = run.begin; i < run.end; ++i) {
        Face& f = mesh.faces[first[groups.order[i]]];
        if (f.a == v) f.a = w;
        if (f.b == v) f.b = w;
        if (f.c == v) f.c = w;
      }
    }
  }
  return true;
}

}  // namespace

bool computeNormals(Mesh& mesh, bool split) {
  mesh.resizeVertices(mesh.vertexCount());  // the six arrays share one length
  const std::vector<Vec3f>& p = mesh.positions;
  for (Face& f : mesh.faces) {
    if (!cornersValid(f, p.size())) {
      f.normal = Vec3f();
      continue;
    }
    // Right-handed normal of the corner order a, b, c.
    f.normal = cross(p[f.b] - p[f.c], p[f.b] - p[f.a]).normalize();
  }

  bool complete = true;
  VertexFaces table(mesh);
  if (split) {
    complete = splitBySmoothing(mesh, table);
    table = VertexFaces(mesh);
  }

  for (size_t v = 0; v < mesh.vertexCount(); ++v) {
    Vec3f sum;
    for (const uint32_t* f = table.begin(v); f != table.end(v); ++f) sum += mesh.faces[*f].normal;
    mesh.normals[v] = sum.normalize();
  }

  mesh.triangles.resize(mesh.faces.size());
  for (size_t i = 0; i < mesh.faces.size(); ++i)
    mesh.triangles[i] = {mesh.faces[i].a, mesh.faces[i].b, mesh.faces[i].c};
  return complete;
}

void computeTangents(Mesh& mesh) {
  mesh.resizeVertices(mesh.vertexCount());
  const std::vector<Vec3f>& p = mesh.positions;
  const std::vector<Vec2f>& uv = mesh.texCoords;
  for (Face& f : mesh.faces) {
    f.tangent = Vec3f();
    f.binormal = Vec3f();
    if (!cornersValid(f, p.size())) continue;
    const float ds1 = uv[f.b].s - uv[f.a].s, dt1 = uv[f.b].t - uv[f.a].t;
    const float ds2 = uv[f.c].s - uv[f.a].s, dt2 = uv[f.c].t - uv[f.a].t;
    // n = e1 x e2 with e = (dP.k, ds, dt); its x component, the mapping's
    // signed area, is the same for every axis k.
    const float nx = ds1 * dt2 - dt1 * ds2;
    if (nx == 0.0f) continue;  // degenerate mapping: no tangent direction
    Vec3f tangent, binormal;
    float* t[3] = {&tangent.x, &tangent.y, &tangent.z};
    float* b[3] = {&binormal.x, &binormal.y, &binormal.z};
    const float dp1[3] = {p[f.b].x - p[f.a].x, p[f.b].y - p[f.a].y, p[f.b].z - p[f.a].z};
    const float dp2[3] = {p[f.c].x - p[f.a].x, p[f.c].y - p[f.a].y, p[f.c].z - p[f.a].z};
    for (int k = 0; k < 3; ++k) {
      const float ny = dt1 * dp2[k] - dp1[k] * dt2;
      const float nz = dp1[k] * ds2 - ds1 * dp2[k];
      *t[k] = -ny / nx;
      *b[k] = -nz / nx;
    }
    // A mapping so thin that the quotients overflow contributes nothing either.
    if (finite(tangent) && finite(binormal)) {
      f.tangent = tangent;
      f.binormal = binormal;
    }
  }

  const VertexFaces table(mesh);
  for (size_t v = 0; v < mesh.vertexCount(); ++v) {
    Vec3f sum;
    for (const uint32_t* f = table.begin(v); f != table.end(v); ++f) sum += mesh.faces[*f].tangent;
    if (!finite(sum)) sum = Vec3f();
    mesh.tangents[v] = sum.normalize();
    mesh.binormals[v] = cross(mesh.tangents[v], mesh.normals[v]).normalize();
  }
}
