#pragma once
// The one record of shared render state: the texture table addressed by small
// integer ids, the window projection's parameters, the frame-time log and the
// model objects. Its operations are defined by the subsystem they belong to:
// bindTexture here, texture creation in gfx/, the frame log in timing/.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "timing/frame_log.h"

struct Engine {
  // Frame-time log (timing/frame_log.cpp); used only with the frameLogEnabled setting.
  std::ofstream frameLog;
  std::unique_ptr<FrameSample[]> frameSamples;
  double frameLogSeconds = 0.0;

  // Texture table: entry textureBase + id holds the GL name created under id;
  // 0 where nothing was created (binding it selects GL's default texture).
  static constexpr int32_t kTextureTableSize = 3000000;
  std::vector<uint32_t> textureNames = std::vector<uint32_t>(kTextureTableSize, 0u);
  int32_t textureBase = 0;

  // Window projection: 75 + fieldOfViewOffset degrees, aspect 1, nearPlane .. farPlane.
  double fieldOfViewOffset = 0.0;
  double nearPlane = 1.5;
  double farPlane = 100.0;

  // Makes entry textureBase + id the current GL_TEXTURE_2D. Nothing else changes.
  void bindTexture(int32_t id);

  // Frame-time log, 0.1 s slots of demo time (timing/frame_log.cpp).
  void openFrameLog(const char* fileName, double seconds);
  void recordFrame(double value, double demoTime, int32_t tag);
  void writeFrameLog();
};
