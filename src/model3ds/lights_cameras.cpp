// Light and camera objects.
#include <cmath>

#include "model3ds/chunk_ids.h"
#include "model3ds/parse.h"

namespace {

// Three separate statements fix the order of the reads; as arguments of one call they could run in
// any order.
Vec3f readVec3(ChunkReader& in) {
  Vec3f v;
  v.x = in.readF32();
  v.y = in.readF32();
  v.z = in.readF32();
  return v;
}

}  // namespace

// The position stands at chunk.start, ahead of the sub-chunks, so it is read before the walk over
// the children. A field whose sub-chunk is absent keeps its initial value.
ModelLight readLight(ChunkReader& in, const ChunkRef& chunk, const std::string& name) {
  ModelLight light;
  light.setName(name);
  in.seek(chunk.start);
  light.position = readVec3(in);
  in.forEachChild(chunk, [&](const ChunkRef& g) {
    switch (g.id) {
      case chunk_id::kColourFloat:
      case chunk_id::kColourBytes:
      case chunk_id::kLinearColourBytes:
      case chunk_id::kLinearColourFloat:
        light.colour = in.readColour(g);  // the last colour child wins
        break;
      case chunk_id::kSpotlight:  // target, hotspot, falloff
        light.target = readVec3(in);
        light.hotspot = in.readF32();
        light.falloff = in.readF32();
        break;
      case chunk_id::kLightInnerRange:
        light.innerRange = in.readF32();
        break;
      case chunk_id::kLightOuterRange:
        light.outerRange = in.readF32();
        break;
      default:
        break;
    }
  });
  return light;
}

// Eight floats (32 bytes) precede the sub-chunks: position, target, roll and lens, read in that
// order.
ModelCamera readCamera(ChunkReader& in, const ChunkRef& chunk, const std::string& name) {
  ModelCamera camera;
  camera.setName(name);
  in.seek(chunk.start);
  camera.position = readVec3(in);
  camera.target = readVec3(in);
  camera.roll = in.readF32();
  const float lens = in.readF32();
  // A lens of 0 (or one giving a non-finite angle) keeps the default field of view.
  if (lens != 0.0f) {
    // A lens of 48 gives 2400 / 48 = 50. A tiny lens such as 1e-36 overflows to infinity and a NaN
    // passes the test against 0, so the quotient is tested too.
    const float fieldOfView = 2400.0f / lens;
    if (std::isfinite(fieldOfView)) camera.fieldOfView = fieldOfView;
  }
  in.forEachChild(chunk, [&](const ChunkRef& g) {
    if (g.id == chunk_id::kCameraRanges) {
      camera.nearRange = in.readF32();
      camera.farRange = in.readF32();
    }
  });
  return camera;
}
