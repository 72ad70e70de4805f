#pragma once
// The one record of shared render state, one per show: the texture table
// addressed by small integer ids, the window projection's parameters, the
// frame-time log and the model objects. Its operations are thin: the texture work is done by gfx/,
// the frame log by timing/, the models by model3ds/. Only code that uses the
// model objects needs the loader's header (model3ds/model3ds.h).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "timing/frame_log.h"

class Model3ds;

// Memory the system hands out already zero-filled (calloc: for a large block,
// fresh pages that cost nothing until they are used), with value
// initialisation left to those zeros. For tables of plain integers only.
template <class T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  void construct(U*) {}  // a value-initialised entry is the zero already there
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const { return true; }
  template <class U>
  bool operator!=(const ZeroedAllocator<U>&) const { return false; }
};

struct Engine {
  // Makes the texture table and the model objects; cheap enough for a test's
  // stack (two allocations). Out of line, where the model type is complete.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Frame-time log; used only with the frameLogEnabled setting.
  FrameLog frameLog;

  // Texture table: entry textureBase + id holds the GL name created under id;
  // 0 where nothing was created (binding it selects GL's default texture).
  // One 12 MB allocation when the record is built, zero-filled by the
  // system: only the pages of entries in use are ever touched, so start-up
  // does not pay for clearing it (bench/gfx measures the record's making),
  // and an Engine can still live on a test's stack.
  static constexpr int32_t kTextureTableSize = 3000000;
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> textureNames =
      std::vector<uint32_t, ZeroedAllocator<uint32_t>>(kTextureTableSize);
  int32_t textureBase = 0;

  // kModelCount model objects for scenes that read 3DS files, constructed
  // empty (no buffer, empty lists). This show loads none.
  static constexpr int32_t kModelCount = 1000;
  std::unique_ptr<Model3ds[]> models;

  // Window projection: 75 + fieldOfViewOffset degrees, aspect 1, nearPlane .. farPlane.
  double fieldOfViewOffset = 0.0;
  double nearPlane = 1.5;
  double farPlane = 100.0;

  // Makes entry textureBase + id the current GL_TEXTURE_2D (scene/engine.cpp).
  // Nothing else changes; an id never created binds name 0, GL's default
  // texture. Ids are not checked: textureBase + id must lie in 0 .. 2,999,999.
  void bindTexture(int32_t id);

  // Texture creation (the GL work is gfx/texture.h's). Both write entry textureBase + id
  // (replacing what it held; the earlier texture is not deleted), leave the
  // new texture bound to GL_TEXTURE_2D with linear min and mag filters, no
  // mipmaps and default wrap modes, and set no other GL state. Need a current
  // GL context.

  // A width x height RGB texture, every texel black.
  void createEmptyTexture(int32_t id, int32_t width, int32_t height);

  // An RGBA texture from two JPEG files: R, G, B from colourPath, A from the
  // green sample of alphaPath (the same path for both is the usual case), the
  // picture's bottom row at texture row 0, uploaded at its own size.
  // Takes 8-bit Huffman-coded JPEGs (baseline, extended, progressive), sides
  // 1 .. 8192, three YCbCr components or one greyscale component (read as
  // R = G = B); both files must have the same size.
  // Returns true on success. On any failure -- a file missing, unreadable,
  // empty, truncated, corrupt or not a JPEG, an unsupported kind of JPEG, or
  // images of different sizes -- it returns false, creates nothing (no GL
  // name, the table entry unchanged) and sets `error` to one line naming the
  // file(s) and the reason, e.g.
  //   cannot load texture "textures/a1.jpg": cannot open the file (No such file or directory)
  // It never prints and never ends the process: the caller stops its start-up
  // at once, shows `error` (stderr and a message box) and exits non-zero.
  bool loadTexturePair(const char* colourPath, const char* alphaPath, int32_t id,
                       std::string& error);

  // Frame-time log, 0.1 s slots of demo time: openFrameLog, recordFrame and
  // writeFrameLog of timing/frame_log.h on the frameLog member.
  void openFrameLog(const char* fileName, double seconds);
  void recordFrame(double value, double demoTime, int32_t tag);
  void writeFrameLog();
};
