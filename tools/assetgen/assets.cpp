/*
 * Pairs asset paths with the code that makes their bytes. One fixed table holds the textures, each
 * with a painter and a flag for those that draw text, and the path list, size lookup, font check
 * and generation all consult it; the music path is handled beside it. A texture is painted to a
 * canvas, converted to bytes and JPEG-encoded, while music goes straight to its own generator.
 */
#include "assetgen/assets.h"

#include <functional>

#include "assetgen/jpeg_encode.h"
#include "assetgen/music.h"
#include "assetgen/textures.h"

namespace assetgen {

namespace {

struct TextureRecipe {
  const char* path;
  // Must be true for a painter that dereferences its argument, because generateAsset relies on it
  // to turn away a null font.
  bool usesFont;
  std::function<Canvas(const Font*)> paint;
};

const std::vector<TextureRecipe>& recipes() {
  // Built on the first call and not changed afterwards, so the pointers findRecipe returns stay
  // valid.
  static const std::vector<TextureRecipe> list = {
      {"textures/zentrova.jpg", true, [](const Font* f) { return paintTitleRibbon(*f); }},
      {"textures/zentrovaa.jpg", false, [](const Font*) { return paintChevronRibbon(); }},
      {"textures/zentrovab.jpg", false, [](const Font*) { return paintWaveRibbon(); }},
      {"textures/zentrovac.jpg", true, [](const Font* f) { return paintFilmRibbon(*f); }},
      {"textures/zentrovad.jpg", true, [](const Font* f) { return paintDiamondRibbon(*f); }},
      {"textures/louloudi.jpg", false, [](const Font*) { return paintFlower(); }},
      {"textures/circle.jpg", false, [](const Font*) { return paintBubble(); }},
      {"textures/a1.jpg", true, [](const Font* f) { return paintTitleCard(*f); }},
      {"textures/a2.jpg", true, [](const Font* f) { return paintCreditsCard(*f); }},
      {"textures/a3.jpg", true, [](const Font* f) { return paintEmblem(*f); }},
  };
  return list;
}

const char* const kMusicPath = "music/Halvo___Merivane.ogg";

const TextureRecipe* findRecipe(const std::string& path) {
  for (const TextureRecipe& r : recipes()) {
    if (path == r.path) return &r;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string>& assetPaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p;
    for (const TextureRecipe& r : recipes()) p.push_back(r.path);
    p.push_back(kMusicPath);
    return p;
  }();
  return paths;
}

PictureSize textureSize(const std::string& path) {
  // Tested before the table lookup, which would also match this path and answer 512. generateAsset
  // encodes at the canvas's own size, so these numbers must be kept in step with the painters.
  if (path == "textures/circle.jpg") return {128, 128};
  if (findRecipe(path)) return {512, 512};
  return {};
}

bool needsFont(const std::string& path) {
  const TextureRecipe* r = findRecipe(path);
  return r && r->usesFont;
}

bool generateAsset(const std::string& path, const Font* font, std::vector<std::uint8_t>& bytes,
                   std::string& error) {
  if (path == kMusicPath) return generateMusic(bytes, error);
  const TextureRecipe* recipe = findRecipe(path);
  if (!recipe) {
    error = path + ": not an asset of the show";
    return false;
  }
  if (recipe->usesFont && !font) {
    error = path + ": needs the font, which is not open";
    return false;
  }
  const Canvas canvas = recipe->paint(font);
  return encodeJpeg(toBytes(canvas), canvas.width, canvas.height, kJpegQuality, bytes, error);
}

}  // namespace assetgen
