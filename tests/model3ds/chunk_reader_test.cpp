// The byte cursor, its bound rule and the chunk-level operations.
#include <gtest/gtest.h>

#include "chunk_writer.h"
#include "model3ds/chunk_reader.h"

namespace {

// A reader over bytes (kept alive by the caller).
ChunkReader over(const std::vector<uint8_t>& bytes) {
  return ChunkReader(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

TEST(ChunkReader, ReadsDeliverTheLastByteAndFailWithoutMoving) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
  ChunkReader m = over(bytes);
  m.seek(4);
  EXPECT_EQ(m.readU32(), 0x08070605u);  // ends exactly at the end of the data
  EXPECT_EQ(m.cursor(), 8u);
  EXPECT_EQ(m.readU8(), 0u);
  EXPECT_EQ(m.cursor(), 8u);

  m.seek(5);
  EXPECT_EQ(m.readU32(), 0u);  // one byte short
  EXPECT_EQ(m.cursor(), 5u);
  EXPECT_EQ(m.readU16(), 0x0706u);
  EXPECT_EQ(m.readU8(), 8u);   // the very last byte

  m.seek(7);
  EXPECT_EQ(m.readS16(), 0);
  m.skip(2);
  EXPECT_EQ(m.cursor(), 7u);
  m.skip(1);
  EXPECT_EQ(m.cursor(), 8u);
}

TEST(ChunkReader, SeekStopsAtTheEndAndValuesAreLittleEndian) {
  ChunkWriter w;
  w.s16(-2).f32(1.5f);
  ChunkReader m = over(w.bytes);
  EXPECT_EQ(m.readS16(), -2);
  EXPECT_EQ(m.readF32(), 1.5f);
  m.seek(1000);
  EXPECT_EQ(m.cursor(), 6u);
  EXPECT_EQ(m.readF32(), 0.0f);

  ChunkReader empty;
  EXPECT_EQ(empty.readU32(), 0u);
  empty.seek(3);
  EXPECT_EQ(empty.cursor(), 0u);
}

TEST(ChunkReader, ReadStringStoresUpToLimitAndConsumesTheWholeName) {
  struct Case {
    std::string text;
    uint32_t limit;
    std::string stored;
  } cases[] = {
      {"", 10, ""},
      {"abc", 10, "abc"},
      {"abcdefghi", 10, "abcdefghi"},    // limit - 1 characters: whole
      {"abcdefghijklm", 10, "abcdefghi"},  // longer: cut, but read through its zero
  };
  for (const Case& c : cases) {
    ChunkWriter w;
    w.str(c.text).u8(0x7E);
    ChunkReader m = over(w.bytes);
    char buffer[32];
    EXPECT_EQ(m.readString(buffer, c.limit), c.stored.size()) << c.text;
    EXPECT_EQ(std::string(buffer), c.stored);
    EXPECT_EQ(m.cursor(), c.text.size() + 1) << "the next read starts after the zero: " << c.text;
    EXPECT_EQ(m.readU8(), 0x7E);
  }
}

TEST(ChunkReader, ReadStringStopsAtTheBoundAndAtTheEnd) {
  const std::vector<uint8_t> bytes = {'a', 'b', 'c', 'd', 'e'};
  ChunkReader m = over(bytes);
  char buffer[8];
  EXPECT_EQ(m.readString(buffer, 8, 3), 3u);  // no byte at or past offset 3
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(m.cursor(), 3u);
  EXPECT_EQ(m.readString(buffer, 8), 2u);     // unterminated: ends with the data
  EXPECT_STREQ(buffer, "de");
  EXPECT_EQ(m.readString(buffer, 8), 0u);
  EXPECT_STREQ(buffer, "");
}

TEST(ChunkReader, ChunkHeaderGivesStartAndEnd) {
  ChunkWriter w;
  w.header(0xAFFF, 20);
  ChunkReader m = over(w.bytes);
  const ChunkRef h = m.readChunkHeader();
  EXPECT_EQ(h.id, 0xAFFFu);  // 16 significant bits, no sign extension
  EXPECT_EQ(h.start, 6u);
  EXPECT_EQ(h.end, 20u);

  const ChunkRef atEnd = m.readChunkHeader();  // nothing left
  EXPECT_EQ(atEnd.id, 0u);
  EXPECT_LT(atEnd.end, atEnd.start);
}

TEST(ChunkReader, FindChunkSearchesSiblingsWithinTheParent) {
  ChunkWriter w;
  w.begin(0x1000).begin(0x0001).u32(7).end().begin(0x0002).u32(8).end().end().begin(0x0002).end();
  ChunkReader m = over(w.bytes);
  const ChunkRef parent = m.readChunkHeader();

  ChunkRef wanted{0x0002};
  ASSERT_TRUE(m.findChunk(wanted, parent));
  EXPECT_EQ(wanted.start, 22u);
  EXPECT_EQ(wanted.end, 26u);
  EXPECT_EQ(m.cursor(), 22u);
  EXPECT_EQ(m.readU32(), 8u);

  // Searching on from the hit's end: the sibling after the parent is not found.
  m.seek(wanted.end);
  EXPECT_FALSE(m.findChunk(wanted, parent));

  // Cursor already at the parent's end: false without reading.
  m.seek(parent.end);
  ChunkRef any{0x0002};
  EXPECT_FALSE(m.findChunk(any, parent));
  EXPECT_EQ(m.cursor(), parent.end);

  ChunkRef missing{0x0003};
  m.seek(parent.start);
  EXPECT_FALSE(m.findChunk(missing, parent));
}

TEST(ChunkReader, FindChunkReturnsAMatchReachingPastItsParent) {
  ChunkWriter w;
  w.header(0x1000, 6 + 6).header(0x0005, 100);
  ChunkReader m = over(w.bytes);
  const ChunkRef parent = m.readChunkHeader();
  ChunkRef wanted{0x0005};
  ASSERT_TRUE(m.findChunk(wanted, parent));
  EXPECT_EQ(wanted.end, 12u + 94u);
}

TEST(ChunkReader, ShortLengthsNeverMakeAWalkOrSearchLoop) {
  // Lengths 0 and 3 put a chunk's end at or before its own header, and
  // 0xFFFFFFFF wraps the end around. Each must end the walk, not revisit it.
  for (uint32_t badLength : {0u, 3u, 5u, 0xFFFFFFFFu}) {
    ChunkWriter w;
    w.begin(0x1000).begin(0x0001).end().header(0x0002, badLength).u32(0).begin(0x0003).end().end();
    ChunkReader m = over(w.bytes);
    const ChunkRef parent = m.readChunkHeader();

    ChunkRef wanted{0x0003};
    EXPECT_FALSE(m.findChunk(wanted, parent)) << badLength;
    m.seek(parent.start);
    ChunkRef bad{0x0002};
    EXPECT_FALSE(m.findChunk(bad, parent)) << "a malformed chunk is not returned: " << badLength;

    std::vector<uint32_t> seen;
    m.seek(parent.start);
    m.forEachChild(parent, [&](const ChunkRef& h) { seen.push_back(h.id); });
    EXPECT_EQ(seen, std::vector<uint32_t>{0x0001}) << badLength;
  }
}

TEST(ChunkReader, ForEachChildVisitsChildrenInOrderAndStopsAtOverlong) {
  ChunkWriter w;
  w.begin(0x1000).begin(0x0001).u8(9).end().begin(0x0002).end().header(0x0003, 50).end();
  ChunkReader m = over(w.bytes);
  const ChunkRef parent = m.readChunkHeader();
  std::vector<uint32_t> seen;
  m.forEachChild(parent, [&](const ChunkRef& h) { seen.push_back(h.id); });
  EXPECT_EQ(seen, (std::vector<uint32_t>{0x0001, 0x0002}));

  seen.clear();
  m.seek(parent.start);
  m.forEachChild(parent, [&](const ChunkRef& h) {
    seen.push_back(h.id);
    return false;  // a handler can stop the walk
  });
  EXPECT_EQ(seen, std::vector<uint32_t>{0x0001});
}

TEST(ChunkReader, ColoursAndPercentagesByChunkId) {
  ChunkWriter w;
  w.colourF(0.25f, 0.5f, 1.0f);                       // 0x0010 at 0
  w.colour24(255, 0, 51);                             // 0x0011 at 18
  w.begin(0x0012).u8(0).u8(255).u8(102).end();         // 0x0012 at 27
  w.begin(0x0013).floats({1, 2, 3}).end();            // 0x0013 at 36
  w.begin(0x0014).floats({1, 2, 3}).end();            // unknown at 54
  w.percent(-20);                                     // 0x0030 at 72
  w.begin(0x0031).f32(0.375f).end();                  // 0x0031 at 80
  ChunkReader m = over(w.bytes);
  std::vector<ColourRgb> colours;
  for (int i = 0; i < 5; ++i) {
    const ChunkRef c = m.readChunkHeader();
    colours.push_back(m.readColour(c));
    m.seek(c.end);
  }
  EXPECT_EQ(colours[0], (ColourRgb{0.25f, 0.5f, 1.0f}));
  EXPECT_FLOAT_EQ(colours[1][0], 1.0f);
  EXPECT_FLOAT_EQ(colours[1][2], 0.2f);
  EXPECT_FLOAT_EQ(colours[2][1], 1.0f);
  EXPECT_FLOAT_EQ(colours[2][2], 0.4f);
  EXPECT_EQ(colours[3], (ColourRgb{1, 2, 3}));
  EXPECT_EQ(colours[4], (ColourRgb{0, 0, 0}));

  const ChunkRef p30 = m.readChunkHeader();
  EXPECT_FLOAT_EQ(m.readPercent(p30), -0.2f);
  m.seek(p30.end);
  const ChunkRef p31 = m.readChunkHeader();
  EXPECT_FLOAT_EQ(m.readPercent(p31), 0.375f);
  EXPECT_FLOAT_EQ(m.readPercent(ChunkRef{0x0010, 0, 0}), 0.0f);
}

}  // namespace
