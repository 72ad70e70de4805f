// Material chunks and their texture maps.
#include <cstring>
#include <utility>

#include "model3ds/chunk_ids.h"
#include "model3ds/parse.h"

namespace {

// Clamps to [0, 1]; a NaN counts as 0.
float clampUnit(float v) {
  // The test is negated because a comparison with NaN is false: v <= 0.0f would let a NaN through
  // to the next line.
  if (!(v > 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

}  // namespace

// Fills a local Material while walking the chunk's children in file order and appends it to the
// model only at the end, so a discarded material leaves nothing behind in the list. Where a child
// repeats, the later one overwrites the earlier.
void readMaterial(ModelParse& parse, const ChunkRef& chunk) {
  ChunkReader& in = parse.in;
  Material material;
  bool discarded = false;
  in.seek(chunk.start);
  in.forEachChild(chunk, [&](const ChunkRef& h) -> bool {
    switch (h.id) {
      case chunk_id::kMaterialName: {
        char name[30];
        in.readString(name, sizeof name, h.end);
        material.setName(name);
        break;
      }
      case chunk_id::kAmbient:
      case chunk_id::kDiffuse:
      case chunk_id::kSpecular: {
        // Only the first colour child counts.
        const ColourRgb colour = in.readColour(in.readChunkHeader());
        if (h.id == chunk_id::kAmbient) material.ambient = colour;
        else if (h.id == chunk_id::kDiffuse) material.diffuse = colour;
        else material.specular = colour;
        break;
      }
      case chunk_id::kShininess:
        // The header read here is that of the first child, which holds the percentage; the result
        // is clamped because the file may hold a number out of range.
        material.shininess = clampUnit(in.readPercent(in.readChunkHeader()));
        break;
      case chunk_id::kTransparency:
        material.transparency = clampUnit(in.readPercent(in.readChunkHeader()));
        break;
      case chunk_id::kTwoSided:
        material.twoSided = true;
        break;
      case chunk_id::kWireframe:
        // This shares a field with kShading: when a material has both chunks, the later one in the
        // file decides, unless the kShading value is out of range.
        material.shading = 0;
        break;
      case chunk_id::kShading: {
        // Read as signed, so 0xFFFF arrives as -1 and is refused; a refused value leaves the
        // shading set so far.
        const int16_t shading = in.readS16();
        if (shading >= 0 && shading <= 4) material.shading = shading;
        break;
      }
      case chunk_id::kTextureMap: readTextureMap(in, h, material.textureMap); break;
      case chunk_id::kSpecularMap: readTextureMap(in, h, material.specularMap); break;
      case chunk_id::kOpacityMap: readTextureMap(in, h, material.opacityMap); break;
      case chunk_id::kBumpMap: readTextureMap(in, h, material.bumpMap); break;
      case chunk_id::kTextureMap2: readTextureMap(in, h, material.textureMap2); break;
      case chunk_id::kReflectionMap: {
        // Reflection map: a percentage, then the map name. An empty name
        // means an automatic reflection map; a named one is not kept. Any
        // other second child discards the material.
        const ChunkRef percent = in.readChunkHeader();
        material.reflectionMap.strength = in.readPercent(percent);
        // Going to the first child's end puts the reader on the second child's header, however
        // much of the first readPercent consumed.
        in.seek(percent.end);
        const ChunkRef mapName = in.readChunkHeader();
        if (mapName.id != chunk_id::kMapFileName) {
          // A return from the lambda cannot leave readMaterial, so the flag carries the decision
          // out to the test after the walk.
          discarded = true;
          return false;
        }
        char name[30];
        if (in.readString(name, sizeof name, h.end) == 0)
          std::strcpy(material.reflectionMap.fileName, "auto");
        break;
      }
      default:
        break;
    }
    return true;
  });
  if (discarded) {
    parse.warn("material \"" + material.name() + "\": reflection map without a map name; material dropped");
    return;
  }
  std::vector<Material>& materials = parse.model.materials;
  materials.push_back(std::move(material));
  // Set after the push, on the stored element, since the local one has been moved from. The index
  // equals the place in the list: the third material kept gets 2, even if another was dropped
  // before it.
  materials.back().index = static_cast<uint32_t>(materials.size() - 1);
}

// Writes straight into target, so a setting without a sub-chunk keeps the value it had. The
// sub-chunks may come in any order, and a repeated one replaces the earlier value.
void readTextureMap(ChunkReader& in, const ChunkRef& chunk, TextureMap& target) {
  in.seek(chunk.start);
  in.forEachChild(chunk, [&](const ChunkRef& g) {
    switch (g.id) {
      case chunk_id::kPercentInt: target.strength = in.readPercent(g); break;  // a float percentage is not used
      case chunk_id::kMapFileName: in.readString(target.fileName, 20, g.end); break;
      case chunk_id::kMapUScale: target.uScale = in.readF32(); break;
      case chunk_id::kMapVScale: target.vScale = in.readF32(); break;
      case chunk_id::kMapUOffset: target.uOffset = in.readF32(); break;
      case chunk_id::kMapVOffset: target.vOffset = in.readF32(); break;
      case chunk_id::kMapRotation: target.rotation = in.readF32(); break;
      default: break;
    }
  });
}
