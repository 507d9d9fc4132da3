// The empty guild's save blocks and the readers that skip a guild's blocks within their end.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "services/guild_hall.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes bytes(words.size() * 4);
  size_t at = 0;
  for (uint32_t word : words) {
    std::memcpy(&bytes[at], &word, 4);
    at += 4;
  }
  return bytes;
}

// The position a reader returns as an offset into the block, -1 for none.
long Consumed(const uint8_t* (*reader)(const uint8_t*, const uint8_t*), const Bytes& block) {
  const uint8_t* after = reader(block.data(), block.data() + block.size());
  return after == nullptr ? -1 : after - block.data();
}

TEST(GuildBlocks, AnEmptyGuildWritesItsTwoBlocks) {
  Bytes layout;
  EXPECT_TRUE(GuildHallServices().SaveGuildLayout(layout));
  EXPECT_EQ(layout, Words({1, 0, 0, 0, 0}));
  Bytes scene;
  GuildHallServices().SaveGuildScene(scene);
  ASSERT_EQ(scene.size(), 120u);
  EXPECT_EQ(Bytes(scene.begin(), scene.begin() + 8), Words({0x12345678, 4}));
  float facing = 0;
  std::memcpy(&facing, &scene[20], 4);
  EXPECT_GT(facing, 3.4e38f);
  EXPECT_EQ(Consumed(GuildHallServices().LoadGuildLayout, layout), 20);
  EXPECT_EQ(Consumed(GuildHallServices().LoadGuildScene, scene), 120);
}

TEST(GuildBlocks, LayoutReaderSkipsMapsObjectsAndSlotsWithinTheEnd) {
  Bytes map = Words({172});
  map.resize(4 + 172);
  const Bytes oneObject = Words({1});
  Bytes layout = Words({1, 7, 8, 1});
  layout.insert(layout.end(), map.begin(), map.end());
  layout.insert(layout.end(), oneObject.begin(), oneObject.end());
  layout.resize(layout.size() + 128);
  const Bytes slots = Words({1, 0});  // one slot without maps
  layout.insert(layout.end(), slots.begin(), slots.end());
  EXPECT_EQ(Consumed(GuildHallServices().LoadGuildLayout, layout),
            static_cast<long>(layout.size()));

  Bytes versionZero = Words({0, 7, 8, 0});
  EXPECT_EQ(Consumed(GuildHallServices().LoadGuildLayout, versionZero), 16);

  for (size_t cut = 0; cut < layout.size(); cut += 7) {
    const Bytes shorter(layout.begin(), layout.begin() + cut);
    EXPECT_EQ(Consumed(GuildHallServices().LoadGuildLayout, shorter), -1) << cut;
  }
  Bytes badLength = Words({1, 0, 0, 1, 171});
  badLength.resize(badLength.size() + 400);
  EXPECT_EQ(Consumed(GuildHallServices().LoadGuildLayout, badLength), -1);
  EXPECT_EQ(Consumed(GuildHallServices().LoadGuildLayout, Words({1, 0, 0, 0xFFFFFFFF})), -1);
}

TEST(GuildBlocks, SceneReaderFollowsTheVersions) {
  struct Case {
    uint32_t version;
    uint32_t pairs;
    long size;
  };
  for (const Case& c : {Case{4, 0, 120}, Case{4, 2, 136}, Case{3, 1, 104}, Case{2, 1, 108},
                        Case{2, 0, 96}, Case{1, 0, 76}, Case{0, 0, 72}}) {
    Bytes scene = Words({0x12345678, c.version});
    scene.resize(static_cast<size_t>(c.size));
    if (c.version >= 2) {
      const size_t countAt = 8 + 16 + (c.version >= 4 ? 72 : 48) + 4 + 16;
      std::memcpy(&scene[countAt], &c.pairs, 4);
    }
    EXPECT_EQ(Consumed(GuildHallServices().LoadGuildScene, scene), c.size) << c.version;
    scene.pop_back();
    EXPECT_EQ(Consumed(GuildHallServices().LoadGuildScene, scene), -1) << c.version;
  }
  EXPECT_EQ(Consumed(GuildHallServices().LoadGuildScene, Words({0x12345679, 4})), -1);
}

}  // namespace
