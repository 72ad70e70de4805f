#pragma once
// Two small drawing routines shared by the frame driver and the scene's layers.

// Draws a textured unit quad facing the viewer at the current model-view
// origin: the upper-left 3x3 of the model-view matrix is replaced by the
// identity (its rotation and scale dropped, its position kept), then the quad
// is rotated by `angle` degrees about z and scaled by (xScale, yScale, 0).
// Corners, texture coordinate then vertex: (0,0) (-1,-1,0); (1,0) (1,-1,0);
// (1,1) (1,1,0); (0,1) (-1,1,0). Callers are in model-view mode and push/pop
// the matrix themselves: the routine leaves the modified matrix loaded.
void drawFacingQuad(const double& angle, const double& xScale, const double& yScale);

// Disables, in this order, blending, lighting, colour material, light 0 and
// 2D texturing, then sets the current colour to opaque white.
void resetDrawState();
