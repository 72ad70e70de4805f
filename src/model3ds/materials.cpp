// Material chunks (0xAFFF) and their texture maps.
#include <cstring>
#include <utility>

#include "model3ds/model3ds.h"

namespace {

// Clamps to [0, 1]; a NaN counts as 0.
float clampUnit(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

}  // namespace

void Model3ds::readMaterial(const ChunkRef& chunk) {
  Material material;
  bool discarded = false;
  seek(chunk.start);
  forEachChild(chunk, [&](const ChunkRef& h) -> bool {
    switch (h.id) {
      case 0xA000: {
        char name[30];
        readString(name, sizeof name, h.end);
        material.setName(name);
        break;
      }
      case 0xA010:
      case 0xA020:
      case 0xA030: {
        // Only the first colour child counts.
        const ColourRgb colour = readColour(readChunkHeader());
        if (h.id == 0xA010) material.ambient = colour;
        else if (h.id == 0xA020) material.diffuse = colour;
        else material.specular = colour;
        break;
      }
      case 0xA040:
        material.shininess = clampUnit(readPercent(readChunkHeader()));
        break;
      case 0xA050:
        material.transparency = clampUnit(readPercent(readChunkHeader()));
        break;
      case 0xA085:
        material.shading = 0;
        break;
      case 0xA100: {
        const int16_t shading = readS16();
        if (shading >= 0 && shading <= 4) material.shading = shading;
        break;
      }
      case 0xA200: readTextureMap(h, material.textureMap); break;
      case 0xA204: readTextureMap(h, material.specularMap); break;
      case 0xA210: readTextureMap(h, material.opacityMap); break;
      case 0xA230: readTextureMap(h, material.bumpMap); break;
      case 0xA33A: readTextureMap(h, material.textureMap2); break;
      case 0xA220: {
        // Reflection map: a percentage, then the map name. An empty name
        // means an automatic reflection map; a named one is not kept. Any
        // other second child discards the material.
        const ChunkRef percent = readChunkHeader();
        material.reflectionMap.strength = readPercent(percent);
        seek(percent.end);
        const ChunkRef mapName = readChunkHeader();
        if (mapName.id != 0xA300) {
          discarded = true;
          return false;
        }
        char name[30];
        if (readString(name, sizeof name, h.end) == 0)
          std::strcpy(material.reflectionMap.fileName, "auto");
        break;
      }
      default:
        break;
    }
    return true;
  });
  if (discarded) {
    warn("material \"" + material.name() + "\": reflection map without a map name; material dropped");
    return;
  }
  materials.push_back(std::move(material));
  materials.back().index = static_cast<uint32_t>(materials.size() - 1);
}

void Model3ds::readTextureMap(const ChunkRef& chunk, TextureMap& target) {
  seek(chunk.start);
  forEachChild(chunk, [&](const ChunkRef& g) {
    switch (g.id) {
      case 0x0030: target.strength = readPercent(g); break;  // a float percentage (0x0031) is not used
      case 0xA300: readString(target.fileName, 20, g.end); break;
      case 0xA354: target.uScale = readF32(); break;
      case 0xA356: target.vScale = readF32(); break;
      case 0xA358: target.uOffset = readF32(); break;
      case 0xA35A: target.vOffset = readF32(); break;
      case 0xA35C: target.rotation = readF32(); break;
      default: break;
    }
  });
}
