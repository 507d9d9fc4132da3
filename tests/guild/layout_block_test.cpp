// The stored forms of the guild: the layout block byte for byte, version 0 without slots, the
// round trip keeping every order, the backup blob restored with and without a harvest limit, and
// corrupt blocks refused with the guild left as it was.
#include "guild/layout_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/guild/housing_fixture.h"

namespace housing_test {
namespace {

using namespace pellix;

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.begin(), bytes.size());
  return bytes;
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t word = 0;
  std::memcpy(&word, bytes.data() + offset, 4);
  return word;
}

ObjData Object(int32_t tag, int32_t fixture) {
  ObjData o{};
  o.tag = tag;
  o.fixtureId = fixture;
  return o;
}

class LayoutBlockTest : public HousingTest {
 protected:
  // A studio with a table and a cup on it, a garden with a plant; one slot.
  void MakeGuild() {
    GuildState& guild = TheGuild();
    guild.maps.resize(2);
    guild.maps[0].record.mapTag = 1;
    guild.maps[0].record.mapId = kStudioId;
    guild.maps[0].objects = {Object(5, kTable), Object(3, kCup)};
    guild.maps[0].objects[0].childTags[0] = 3;
    guild.maps[0].objects[1].parentTag = 5;
    guild.maps[1].record.mapTag = 2;
    guild.maps[1].record.mapId = kGardenId;
    guild.maps[1].objects = {Object(4, kPlant)};
    guild.maps[1].objects[0].pendingHarvests = 7;
    guild.currentMapTag = 2;
    guild.lastMapTag = 1;
    guild.layoutSlots = {{}, {guild.maps[1]}};
  }
  std::vector<uint8_t> Saved() {
    std::vector<uint8_t> block;
    EXPECT_TRUE(SaveGuildLayout(block));
    return block;
  }
};

TEST_F(LayoutBlockTest, OneEmptyMapIsWrittenByteForByte) {
  TheGuild().maps.resize(1);
  TheGuild().maps[0].record.mapTag = 1;
  TheGuild().maps[0].record.mapId = kStudioId;
  TheGuild().currentMapTag = 1;
  TheGuild().lastMapTag = 2;
  const std::vector<uint8_t> block = Saved();
  ASSERT_EQ(block.size(), 4u * 5 + 172 + 4 + 4);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 20), Words({1, 1, 2, 1, 172}));
  EXPECT_EQ(WordAt(block, 20 + 4), 1u);    // the record's map tag
  EXPECT_EQ(WordAt(block, 20 + 8), 210u);  // and its id
  EXPECT_EQ(WordAt(block, 20 + 172), 0u);  // no objects
  EXPECT_EQ(WordAt(block, 20 + 176), 0u);  // no slots
}

TEST_F(LayoutBlockTest, ARoundTripKeepsEveryOrder) {
  MakeGuild();
  const std::vector<uint8_t> block = Saved();
  TheGuild() = {};
  ASSERT_EQ(LoadGuildLayout(block.data(), block.data() + block.size()),
            block.data() + block.size());
  const GuildState& guild = TheGuild();
  ASSERT_EQ(guild.maps.size(), 2u);
  EXPECT_EQ(guild.maps[0].objects[0].tag, 5);
  EXPECT_EQ(guild.maps[0].objects[1].tag, 3);
  EXPECT_EQ(guild.maps[1].objects[0].pendingHarvests, 7);
  EXPECT_EQ(guild.currentMapTag, 2);
  EXPECT_EQ(guild.lastMapTag, 1);
  ASSERT_EQ(guild.layoutSlots.size(), 2u);
  EXPECT_TRUE(guild.layoutSlots[0].empty());
  EXPECT_EQ(guild.layoutSlots[1][0].objects[0].tag, 4);
  EXPECT_EQ(Saved(), block);
}

TEST_F(LayoutBlockTest, VersionZeroEndsAfterTheMaps) {
  const std::vector<uint8_t> block = Words({0, 1, 1, 0, 99, 99});
  EXPECT_EQ(CheckGuildLayout(block.data(), block.data() + block.size()), block.data() + 16);
}

TEST_F(LayoutBlockTest, RestoringLowersHarvestsOnlyToAGivenLimit) {
  MakeGuild();
  FindMap(2)->objects.push_back(Object(6, kPlant));
  std::vector<uint8_t> blob;
  ASSERT_TRUE(BackupGuild(blob));
  struct Case {
    int32_t limit;
    int32_t seven, zero;
  };
  for (const Case& c : {Case{1, 1, 0}, Case{-1, 7, 0}, Case{10, 7, 0}}) {
    TheGuild().maps.clear();
    ASSERT_TRUE(RestoreGuild(blob.data(), blob.size(), c.limit, RentedItems::kNone));
    EXPECT_EQ(FindObjData(4)->pendingHarvests, c.seven) << c.limit;
    EXPECT_EQ(FindObjData(6)->pendingHarvests, c.zero) << c.limit;
    EXPECT_EQ(FindObjData(5)->pendingHarvests, 0);
  }
  EXPECT_EQ(TheGuild().currentMapTag, 2);  // the map tags stay
}

TEST_F(LayoutBlockTest, CorruptBlocksAreRefusedAndTheGuildStaysAsItWas) {
  MakeGuild();
  const std::vector<uint8_t> good = Saved();
  // Offsets into the block: the header, the first entry and its first object record.
  constexpr size_t kFirstLength = 16, kFirstObjects = 20 + 172, kTable = kFirstObjects + 4;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  const auto put = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    std::memcpy(&b[at], &v, 4);
  };
  const Case cases[] = {
      {"length 171", [&](auto& b) { put(b, kFirstLength, 171); }},
      {"objects past the end", [&](auto& b) { put(b, kFirstObjects, 1000); }},
      {"maps past the end", [&](auto& b) { put(b, 12, 0x40000000); }},
      {"cut short", [&](auto& b) { b.resize(b.size() - 3); }},
      {"duplicate tag", [&](auto& b) { put(b, kTable + 68, 4); }},
      {"object tag equal to a map's", [&](auto& b) { put(b, kTable + 68, 2); }},
      {"dangling child", [&](auto& b) { put(b, kTable + 4, 77); }},
      {"parent cycle", [&](auto& b) { put(b, kTable, 3); }},
      {"own parent", [&](auto& b) { put(b, kTable, 5); }},
      {"direction 3", [&](auto& b) { put(b, kTable + 84, 3); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    c.spoil(bad);
    EXPECT_EQ(CheckGuildLayout(bad.data(), bad.data() + bad.size()), nullptr) << c.what;
    EXPECT_EQ(LoadGuildLayout(bad.data(), bad.data() + bad.size()), nullptr) << c.what;
    EXPECT_EQ(Saved(), good) << c.what;
  }
  std::vector<uint8_t> harvests = good;
  put(harvests, kTable + 92, 500);
  ASSERT_NE(LoadGuildLayout(harvests.data(), harvests.data() + harvests.size()), nullptr);
  EXPECT_EQ(FindObjData(5)->pendingHarvests, 10);  // clamped
}

// Furniture a map's grid no longer holds is dropped on loading, with one line naming it; the copy
// it held goes back to the stock when it was the player's own (a save, the own guild restored),
// not when it was another player's or a saved layout's.
TEST_F(LayoutBlockTest, FurnitureOffItsMapsGridIsDroppedAndItsCopyGoesBack) {
  MakeGuild();
  FindMap(1)->objects[0].col = 7;  // the studio is 8 cells wide: the table's second cell lies out
  TheGuild().layoutSlots = {{*FindMap(1)}};
  const std::vector<uint8_t> block = Saved();
  std::vector<uint8_t> blob;
  ASSERT_TRUE(BackupGuild(blob));
  struct Case {
    const char* what;
    std::function<bool()> load;
    int32_t free, rented;  // the table's stock afterwards
  } cases[] = {
      {"a save's maps and slot",
       [&] { return LoadGuildLayout(block.data(), block.data() + block.size()) != nullptr; }, 3, 0},
      {"the own guild restored",
       [&] { return RestoreGuild(blob.data(), blob.size(), -1, RentedItems::kFromStock); }, 3, 0},
      {"another player's room",
       [&] { return RestoreGuild(blob.data(), blob.size(), 1, RentedItems::kNone); }, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orvane::usual::clear_users();
    user_ = orvane::usual::current_user();
    user_->add_item_count(ItemOf(kTable), 3);
    user_->move_to_rental(ItemOf(kTable), orvane::usual::BTLRENTAL_FIXTURE, 1);
    log_.clear();
    ASSERT_TRUE(c.load());
    EXPECT_EQ(FindObjData(5), nullptr);
    ASSERT_NE(FindObjData(3), nullptr);
    EXPECT_EQ(FindObjData(3)->parentTag, 0);  // the cup it held stays, on the floor
    EXPECT_EQ(Stock(kTable).count, c.free);
    EXPECT_EQ(Stock(kTable).rentals[orvane::usual::BTLRENTAL_FIXTURE], c.rented);
    EXPECT_NE(log_.find("error: DropObjectsOffGrid: ObjTag is off the map. 5, item 31"),
              std::string::npos)
        << log_;
    const size_t back = log_.find("goes back to the stock");
    EXPECT_EQ(back != std::string::npos, c.free == 3) << log_;
    EXPECT_EQ(log_.find("goes back to the stock", back + 1), std::string::npos) << "once";
  }
}

}  // namespace
}  // namespace housing_test
