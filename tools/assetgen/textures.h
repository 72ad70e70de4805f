#pragma once
// The show's default pictures. Each design is a pure function of the font,
// so every run paints the same pixels.
//
// How the show uses them (and so how they are drawn):
// - alpha is each texel's own green sample: white and greens are opaque,
//   black, pure red and pure blue transparent; backgrounds are black;
// - the ribbon pictures are stretched along curving bands: only the middle
//   half of the picture's height is mapped across a band (texture v 0.25 to
//   0.75), the width runs along it and repeats, so they tile horizontally and
//   their motifs are squeezed sideways to look natural once stretched;
// - the flower, the bubble and the closing pictures are tinted by vertex
//   colours and drawn as facing quads; the closing pictures also cast a drop
//   shadow through their alpha.
#include "assetgen/font.h"
#include "assetgen/raster.h"

namespace assetgen {

// The band of picture rows (top first) that lands on a ribbon.
constexpr int kRibbonSize = 512;
constexpr int kRibbonBandTop = 128;
constexpr int kRibbonBandBottom = 384;

Canvas paintTitleRibbon(const Font& font);    // textures/zentrova.jpg
Canvas paintChevronRibbon();                  // textures/zentrovaa.jpg
Canvas paintWaveRibbon();                     // textures/zentrovab.jpg
Canvas paintFilmRibbon(const Font& font);     // textures/zentrovac.jpg
Canvas paintDiamondRibbon(const Font& font);  // textures/zentrovad.jpg
Canvas paintFlower();                         // textures/louloudi.jpg
Canvas paintBubble();                         // textures/circle.jpg
Canvas paintTitleCard(const Font& font);      // textures/a1.jpg
Canvas paintCreditsCard(const Font& font);    // textures/a2.jpg
Canvas paintEmblem(const Font& font);         // textures/a3.jpg

}  // namespace assetgen
