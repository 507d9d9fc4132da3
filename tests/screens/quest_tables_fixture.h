// Quests written by a test into the player-data tables, and the current player.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "gamedata/player/user.h"
#include "tests/gamedata/quest_title_player_tables.h"

namespace screens_test {

// A quest named "quest <id>".
inline orvane::questinf_t NamedQuest(int32_t id, uint32_t kind_flags, int32_t rank) {
  orvane::questinf_t row = gamedata_test::QuestRow(id, 0, rank, 0, 0);
  row.kind_flags = kind_flags;
  std::snprintf(row.name, sizeof row.name, "quest %d", id);
  return row;
}

class QuestTables : public gamedata_test::PlayerTables {
 protected:
  // The table is read once per program: every test of a program writes the same quests.
  void WriteQuests(const std::vector<orvane::questinf_t>& rows) {
    WriteTable("btlQuest", gamedata_test::Fld1Of(rows));
    user_ = orvane::usual::current_user();
  }
  void TearDown() override {
    user_.reset();
    orvane::usual::clear_users();
    PlayerTables::TearDown();
  }

  std::shared_ptr<orvane::usual::user_t> user_;
};

}  // namespace screens_test
