// The byte cursor over a loaded 3DS file and the chunk-level operations:
// headers, the sibling search, colour and percentage values.
#include <cstring>

#include "model3ds/model3ds.h"

namespace {

// Little-endian value of n bytes at p (n <= 4).
uint32_t littleEndian(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

// Offsets beyond the data stop at its end, where every read fails.
void Model3ds::seek(uint32_t offset) { cursor = offset <= size ? offset : size; }

// Every read goes through this bound: n bytes must remain (n <= size - cursor,
// which cannot overflow since cursor <= size), so the last byte is delivered.
// On failure the value is 0 and the cursor stays.
bool Model3ds::take(uint32_t n, uint32_t& value) {
  value = 0;
  if (data == nullptr || size == 0 || n > remaining()) return false;
  value = littleEndian(data + cursor, static_cast<int>(n));
  cursor += n;
  return true;
}

uint8_t Model3ds::readU8() {
  uint32_t v;
  take(1, v);
  return static_cast<uint8_t>(v);
}

int16_t Model3ds::readS16() { return static_cast<int16_t>(readU16()); }

uint16_t Model3ds::readU16() {
  uint32_t v;
  take(2, v);
  return static_cast<uint16_t>(v);
}

uint32_t Model3ds::readU32() {
  uint32_t v;
  take(4, v);
  return v;
}

float Model3ds::readF32() {
  uint32_t v;
  take(4, v);
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

void Model3ds::skip(uint32_t n) {
  if (data != nullptr && n <= remaining()) cursor += n;
}

uint32_t Model3ds::readString(char* dst, uint32_t limit, uint32_t stopAt) {
  if (limit == 0) return 0;
  dst[0] = '\0';
  if (data == nullptr || cursor >= size) return 0;
  // One byte, or -1 when it would lie at or past stopAt or the end.
  auto next = [&]() -> int {
    if (cursor >= stopAt || cursor >= size) return -1;
    return data[cursor++];
  };
  uint32_t stored = 0;
  int b = next();
  while (b > 0) {
    dst[stored++] = static_cast<char>(b);
    b = next();
    if (b > 0 && stored == limit - 1) {
      // Too long for dst: the stored name stays cut, but the rest of it and
      // its zero are consumed so that what follows is read in the right place.
      while (b > 0) b = next();
      break;
    }
  }
  dst[stored] = '\0';
  return stored;
}

ChunkRef Model3ds::readChunkHeader() {
  ChunkRef h;
  h.id = readU16();
  const uint32_t length = readU32();
  h.start = cursor;
  h.end = h.start + length - 6u;  // unsigned wrap on purpose: length < 6 gives end < start
  return h;
}

bool Model3ds::findChunk(ChunkRef& wanted, const ChunkRef& parent) {
  if (cursor >= parent.end) return false;
  uint32_t headerAt = cursor;
  ChunkRef h = readChunkHeader();
  for (;;) {
    // A length below 6 would make the next step revisit this chunk: the rest
    // of the parent counts as absent.
    if (h.end < h.start) return false;
    if (h.id == wanted.id) {
      wanted.start = h.start;
      wanted.end = h.end;
      return true;  // the cursor is at h.start
    }
    if (h.end > parent.end) return false;
    seek(h.end);
    if (h.end >= parent.end || cursor <= headerAt) return false;
    headerAt = cursor;
    h = readChunkHeader();
  }
}

ColourRgb Model3ds::readColour(const ChunkRef& chunk) {
  seek(chunk.start);
  switch (chunk.id) {
    case 0x0010:
    case 0x0013: {
      const float r = readF32();
      const float g = readF32();
      const float b = readF32();
      return {r, g, b};
    }
    case 0x0011:
    case 0x0012: {
      const float scale = 1.0f / 255.0f;
      const float r = readU8() * scale;
      const float g = readU8() * scale;
      const float b = readU8() * scale;
      return {r, g, b};
    }
    default:
      return {0, 0, 0};
  }
}

float Model3ds::readPercent(const ChunkRef& chunk) {
  seek(chunk.start);
  switch (chunk.id) {
    case 0x0030:
      return readS16() * 0.01f;
    case 0x0031:
      return readF32();
    default:
      return 0.0f;
  }
}
