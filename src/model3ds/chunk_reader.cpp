// The chunk reader's out-of-line operations: strings, the sibling search,
// colour and percentage values.
#include "model3ds/chunk_reader.h"

#include "model3ds/chunk_ids.h"

uint32_t ChunkReader::readString(char* dst, uint32_t limit, uint32_t stopAt) {
  if (limit == 0) return 0;
  dst[0] = '\0';
  if (data_ == nullptr || cursor_ >= size_) return 0;
  // One byte, or -1 when it would lie at or past stopAt or the end.
  auto next = [&]() -> int {
    if (cursor_ >= stopAt || cursor_ >= size_) return -1;
    return data_[cursor_++];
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

bool ChunkReader::findChunk(ChunkRef& wanted, const ChunkRef& parent) {
  if (cursor_ >= parent.end) return false;
  uint32_t headerAt = cursor_;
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
    if (h.end >= parent.end || cursor_ <= headerAt) return false;
    headerAt = cursor_;
    h = readChunkHeader();
  }
}

ColourRgb ChunkReader::readColour(const ChunkRef& chunk) {
  seek(chunk.start);
  switch (chunk.id) {
    case chunk_id::kColourFloat:
    case chunk_id::kLinearColourFloat: {
      const float r = readF32();
      const float g = readF32();
      const float b = readF32();
      return {r, g, b};
    }
    case chunk_id::kColourBytes:
    case chunk_id::kLinearColourBytes: {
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

float ChunkReader::readPercent(const ChunkRef& chunk) {
  seek(chunk.start);
  switch (chunk.id) {
    case chunk_id::kPercentInt:
      return readS16() * 0.01f;
    case chunk_id::kPercentFloat:
      return readF32();
    default:
      return 0.0f;
  }
}
