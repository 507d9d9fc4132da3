// The guild scene block: version 4 written field by field and read back byte for byte, the older
// versions with their missing fields, a wrong magic, and blocks cut at every length.
#include "guild/scene_block.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "guild/guild_state.h"

namespace scene_block_test {
namespace {

using namespace pellix;
using Bytes = std::vector<uint8_t>;

void FillScene(GuildState& guild) {
  guild.savedSpot = {1.5f, 0.0f, -2.0f};
  guild.savedFacing = 0.75f;
  for (size_t i = 0; i < 3; ++i) guild.cameraSets[i] = {float(i), 2, 3, 0.5f, -0.25f, 10.0f + i};
  guild.flags = 0x101;
  guild.seeds = {11, 22, 33, 44};
  guild.pairs = {{5, 6}, {7, 8}};
}

const uint8_t* Load(const Bytes& block) {
  return LoadGuildScene(block.data(), block.data() + block.size());
}

void Put(Bytes& block, size_t offset, uint32_t word) { std::memcpy(&block[offset], &word, 4); }

uint32_t WordAt(const Bytes& block, size_t offset) {
  uint32_t word = 0;
  std::memcpy(&word, &block[offset], 4);
  return word;
}

TEST(SceneBlock, VersionFourIsWrittenAndReadBackByteForByte) {
  FillScene(TheGuild());
  Bytes block;
  SaveGuildScene(block);
  ASSERT_EQ(block.size(), 120u + 16u);
  EXPECT_EQ(WordAt(block, 0), 0x12345678u);
  EXPECT_EQ(WordAt(block, 4), 4u);
  EXPECT_EQ(WordAt(block, 96), 0x101u);
  EXPECT_EQ(WordAt(block, 116), 2u);
  EXPECT_EQ(WordAt(block, 128), 7u);

  TheGuild() = {};
  EXPECT_EQ(Load(block), block.data() + block.size());
  Bytes again;
  SaveGuildScene(again);
  EXPECT_EQ(again, block);

  TheGuild().pairs.clear();
  Bytes empty;
  SaveGuildScene(empty);
  EXPECT_EQ(empty.size(), 120u);
  EXPECT_EQ(Load(empty), empty.data() + 120);
}

// Older blocks: no set 0 before version 4, no seeds and pairs before 2, no flags in 0; a version-2
// block drops its pairs and has 4 bytes more.
TEST(SceneBlock, OlderVersionsKeepTheFieldsTheyLack) {
  struct Case {
    uint32_t version;
    uint32_t pairs;
    size_t size;
    bool set0Read, flagsRead, seedsRead;
    size_t pairsKept;
  };
  for (const Case& c :
       {Case{3, 1, 104, false, true, true, 1}, Case{2, 1, 108, false, true, true, 0},
        Case{2, 0, 96, false, true, true, 0}, Case{1, 0, 76, false, true, false, 2},
        Case{0, 0, 72, false, false, false, 2}}) {
    Bytes block(c.size, 0);
    Put(block, 0, 0x12345678);
    Put(block, 4, c.version);
    const size_t flagsAt = 24 + 48;
    if (c.version >= 1) Put(block, flagsAt, 0x2);
    if (c.version >= 2) Put(block, flagsAt + 4 + 16, c.pairs);
    FillScene(TheGuild());
    ASSERT_EQ(Load(block), block.data() + c.size) << c.version;
    const GuildState& guild = TheGuild();
    EXPECT_EQ(guild.cameraSets[0][5], 10.0f) << c.version;  // set 0 as it was
    EXPECT_EQ(guild.cameraSets[1][5], 0.0f) << c.version;
    EXPECT_EQ(guild.flags, c.flagsRead ? 0x2u : 0x101u) << c.version;
    EXPECT_EQ(guild.seeds[0], c.seedsRead ? 0u : 11u) << c.version;
    EXPECT_EQ(guild.pairs.size(), c.pairsKept) << c.version;
  }
}

TEST(SceneBlock, AWrongMagicForgetsTheSpotAndUnsetsTheCameras) {
  FillScene(TheGuild());
  Bytes block(120, 0);
  Put(block, 0, 0x12345679);
  EXPECT_EQ(CheckGuildScene(block.data(), block.data() + block.size()), block.data());
  EXPECT_EQ(TheGuild().savedFacing, 0.75f);
  EXPECT_EQ(Load(block), block.data());
  const GuildState& guild = TheGuild();
  EXPECT_EQ(guild.savedFacing, FLT_MAX);
  for (const GuildCameraSet& set : guild.cameraSets) EXPECT_EQ(set[5], 0.0f);
  EXPECT_EQ(guild.cameraSets[2][0], 2.0f);
  EXPECT_EQ(guild.flags, 0x101u);
  EXPECT_EQ(guild.pairs.size(), 2u);
}

// A spot or a camera set that is not finite is taken as none, and the next save writes numbers.
TEST(SceneBlock, FloatsThatAreNotFiniteAreHeldWhereTheBlockIsRead) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    size_t offset;  // of the bad float
    float value;
    bool spotKept;
    int unsetCamera;  // -1: none
  };
  for (const Case& c :
       {Case{8, kNaN, false, -1}, Case{16, -kInf, false, -1}, Case{20, kInf, false, -1},
        Case{20, kNaN, false, -1}, Case{24, kNaN, true, 0}, Case{48 + 12, -kInf, true, 1},
        Case{72 + 20, kNaN, true, 2}}) {
    FillScene(TheGuild());
    Bytes block;
    SaveGuildScene(block);
    std::memcpy(&block[c.offset], &c.value, 4);
    TheGuild() = {};
    ASSERT_EQ(Load(block), block.data() + block.size()) << c.offset;
    const GuildState& guild = TheGuild();
    EXPECT_EQ(guild.savedFacing, c.spotKept ? 0.75f : FLT_MAX) << c.offset;
    for (int set = 0; set < 3; ++set)
      EXPECT_EQ(guild.cameraSets[set][5], set == c.unsetCamera ? 0.0f : 10.0f + set) << c.offset;
    Bytes again;
    SaveGuildScene(again);
    for (size_t at = 8; at < 96; at += 4) {
      float value = 0;
      std::memcpy(&value, &again[at], 4);
      EXPECT_TRUE(std::isfinite(value)) << c.offset << " saved back at " << at;
    }
  }
}

// A block cut anywhere, or one whose pair count the bytes cannot hold, gives none and the guild
// stays as it was.
TEST(SceneBlock, ABlockCutShortGivesNoneAndChangesNothing) {
  FillScene(TheGuild());
  Bytes whole;
  SaveGuildScene(whole);
  Bytes counted = whole;
  Put(counted, 116, 0xFFFFFFFF);
  Bytes version2 = whole;
  Put(version2, 4, 2);
  Put(version2, 92, 2);  // read without set 0, its two pairs end at 112; the 4 bytes after are cut
  std::vector<Bytes> bad = {counted, Bytes(version2.begin(), version2.begin() + 112)};
  for (size_t cut = 0; cut < whole.size(); ++cut)
    bad.emplace_back(whole.begin(), whole.begin() + cut);
  TheGuild() = {};
  TheGuild().flags = 9;
  for (const Bytes& block : bad) {
    EXPECT_EQ(CheckGuildScene(block.data(), block.data() + block.size()), nullptr) << block.size();
    EXPECT_EQ(Load(block), nullptr) << block.size();
    EXPECT_EQ(TheGuild().flags, 9u);
    EXPECT_EQ(TheGuild().savedFacing, FLT_MAX);
    EXPECT_TRUE(TheGuild().pairs.empty());
  }
}

}  // namespace
}  // namespace scene_block_test
