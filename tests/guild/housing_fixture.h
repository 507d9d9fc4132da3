// The housing maps over the built sample pack: its tables and map definitions mounted, the guild
// state and the players emptied before and after, a player whose stock holds the sample's
// fixtures, the log collected, and helpers that make the studio and the garden and place fixtures
// from that stock as the guild does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/pack.h"
#include "core/path_table.h"
#include "gamedata/guild_tables.h"
#include "gamedata/player/user.h"
#include "guild/guild_defines.h"
#include "guild/guild_object.h"
#include "guild/guild_state.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/win32/debug_output.h"

namespace housing_test {

// The sample's fixtures.
inline constexpr int32_t kTable = 31;     // kind 1, 0x01 | 0x04, 2 x 1
inline constexpr int32_t kCup = 32;       // kind 1, 0x01 | 0x08
inline constexpr int32_t kShelf = 33;     // kind 2
inline constexpr int32_t kRug = 34;       // kind 3, 2 x 2
inline constexpr int32_t kShed = 35;      // kind 1, outdoors, builds map 220
inline constexpr int32_t kTile = 36;      // kind 4
inline constexpr int32_t kPlant = 37;     // kind 1, 0x02 | 0x20
inline constexpr int32_t kMusicBox = 38;  // kind 1, 0x01 | 0x40
inline constexpr int32_t kStudioId = 210;
inline constexpr int32_t kGardenId = 200;

inline orvane::item_id ItemOf(int32_t fixture) {
  return orvane::item_id::from_bits(static_cast<uint32_t>(fixture));
}

class HousingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    ASSERT_EQ(MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str()), 1);
    ThePack().JoinMergeThreads();
    ASSERT_TRUE(orvane::reload_guild_tables());
    pellix::ForgetDefines();
    pellix::TheGuild() = {};
    orvane::usual::clear_users();
    user_ = orvane::usual::current_user();
    for (int32_t fixture : {kTable, kCup, kShelf, kRug, kShed, kTile, kPlant, kMusicBox})
      user_->add_item_count(ItemOf(fixture), 3);
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    SetDebugOutputSink({});
    pellix::TheGuild() = {};
    user_.reset();
    orvane::usual::clear_users();
    ThePack().UnmountAll();
    CloseMountEvents();
  }

  // The studio as tag 1, the current map; its definition in studio_.
  void MakeStudio() {
    ASSERT_EQ(pellix::CreateMapData(pellix::kStudioTag, studio_, kStudioId, 0, 0), 1);
    pellix::TheGuild().currentMapTag = pellix::kStudioTag;
  }
  void MakeGarden() {
    ASSERT_EQ(pellix::CreateMapData(pellix::kGardenTag, garden_, kGardenId, 0, 0), 2);
  }
  // Places a fixture on the current map as the guild does: one copy from the free count to the
  // fixture rental.
  int32_t Place(pellix::MapDefinition& definition, int32_t fixture, int32_t col, int32_t row,
                int32_t direction = 0) {
    const int32_t tag = pellix::CreateObjData(definition, fixture, col, row, direction);
    if (tag != 0) user_->move_to_rental(ItemOf(fixture), orvane::usual::BTLRENTAL_FIXTURE, 1);
    return tag;
  }
  const orvane::usual::item_stock_t& Stock(int32_t fixture) const {
    return user_->stock(ItemOf(fixture));
  }
  // The log sink receives the lines as UTF-8.
  bool Logged(const char* utf8) const { return log_.find(utf8) != std::string::npos; }

  std::shared_ptr<orvane::usual::user_t> user_;
  pellix::MapDefinition studio_;
  pellix::MapDefinition garden_;
  std::string log_;
};

// A character standing at the centre of a cell, facing a direction index.
struct Walker : pellix::CObject {
  Walker(const pellix::MapDefinition& definition, int32_t col, int32_t row, int32_t direction) {
    SetPosV(pellix::CellCenter(definition, {col, row}));
    SetDirID(direction);
  }
};

}  // namespace housing_test
