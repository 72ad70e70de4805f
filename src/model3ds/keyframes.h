#pragma once
// Key-frame records: the keys read from an object-node chunk (0xB002) and
// the per-frame tables baked from them.
#include <array>
#include <cstdint>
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
