#pragma once
// The choreography's drawing layers, in the order the scene calls them. Each
// is a function of the scene time `time` (seconds), but for the ribbon
// trails, which draw the ribbons as the previous frame built them (a
// function of that frame's scene time). Each sets its own camera (pushing
// and popping the model-view matrix), blend factors, texturing and colour,
// and seeds a random source of its own where it draws from one.
#include "geometry/vector.h"

class Scene;
struct Engine;

// Background colour at `time`: a slow cycle, a red flash just after 39.9,
// black from 45.33 and white from 55.33.
Vector backgroundColour(double time);
// Clears colour and depth to backgroundColour(time) and loads the identity.
void clearBackground(double time);

// Four passes of thin strips along the outer fifth of each ribbon band.
void drawRibbonTrails(const Scene& scene);

// Ten rising, spinning flower sprites with shadows and pulsing glows (texture 50).
void drawFlowers(double time, Engine& engine);

// The rising water band and its 160 bubbles (texture 51). Called while time > 30.
void drawWater(double time, Engine& engine);

// The yellow ring of ten petals that opens from 43.
void drawGlowRing(double time);

// Thirteen breathing rosettes that float up from 44 (nothing at or before 35).
void drawSwirls(double time);

// The black frame with a wobbling round opening, closed at 0 and at the end.
void drawIris(double time);

// The eight textured ribbons (textures 20 .. 23) with their shadows and edge strips.
void drawTexturedRibbons(const Scene& scene, Engine& engine);

// Alphas of the three closing pictures at `time` (each 0 .. 0.8).
struct ClosingAlphas {
  double a1, a2, a3;
};
ClosingAlphas closingPictureAlphas(double time);
// The three closing pictures (textures 100 .. 102) with their shadow pass.
// Called while time > 55.
void drawClosingPictures(double time, Engine& engine);
