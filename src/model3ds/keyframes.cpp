// Object nodes of the key-frame data: pivots, position and rotation
// tracks, their per-frame tables, and the move of mesh vertices into the
// mesh's local frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model3ds/chunk_ids.h"
#include "model3ds/matrix4.h"
#include "model3ds/parse.h"
#include "model3ds/post_process.h"

namespace {

// Least bytes one key takes: a 6-byte key header and the values.
constexpr uint32_t kPositionKeyBytes = 6 + 3 * 4;
constexpr uint32_t kRotationKeyBytes = 6 + 4 * 4;

// Calls write(j, i, start, end) for every frame i of key j's segment, which
// runs from frame[j] up to, not including, end = min(frame[j+1], frameCount),
// or frameCount for the last key. Where segments overlap (keys out of order)
// the later key wins, exactly as if the segments were written in key order;
// each frame is then written once, from the last key covering it, so no key
// order costs more than the table.
template <typename FrameOf, typename Write>
void forEachSegmentFrame(size_t keyCount, FrameOf frameOf, uint32_t frameCount, Write write) {
  auto segmentEnd = [&](size_t j) {
    return j + 1 < keyCount ? std::min(frameOf(j + 1), frameCount) : frameCount;
  };
  bool overlap = false;
  uint32_t reached = 0;
  for (size_t j = 0; j < keyCount; ++j) {
    const uint32_t start = frameOf(j), end = segmentEnd(j);
    if (start >= end) continue;
    if (start < reached) overlap = true;
    reached = std::max(reached, end);
  }
  if (!overlap) {
    for (size_t j = 0; j < keyCount; ++j) {
      const uint32_t start = frameOf(j), end = segmentEnd(j);
      for (uint32_t i = start; i < end; ++i) write(j, i, start, end);
    }
    return;
  }
  // Last key first; nextFree skips the frames already written (a union-find
  // over frames with path halving).
  std::vector<uint32_t> nextFree(static_cast<size_t>(frameCount) + 1);
  for (uint32_t i = 0; i <= frameCount; ++i) nextFree[i] = i;
  auto find = [&](uint32_t i) {
    while (nextFree[i] != i) {
      nextFree[i] = nextFree[nextFree[i]];
      i = nextFree[i];
    }
    return i;
  };
  for (size_t j = keyCount; j-- > 0;) {
    const uint32_t start = frameOf(j), end = segmentEnd(j);
    if (start >= end) continue;
    for (uint32_t i = find(start); i < end; i = find(i + 1)) {
      write(j, i, start, end);
      nextFree[i] = i + 1;
    }
  }
}

// Fraction of the way from start to end at frame i.
double segmentFraction(uint32_t i, uint32_t start, uint32_t end) {
  return static_cast<double>(i - start) / static_cast<double>(end - start);
}

template <typename T>
void freeList(std::vector<T>& list) {
  std::vector<T>().swap(list);
}

}  // namespace

namespace {

enum class Track { Position, Rotation, Scale };

// Reads a track's keys into node: a key count, then the keys, which must fit
// in the track and in its node, so that a node's tracks can never make the
// same bytes count as keys of many nodes. Scale keys go to scaleKeys.
void readTrackKeys(ModelParse& parse, const ChunkRef& track, const ChunkRef& chunk, Track kind,
                   const std::string& owner, bool quiet, std::vector<PositionKey>& vectors,
                   std::vector<RotationKey>& rotations) {
  ChunkReader& in = parse.in;
  if (in.remaining() < 4) return;  // no key count: the track ends here
  uint32_t count = in.readU32();
  ChunkRef within = track;
  within.end = std::min(track.end, chunk.end);
  const bool rotation = kind == Track::Rotation;
  const char* what = rotation ? "rotation track" : kind == Track::Scale ? "scale track" : "position track";
  count = parse.fitCount(count, rotation ? kRotationKeyBytes : kPositionKeyBytes, within, what, owner, quiet);
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t frame = readKeyHeader(in);
    if (rotation) {
      RotationKey key;
      key.angle = in.readF32();
      key.axisX = -in.readF32();
      key.axisY = -in.readF32();
      key.axisZ = -in.readF32();
      key.frame = frame;
      rotations.push_back(key);
    } else {
      PositionKey key;
      key.x = in.readF32();
      key.y = in.readF32();
      key.z = in.readF32();
      key.frame = frame;
      vectors.push_back(key);
    }
  }
}

// Seeks to the track's keys (after its 10-byte header) and reads them.
void readTrack(ModelParse& parse, const ChunkRef& chunk, uint16_t id, Track kind, const std::string& owner,
               bool quiet, std::vector<PositionKey>& vectors, std::vector<RotationKey>& rotations) {
  ChunkReader& in = parse.in;
  in.seek(chunk.start);
  ChunkRef track{id};
  if (!in.findChunk(track, chunk)) return;
  in.skip(2);
  in.skip(4);
  in.skip(4);
  readTrackKeys(parse, track, chunk, kind, owner, quiet, vectors, rotations);
}

}  // namespace

ObjectNode readObjectNode(ModelParse& parse, const ChunkRef& chunk) {
  ChunkReader& in = parse.in;
  ObjectNode node;
  in.seek(chunk.start);
  ChunkRef header{chunk_id::kNodeHeader};
  if (!in.findChunk(header, chunk)) return node;
  char name[19];
  in.readString(name, sizeof name, std::min(header.end, chunk.end));
  if (!parse.hasMeshNamed(name)) return node;  // the node keeps empty key lists

  // Every search starts again at the node's start: the children may come in any order.
  in.seek(chunk.start);
  ChunkRef pivot{chunk_id::kPivot};
  if (in.findChunk(pivot, chunk)) {
    const float x = in.readF32();
    const float y = in.readF32();
    const float z = in.readF32();
    node.pivots.push_back({x, y, z, 0.0f});
  }

  in.seek(chunk.start);
  ChunkRef positions{chunk_id::kPositionTrack};
  if (in.findChunk(positions, chunk)) {
    in.skip(2);  // flags
    in.skip(4);
    parse.model.frameCount = applyFrameCountRule(parse.model.frameCount, in.readU32());
    std::vector<RotationKey> none;
    readTrackKeys(parse, positions, chunk, Track::Position, name, false, node.positionKeys, none);
  }

  std::vector<PositionKey> none;
  readTrack(parse, chunk, chunk_id::kRotationTrack, Track::Rotation, name, false, none, node.rotationKeys);
  in.seek(chunk.start);
  return node;
}

void readSceneNodes(ModelParse& parse, const ChunkRef& keyframes) {
  ChunkReader& in = parse.in;
  int32_t place = 0;
  in.seek(keyframes.start);
  in.forEachChild(keyframes, [&](const ChunkRef& chunk) -> bool {
    if (chunk.id < chunk_id::kAmbientNode || chunk.id > chunk_id::kSpotlightNode) return true;
    SceneNode node;
    node.kind = static_cast<uint16_t>(chunk.id);
    node.id = place++;
    in.seek(chunk.start);
    ChunkRef header{chunk_id::kNodeHeader};
    if (in.findChunk(header, chunk)) {
      char name[64];
      in.readString(name, sizeof name, std::min(header.end, chunk.end));
      node.name = name;
      in.skip(4);  // two flag words
      const uint16_t parent = in.readU16();
      node.parent = parent == 0xFFFF ? -1 : parent;
    }
    in.seek(chunk.start);
    ChunkRef instance{chunk_id::kNodeInstance};
    if (in.findChunk(instance, chunk)) {
      char name[64];
      in.readString(name, sizeof name, std::min(instance.end, chunk.end));
      node.instance = name;
    }
    in.seek(chunk.start);
    ChunkRef id{chunk_id::kNodeId};
    if (in.findChunk(id, chunk) && in.remaining() > 2) node.id = in.readU16();
    in.seek(chunk.start);
    ChunkRef pivot{chunk_id::kPivot};
    if (in.findChunk(pivot, chunk)) {
      node.pivot[0] = in.readF32();
      node.pivot[1] = in.readF32();
      node.pivot[2] = in.readF32();
    }
    // The tracks were reported, if cut, by the object-node pass.
    std::vector<RotationKey> none;
    std::vector<PositionKey> unused;
    readTrack(parse, chunk, chunk_id::kPositionTrack, Track::Position, node.name, true, node.positionKeys, none);
    readTrack(parse, chunk, chunk_id::kRotationTrack, Track::Rotation, node.name, true, unused, node.rotationKeys);
    readTrack(parse, chunk, chunk_id::kScaleTrack, Track::Scale, node.name, true, node.scaleKeys, none);
    for (uint16_t other = 0xB023; other <= 0xB029; ++other) {
      in.seek(chunk.start);
      ChunkRef track{other};
      if (!in.findChunk(track, chunk)) continue;
      in.skip(10);  // flags and two words
      if (in.remaining() >= 4 && in.readU32() > 1) ++node.otherTracks;  // one key holds still
    }
    parse.model.sceneNodes.push_back(std::move(node));
    return true;
  });
}

uint32_t readKeyHeader(ChunkReader& in) {
  const uint32_t frame = in.readU32();
  const uint16_t flags = in.readU16();
  // One 4-byte value follows for each of the flag bits 15 down to 11 that is set.
  for (int bit = 15; bit >= 11; --bit)
    if (flags & (1u << bit)) in.skip(4);
  return frame;
}

uint32_t applyFrameCountRule(uint32_t frameCount, uint32_t trackFrames) {
  const uint32_t m = std::max(frameCount, trackFrames);
  // Taken as a signed 32-bit count: zero or "negative" gives one frame.
  return (m == 0 || m > 0x7FFFFFFFu) ? 1u : m;
}

void bakeRotations(ObjectNode& node, uint32_t frameCount) {
  node.positionTable.assign(static_cast<size_t>(frameCount) * 3, 0.0f);
  node.rotationTable.assign(static_cast<size_t>(frameCount) * 4, 0.0f);
  if (node.pivots.empty()) node.pivot = {0, 0, 0};
  else node.pivot = {node.pivots[0][0], node.pivots[0][1], node.pivots[0][2]};

  const std::vector<RotationKey>& keys = node.rotationKeys;
  if (keys.empty()) {
    node.baseRotation = {0, 0, 0, 0};
    return;
  }
  node.baseRotation = {keys[0].axisX, keys[0].axisY, keys[0].axisZ, keys[0].angle};
  // Key values relative to the first key: its own value is zero; later keys
  // carry their axis and the running sum of the angles after the first.
  std::vector<std::array<float, 4>> values(keys.size());
  values[0] = {0, 0, 0, 0};
  float angleSum = 0.0f;
  for (size_t j = 1; j < keys.size(); ++j) {
    angleSum += keys[j].angle;
    values[j] = {keys[j].axisX, keys[j].axisY, keys[j].axisZ, angleSum};
  }
  forEachSegmentFrame(
      keys.size(), [&](size_t j) { return keys[j].frame; }, frameCount,
      [&](size_t j, uint32_t i, uint32_t start, uint32_t end) {
        const std::array<float, 4>& from = values[j];
        const std::array<float, 4>& to = j + 1 < keys.size() ? values[j + 1] : values[j];
        const double t = segmentFraction(i, start, end);
        for (int c = 0; c < 4; ++c)
          node.rotationTable[static_cast<size_t>(i) * 4 + c] = static_cast<float>(from[c] + (to[c] - from[c]) * t);
      });
}

void bakePositions(ObjectNode& node, uint32_t frameCount) {
  const std::vector<PositionKey>& keys = node.positionKeys;
  node.positionTable.resize(static_cast<size_t>(frameCount) * 3);
  const float first[3] = {keys.empty() ? 0.0f : keys[0].x, keys.empty() ? 0.0f : keys[0].y,
                          keys.empty() ? 0.0f : keys[0].z};
  for (size_t i = 0; i < frameCount; ++i)
    for (int c = 0; c < 3; ++c) node.positionTable[i * 3 + c] = first[c];
  forEachSegmentFrame(
      keys.size(), [&](size_t j) { return keys[j].frame; }, frameCount,
      [&](size_t j, uint32_t i, uint32_t start, uint32_t end) {
        const PositionKey& from = keys[j];
        const PositionKey& to = j + 1 < keys.size() ? keys[j + 1] : keys[j];
        const double t = segmentFraction(i, start, end);
        float* row = &node.positionTable[static_cast<size_t>(i) * 3];
        row[0] = static_cast<float>(from.x + (to.x - from.x) * t);
        row[1] = static_cast<float>(from.y + (to.y - from.y) * t);
        row[2] = static_cast<float>(from.z + (to.z - from.z) * t);
      });
  freeList(node.positionKeys);
  freeList(node.rotationKeys);
}

void toLocalSpace(Mesh& mesh, ObjectNode& node) {
  const std::array<float, 16>& l = mesh.localMatrix;
  // Row by row, so that the upper-left block has the object's axes as columns.
  const Matrix4 frame(l[0], l[4], l[8], l[12],  //
                      l[1], l[5], l[9], l[13],  //
                      l[2], l[6], l[10], l[14], //
                      l[3], l[7], l[11], l[15]);
  Matrix4 inverse;
  frame.inverse3x3(inverse);
  auto length = [](float x, float y, float z) {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                        static_cast<double>(z) * z));
  };
  const float sx = length(l[0], l[1], l[2]);
  const float sy = length(l[4], l[5], l[6]);
  const float sz = length(l[8], l[9], l[10]);
  node.pivot = {-sx * node.pivot[0], -sy * node.pivot[1], -sz * node.pivot[2]};

  // Origin removed and axes undone, but the axis lengths put back: the
  // vertices keep their scale.
  const Vector origin(l[12], l[13], l[14], 1);
  for (Vec3f& p : mesh.positions) {
    const Vector q = inverse.transform(Vector::subtract(Vector(p.x, p.y, p.z, 1), origin));
    p.x = static_cast<float>(sx * q.x);
    p.y = static_cast<float>(sy * q.y);
    p.z = static_cast<float>(sz * q.z);
  }
}
