// What the tests of reactions, death and the unit's tick share: the units' bodies installed, a skin
// that knows only the motions a test gives it (each playing for its seconds), voices and effects
// recorded, and units standing on an open field.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/unit.h"
#include "battle/units/skin/skin.h"
#include "battle/units/skin/skin_table_cache.h"
#include "battle/units/status_intervals.h"
#include "gamedata/btl_config.h"
#include "services/battle_units.h"
#include "tests/battle/battle_units_fixture.h"
#include "tests/battle/way_files.h"

namespace tick_test {

using orvane::battle::unit_t;

constexpr int32_t kSkinRace = 4322;
constexpr double kStep = 1.0 / 60.0;

// Plays the motions it was given for their seconds (0: until stopped); any other is missing.
class timed_skin_t : public orvane::battle::skin_t {
 public:
  timed_skin_t(const orvane::battle::unitinf_t* row, std::map<std::string, double> motions)
      : skin_t(nullptr, row, {0, 0, 0}, 0.0f), motions_(std::move(motions)) {}
  void sync_sprite() override {}
  void draw_pass(int32_t, const bool&) override {}
  bool show_frame(const orvane::battle::skin_frame_t& frame, double*, bool) override {
    const auto found = motions_.find(frame.name);
    if (found == motions_.end()) return false;
    frame_time = found->second;
    return true;
  }
  std::vector<float> facings;
  void set_facing(float radians, bool immediate) override {
    facings.push_back(radians);
    skin_t::set_facing(radians, immediate);
  }

 private:
  std::map<std::string, double> motions_;
};

// An action row with the flags, the next action of its combo and its follow-up motion.
inline orvane::actioninf_t Action(uint32_t flags, int32_t follow_up = 0,
                                  int32_t second_motion = -1) {
  orvane::actioninf_t action{};
  action.flags = flags;
  action.follow_up = follow_up;
  action.second_motion = second_motion;
  return action;
}

// Every voice a unit speaks, by category.
inline std::vector<int32_t>& SpokenVoices() {
  static std::vector<int32_t> voices;
  return voices;
}

// The suite's configuration, read once a run: poison every step (an interval of 0), an auto heal
// every 0.5 s, follow-up windows of 0.4 s and 0.6 s, and the entries a suite adds; 0 elsewhere.
inline void WriteTickConfig(std::initializer_list<std::pair<uint32_t, float>> added = {}) {
  std::vector<float> entries(orvane::btl_config_t::kExpectedCount, 0.0f);
  for (const uint32_t marker : orvane::btl_config_t::kMarkers) entries[marker] = std::nanf("");
  entries[80] = 0.5f;
  entries[97] = 0.4f;
  entries[98] = 0.6f;
  for (const auto& [index, value] : added) entries[index] = value;
  std::string bytes(entries.size() * sizeof(float), '\0');
  std::memcpy(bytes.data(), entries.data(), bytes.size());
  battle_test::WriteGameFile("data\\btlConfig.dat", bytes);
}

class TickTest : public battle_test::BattleUnitsTest {
 protected:
  static void SetUpTestSuite() {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    WriteTickConfig();
  }
  void SetUp() override {
    BattleUnitsTest::SetUp();
    saved_units_ = BattleUnitsServices();
    orvane::battle::reset_skin_tables();
    orvane::battle::skin_table_for(kSkinRace).needs_loading = false;
    orvane::battle::reset_status_intervals();
    SpokenVoices().clear();
    BattleUnitsServices().play_voice = [](unit_t&, int32_t category, float, float) {
      SpokenVoices().push_back(category);
      return true;
    };
    row_.race = kSkinRace;
    row_.scale = 0.5f;
    field_ = MakeField("tick");
  }
  void TearDown() override {
    BattleUnitsServices() = saved_units_;
    orvane::battle::reset_skin_tables();
    BattleUnitsTest::TearDown();
  }

  // A unit of 100 hit points at the cell whose skin plays the motions ("STAND" looping).
  std::shared_ptr<unit_t> Unit(std::map<std::string, double> motions = {},
                               orvane::point_t cell = {4, 4}, int32_t side = 2) {
    auto unit = Place(field_, cell, side, 100, 100);
    motions.emplace("STAND", 1.0);
    unit->info = &row_;
    unit->body.skin = std::make_shared<timed_skin_t>(&row_, std::move(motions));
    unit->body.skin->play_animation("STAND", true);
    return unit;
  }
  static timed_skin_t& Skin(const unit_t& unit) {
    return static_cast<timed_skin_t&>(*unit.body.skin);
  }

  orvane::battle::unitinf_t row_{};
  std::shared_ptr<orvane::battle::field_t> field_;

 private:
  battle_units_services saved_units_{};
};

}  // namespace tick_test
