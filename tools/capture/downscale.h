#pragma once
// Supersampling's last step: a picture drawn `factor` times larger in each
// direction is made the output size by averaging each factor x factor block
// of pixels (a box filter). The average is taken in linear light (sRGB
// decoded, averaged, encoded again), so an edge half covered by a bright
// colour comes out as bright as the eye expects, not darker; a block of one
// colour keeps that colour exactly.
#include <cstdint>

namespace capture {

// `source`: (width * factor) x (height * factor) pixels of 4 bytes (B, G,
// R, X), top row first. `target`: width x height pixels of the same layout;
// the fourth byte of each is 255. Factor 1 copies the pixels as they are.
void boxDownscale(const uint8_t* source, int width, int height, int factor, uint8_t* target);

}  // namespace capture
