#pragma once
// A tiny writer of 3DS chunk trees for building test inputs byte by byte.
//   ChunkWriter w;
//   w.begin(0x4D4D).begin(0x3D3D).end().end();
// begin() writes a header whose length end() fills in; values are little-endian.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ChunkWriter {
 public:
  std::vector<uint8_t> bytes;

  ChunkWriter& u8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  ChunkWriter& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  ChunkWriter& s16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
  ChunkWriter& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  ChunkWriter& f32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u32(u);
  }
  ChunkWriter& floats(std::initializer_list<float> values) {
    for (float v : values) f32(v);
    return *this;
  }
  // Zero-terminated.
  ChunkWriter& str(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return u8(0);
  }

  // Opens a chunk; its length is written by the matching end().
  ChunkWriter& begin(uint16_t id) {
    open_.push_back(bytes.size());
    return u16(id).u32(0);
  }
  ChunkWriter& end() {
    const size_t at = open_.back();
    open_.pop_back();
    const uint32_t length = static_cast<uint32_t>(bytes.size() - at);
    for (int i = 0; i < 4; ++i) bytes[at + 2 + i] = static_cast<uint8_t>(length >> (8 * i));
    return *this;
  }
  // A header with a given length field, whatever follows.
  ChunkWriter& header(uint16_t id, uint32_t length) { return u16(id).u32(length); }

  // Common pieces.
  ChunkWriter& percent(int16_t value) { return begin(0x0030).s16(value).end(); }
  ChunkWriter& colour24(uint8_t r, uint8_t g, uint8_t b) { return begin(0x0011).u8(r).u8(g).u8(b).end(); }
  ChunkWriter& colourF(float r, float g, float b) { return begin(0x0010).floats({r, g, b}).end(); }

 private:
  std::vector<size_t> open_;
};

#include <array>
#include <functional>

#include "model3ds/model3ds.h"

using ChunkBody = std::function<void(ChunkWriter&)>;

// A whole file: main chunk holding the editor chunk (with editor's content)
// and, when given, a key-frame chunk (with keyframes' content).
inline std::vector<uint8_t> model3dsFile(const ChunkBody& editor, const ChunkBody& keyframes = nullptr) {
  ChunkWriter w;
  w.begin(0x4D4D);
  w.begin(0x0002).u32(3).end();  // version, skipped by the reader
  w.begin(0x3D3D);
  if (editor) editor(w);
  w.end();
  if (keyframes) {
    w.begin(0xB000);
    keyframes(w);
    w.end();
  }
  w.end();
  return w.bytes;
}

// A named object holding a triangle mesh: vertex list, face list (with
// faceChildren after the faces) and then meshChildren.
inline void writeMeshObject(ChunkWriter& w, const std::string& name, const std::vector<std::array<float, 3>>& vertices,
                            const std::vector<std::array<uint16_t, 3>>& faces, const ChunkBody& faceChildren = nullptr,
                            const ChunkBody& meshChildren = nullptr) {
  w.begin(0x4000).str(name).begin(0x4100);
  w.begin(0x4110).u16(static_cast<uint16_t>(vertices.size()));
  for (const auto& v : vertices) w.floats({v[0], v[1], v[2]});
  w.end();
  w.begin(0x4120).u16(static_cast<uint16_t>(faces.size()));
  for (const auto& f : faces) w.u16(f[0]).u16(f[1]).u16(f[2]).u16(0);
  if (faceChildren) faceChildren(w);
  w.end();
  if (meshChildren) meshChildren(w);
  w.end().end();
}

// A material chunk with a name and further children.
inline void writeMaterial(ChunkWriter& w, const std::string& name, const ChunkBody& children = nullptr) {
  w.begin(0xAFFF).begin(0xA000).str(name).end();
  if (children) children(w);
  w.end();
}

// Loads bytes into model, failing the test with the loader's message.
inline bool loadBytes(Model3ds& model, const std::vector<uint8_t>& bytes) {
  return model.loadFromMemory(bytes.data(), bytes.size(), "test");
}

// One key of a track: frame, spline flags (with the 4-byte values the flags
// call for, written as zeros) and its values.
struct TestKey {
  uint32_t frame;
  std::vector<float> values;  // x, y, z or angle, axis x, y, z
  uint16_t flags = 0;
};

inline void writeTrack(ChunkWriter& w, uint16_t id, uint32_t frames, const std::vector<TestKey>& keys) {
  w.begin(id).u16(0).u32(0).u32(frames).u32(static_cast<uint32_t>(keys.size()));
  for (const TestKey& k : keys) {
    w.u32(k.frame).u16(k.flags);
    for (int bit = 15; bit >= 11; --bit)
      if (k.flags & (1u << bit)) w.f32(-999.0f);  // must be skipped
    for (float v : k.values) w.f32(v);
  }
  w.end();
}

// An object node for the mesh called name, with an optional pivot and tracks.
inline void writeNode(ChunkWriter& w, const std::string& name, const std::vector<TestKey>& positions = {},
                      const std::vector<TestKey>& rotations = {}, uint32_t frames = 0,
                      const std::vector<float>& pivot = {}) {
  w.begin(0xB002);
  w.begin(0xB030).u16(0).end();                       // node id: not read
  w.begin(0xB010).str(name).u16(0).u16(0).s16(-1).end();
  if (!pivot.empty()) w.begin(0xB013).floats({pivot[0], pivot[1], pivot[2]}).end();
  if (!rotations.empty()) writeTrack(w, 0xB021, frames, rotations);  // order does not matter
  if (!positions.empty()) writeTrack(w, 0xB020, frames, positions);
  w.end();
}
