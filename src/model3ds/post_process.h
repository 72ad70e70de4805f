#pragma once
// The work done on a model's records once the file has been read: per-frame
// tables baked from the key-frame tracks, mesh vertices moved into their
// local frame, normals with the smoothing-group split, tangents and
// binormals. Internal to the loader.
#include <cstdint>

#include "model3ds/keyframes.h"
#include "model3ds/records.h"

// The frame count after a position track of trackFrames frames: the larger
// of the two, taken as a signed 32-bit count, so zero or "negative" gives one.
uint32_t applyFrameCountRule(uint32_t frameCount, uint32_t trackFrames);

// Sizes both tables to frameCount frames, takes the first pivot and bakes
// the rotation table relative to the first rotation key.
void bakeRotations(ObjectNode& node, uint32_t frameCount);
// Bakes the position table and frees the node's key lists.
void bakePositions(ObjectNode& node, uint32_t frameCount);
// Moves the mesh's vertices into its local frame (axis lengths kept) and
// scales the node's pivot by those lengths.
void toLocalSpace(Mesh& mesh, ObjectNode& node);

// Face and vertex normals; with split, vertices shared by faces of different
// smoothing groups are copied first. Returns false when the split had to
// stop at Model3ds::kMaxVertices vertices.
bool computeNormals(Mesh& mesh, bool split);
void computeTangents(Mesh& mesh);
