#pragma once
// The show's texture ids: every entry of the Engine's texture table that the
// scene creates, loads or binds. Sizes are those of the show's files.
#include <cstdint>

// Empty black RGB textures, made at the start of Scene::init before any file
// is loaded. No layer draws with them.
constexpr int32_t kEmptyTexture1024 = 0;  // 1024 x 1024
constexpr int32_t kEmptyTexture128 = 1;   // 128 x 128

// The textured ribbons' pictures, 512 x 512 RGBA. kRibbonTexture0 is first
// made as an empty 512 x 512 RGB texture, then replaced by its file.
// Ribbon i is drawn with kRibbonTexture0 + i % kRibbonTextureCount.
constexpr int32_t kRibbonTexture0 = 20;  // textures/zentrova.jpg
constexpr int32_t kRibbonTexture1 = 21;  // textures/zentrovaa.jpg
constexpr int32_t kRibbonTexture2 = 22;  // textures/zentrovab.jpg
constexpr int32_t kRibbonTexture3 = 23;  // textures/zentrovac.jpg
constexpr int32_t kRibbonTextureCount = 4;
// Loaded with the ribbon pictures but drawn by no layer.
constexpr int32_t kSpareRibbonTexture = 24;  // textures/zentrovad.jpg, 512 x 512

constexpr int32_t kFlowerTexture = 50;  // textures/louloudi.jpg, 512 x 512: the flowers
constexpr int32_t kBubbleTexture = 51;  // textures/circle.jpg, 128 x 128: the water's bubbles

// The three closing pictures, 512 x 512, drawn largest first.
constexpr int32_t kClosingPicture1 = 100;  // textures/a1.jpg
constexpr int32_t kClosingPicture2 = 101;  // textures/a2.jpg
constexpr int32_t kClosingPicture3 = 102;  // textures/a3.jpg
