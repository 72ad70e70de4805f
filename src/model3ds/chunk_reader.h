#pragma once
// The byte cursor over a 3DS file held in memory, with its bound rules, and
// the chunk-level operations built on it: headers, the sibling search, the
// walk over a chunk's children, colour and percentage values. Every pass of
// the loader takes one of these; it owns nothing (the caller keeps the bytes
// alive) and copies cheaply. Internal to the loader.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "model3ds/records.h"

// A located chunk. start is the first byte after the 6-byte header, end is
// start + length - 6 in unsigned 32-bit arithmetic: where the next sibling
// begins. A chunk whose length is below 6 (or whose end wraps) has end < start.
struct ChunkRef {
  uint32_t id = 0;
  uint32_t start = 0;
  uint32_t end = 0;
};

class ChunkReader {
 public:
  ChunkReader() = default;
  ChunkReader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}

  uint32_t size() const { return size_; }
  uint32_t cursor() const { return cursor_; }
  uint32_t remaining() const { return cursor_ <= size_ ? size_ - cursor_ : 0; }

  // Offsets beyond the data stop at its end, where every read fails.
  void seek(uint32_t offset) { cursor_ = offset <= size_ ? offset : size_; }
  // Advances only when n bytes remain.
  void skip(uint32_t n) {
    if (data_ != nullptr && n <= remaining()) cursor_ += n;
  }

  // A read of n bytes succeeds when n <= size - cursor (the last byte is
  // delivered): it takes the value little-endian and advances. Otherwise it
  // yields 0 and the cursor stays.
  uint8_t readU8() { return static_cast<uint8_t>(take(1)); }
  uint16_t readU16() { return static_cast<uint16_t>(take(2)); }
  int16_t readS16() { return static_cast<int16_t>(readU16()); }
  uint32_t readU32() { return take(4); }
  float readF32() {
    const uint32_t bits = take(4);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

  // Reads a zero-terminated string: stores at most limit - 1 characters into
  // dst (always terminated) and returns how many. A longer string is read on
  // through its zero, so what follows it is read correctly; no byte at or
  // beyond stopAt is consumed.
  uint32_t readString(char* dst, uint32_t limit, uint32_t stopAt = UINT32_MAX);

  ChunkRef readChunkHeader() {
    ChunkRef h;
    h.id = readU16();
    const uint32_t length = readU32();
    h.start = cursor_;
    h.end = h.start + length - 6u;  // unsigned wrap on purpose: length < 6 gives end < start
    return h;
  }

  // Searches the chunk at the cursor and its following siblings for wanted.id,
  // within parent. On success fills wanted.start/end and leaves the cursor at
  // wanted.start; a match is returned even if it reaches past the parent. A
  // chunk whose length is below 6 ends the search.
  bool findChunk(ChunkRef& wanted, const ChunkRef& parent);

  // Visits the chunk at the cursor and its following siblings while each lies
  // within parent, seeking to each one's end after the visit, so a handler
  // may read any amount of its chunk. The handler may return false to stop
  // the walk. A chunk whose length is below 6 ends it.
  template <typename Handler>
  void forEachChild(const ChunkRef& parent, Handler&& handle);

  // The value of a colour chunk (kColourFloat ... kLinearColourFloat;
  // (0, 0, 0) for any other id) and of a percentage chunk (kPercentInt as a
  // fraction, kPercentFloat as stored; 0 for any other id).
  ColourRgb readColour(const ChunkRef& chunk);
  float readPercent(const ChunkRef& chunk);

 private:
  uint32_t take(uint32_t n) {
    if (data_ == nullptr || size_ == 0 || n > remaining()) return 0;
    uint32_t v = 0;
    for (uint32_t i = n; i-- > 0;) v = (v << 8) | data_[cursor_ + i];
    cursor_ += n;
    return v;
  }

  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t cursor_ = 0;
};

template <typename Handler>
void ChunkReader::forEachChild(const ChunkRef& parent, Handler&& handle) {
  uint32_t headerAt = cursor_;
  ChunkRef h = readChunkHeader();
  while (h.end >= h.start && h.end <= parent.end) {
    if constexpr (std::is_same_v<decltype(handle(h)), bool>) {
      if (!handle(h)) return;
    } else {
      handle(h);
    }
    seek(h.end);
    // The cursor must move on, or a malformed length would revisit a chunk for ever.
    if (h.end >= parent.end || cursor_ <= headerAt) return;
    headerAt = cursor_;
    h = readChunkHeader();
  }
}
