// Light (0x4600) and camera (0x4700) objects.
#include <cmath>
#include <utility>

#include "model3ds/model3ds.h"

namespace {

Vec3f readVec3(Model3ds& model) {
  Vec3f v;
  v.x = model.readF32();
  v.y = model.readF32();
  v.z = model.readF32();
  return v;
}

}  // namespace

void Model3ds::readLight(const ChunkRef& chunk) {
  ModelLight light;
  light.setName(objectName);
  seek(chunk.start);
  light.position = readVec3(*this);
  forEachChild(chunk, [&](const ChunkRef& g) {
    switch (g.id) {
      case 0x0010:
      case 0x0011:
      case 0x0012:
      case 0x0013:
        light.colour = readColour(g);  // the last colour child wins
        break;
      case 0x4610:  // spotlight: target, hotspot, falloff
        light.target = readVec3(*this);
        light.hotspot = readF32();
        light.falloff = readF32();
        break;
      case 0x4659:
        light.innerRange = readF32();
        break;
      case 0x465A:
        light.outerRange = readF32();
        break;
      default:
        break;
    }
  });
  lights.push_back(std::move(light));
}

void Model3ds::readCamera(const ChunkRef& chunk) {
  ModelCamera camera;
  camera.setName(objectName);
  seek(chunk.start);
  camera.position = readVec3(*this);
  camera.target = readVec3(*this);
  camera.roll = readF32();
  const float lens = readF32();
  // A lens of 0 (or one giving a non-finite angle) keeps the default field of view.
  if (lens != 0.0f) {
    const float fieldOfView = 2400.0f / lens;
    if (std::isfinite(fieldOfView)) camera.fieldOfView = fieldOfView;
  }
  forEachChild(chunk, [&](const ChunkRef& g) {
    if (g.id == 0x4720) {
      camera.nearRange = readF32();
      camera.farRange = readF32();
    }
  });
  cameras.push_back(std::move(camera));
}
