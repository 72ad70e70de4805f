#pragma once
// Key-frame records: the keys read from an object-node chunk (0xB002) and
// the per-frame tables baked from them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PositionKey {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  uint32_t frame = 0;
};

// The axis is stored negated (the file's axis times -1); the angle as read.
struct RotationKey {
  float axisX = 0.0f;
  float axisY = 0.0f;
  float axisZ = 0.0f;
  float angle = 0.0f;
  uint32_t frame = 0;
};

struct ObjectNode {
  std::vector<std::array<float, 4>> pivots;  // (x, y, z, 0) per pivot chunk read
  std::vector<RotationKey> rotationKeys;     // file order; emptied by the post-processing
  std::vector<PositionKey> positionKeys;     // file order; emptied by the post-processing
  // Per frame: axis x, y, z and angle, relative to baseRotation (frameCount x 4).
  std::vector<float> rotationTable;
  // Per frame: position x, y, z (frameCount x 3).
  std::vector<float> positionTable;
  // The first pivot, scaled by the mesh's axis lengths and negated.
  std::array<float, 3> pivot{0, 0, 0};
  // The first rotation key (axis x, y, z, angle); zero without rotation keys.
  std::array<float, 4> baseRotation{0, 0, 0, 0};
};

// A node of the key-frame hierarchy as the file holds it, for callers that
// rebuild the scene: the baked tables above follow the loader's pairing of
// the i-th node with the i-th mesh and keep neither parents, instances nor
// scale; this record keeps them, with every key as read.
struct SceneNode {
  // The node chunk's id: 0xB001 ambient light, 0xB002 object (a mesh or a
  // dummy), 0xB003 camera, 0xB004 camera target, 0xB005 omni light,
  // 0xB006 spotlight target, 0xB007 spotlight.
  uint16_t kind = 0;
  std::string name;       // 0xB010: the object's name (at most 63 characters)
  std::string instance;   // 0xB011: the instance name, empty when absent
  int32_t id = -1;        // 0xB030, or the node's place among the node chunks
  int32_t parent = -1;    // the parent's id; -1 for a node at the top
  std::array<float, 3> pivot{0, 0, 0};    // 0xB013, in the object's frame
  std::vector<PositionKey> positionKeys;  // 0xB020, file order
  std::vector<RotationKey> rotationKeys;  // 0xB021, file order; each relative to the one before
  std::vector<PositionKey> scaleKeys;     // 0xB022: scale factors x, y, z
  // Tracks with more than one key that are not read: field of view 0xB023,
  // roll 0xB024, colour 0xB025, morph 0xB026, hotspot 0xB027, falloff
  // 0xB028, hide 0xB029.
  uint32_t otherTracks = 0;
};
