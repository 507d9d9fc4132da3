// The sample stage btl00001 from the built sample pack, observed headless: every field, link,
// warp, event, enemy and stash it names, and the same placements, draw for draw, from the
// same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "gamedata/race_tables.h"
#include "platform/fs/paths.h"
#include "tests/battle/stage_fixture.h"

namespace {

using orvane::point_t;
using orvane::battle::event_t;
using stage_test::StageFixture;

constexpr int32_t kMeadow = 1, kBrook = 2, kRedirect = 3;

class SampleStage : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    // The pack's stage, not one an earlier test wrote beside the program.
    std::filesystem::remove(platform::ToDiskPath(BuildPath(PathKey::kData, "btl00001")));
  }

  orvane::battle::field_t& Field(int32_t id) { return battle_->loaded_field(id); }
  static std::vector<const event_t*> Events(const orvane::battle::field_t& field, int32_t type) {
    std::vector<const event_t*> found;
    for (const event_t& event : field.events)
      if (event.type == type) found.push_back(&event);
    return found;
  }
  static std::vector<std::shared_ptr<orvane::battle::unit_t>> Units(
      const orvane::battle::field_t& field, int32_t race) {
    std::vector<std::shared_ptr<orvane::battle::unit_t>> found;
    for (const auto& unit : field.units.units())
      if (unit->race_id() == race) found.push_back(unit);
    return found;
  }
  // Every unit and reservation of every field, in order, with its cell and facing.
  std::string Placements() {
    std::ostringstream out;
    for (const auto& [number, base] : battle_->fields) {
      const auto& field = dynamic_cast<const orvane::battle::field_t&>(*base);
      out << "field " << number << ":";
      for (const auto& unit : field.units.units())
        out << " " << unit->race_id() << "@" << unit->cell.x << "," << unit->cell.y << "/"
            << unit->facing;
      for (const auto& enemy : field.reserved_enemies)
        out << " r" << (enemy.race_key & 0xFFFFFF) << "@" << enemy.cell.x << "," << enemy.cell.y
            << "/" << enemy.facing;
      for (const auto& [cell, contents] : field.reserved_boxes)
        out << " box@" << cell.x << "," << cell.y;
      for (const event_t& event : field.events)
        out << " e" << event.type << "@" << event.bounds.x0 << "," << event.bounds.y0;
      out << "\n";
    }
    return out.str();
  }
};

TEST_F(SampleStage, TheSampleStagePlacesEverythingItNames) {
  ASSERT_EQ(Load(1), "");
  ASSERT_EQ(battle_->fields.size(), 3u);
  auto& meadow = Field(kMeadow);
  auto& brook = Field(kBrook);
  auto& redirect = Field(kRedirect);
  EXPECT_EQ(battle_->current_field.get(), &meadow) << "loaded first";
  EXPECT_EQ(battle_->current_events, &meadow.events);
  for (const auto* field : {&meadow, &brook, &redirect}) {
    EXPECT_EQ(field->camera_override[2], 110.0f) << field->name();
    EXPECT_TRUE(std::isnan(field->camera_override[0]));
  }

  const auto player = battle_->player_control.unit();
  ASSERT_TRUE(player);
  EXPECT_EQ(player->cell, (point_t{20, 41})) << "the meadow's entrance 1";
  EXPECT_EQ(player->facing, 2);

  // The meadow: a link to the brook, enter rectangle 7, the cell event.
  const auto links = Events(meadow, orvane::battle::event_link);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->data1, kBrook);
  EXPECT_EQ(links[0]->data3, 1) << "to the brook's entrance 1";
  const auto rects = Events(meadow, orvane::battle::event_enter_rect);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0]->number, 7);
  EXPECT_EQ(rects[0]->bounds, (orvane::battle::cell_rect_t{30, 38, 34, 42}));

  const auto kobolds = Units(meadow, 101);
  ASSERT_EQ(kobolds.size(), 1u) << "race 101 placed once";
  EXPECT_EQ(kobolds[0]->cell, (point_t{30, 45}));
  EXPECT_EQ(kobolds[0]->facing, 2);
  EXPECT_EQ(kobolds[0]->level, 3);
  const auto slimes = Units(meadow, 100);
  EXPECT_EQ(slimes.size(), 3u) << "the group of race 100";
  for (const auto& slime : slimes) EXPECT_EQ(slime->level, 2);

  // No treasure box on either field, placed or reserved, and no box marker.
  EXPECT_TRUE(Units(meadow, 800).empty());
  EXPECT_TRUE(brook.reserved_boxes.empty());
  EXPECT_TRUE(Events(meadow, orvane::battle::event_box_marker).empty());

  // Cell events: kind 3 on (40, 30) from the stage, and one stash of id 1 on the meadow or the
  // brook each (the redirect field takes none).
  const auto cells = Events(meadow, orvane::battle::event_cell);
  const auto kind3 = std::count_if(cells.begin(), cells.end(),
                                   [](const event_t* event) { return event->data1 == 3; });
  EXPECT_EQ(kind3, 1);
  const auto meadow_stashes = std::count_if(cells.begin(), cells.end(), [](const event_t* event) {
    return event->data1 == 1 && event->data2 == 3;
  });
  EXPECT_EQ(meadow_stashes, 1);
  ASSERT_EQ(brook.reserved_stashes.size(), 1u);
  EXPECT_EQ(brook.reserved_stashes[0].id, 1);
  EXPECT_EQ(brook.reserved_stashes[0].amount, 3);
  EXPECT_TRUE(redirect.reserved_stashes.empty());

  // The brook: a link back, a warp to the meadow, an enemy and a slime nest (a spawner) reserved
  // until the party comes.
  const auto brook_links = Events(brook, orvane::battle::event_link);
  ASSERT_EQ(brook_links.size(), 2u);
  EXPECT_EQ(brook_links[0]->data1, kMeadow);
  EXPECT_EQ(brook_links[1]->link_cell, (std::array<int32_t, 2>{20, 4}));
  EXPECT_EQ(std::tie(brook_links[1]->data1, brook_links[1]->data2, brook_links[1]->data3,
                     brook_links[1]->data4),
            std::make_tuple(kMeadow, 60, 30, 2));
  ASSERT_EQ(brook.reserved_enemies.size(), 2u);
  EXPECT_EQ(brook.reserved_enemies[0].cell, (point_t{12, 12}));
  EXPECT_EQ(brook.reserved_enemies[1].cell, (point_t{15, 13}));
  const orvane::enemyinf_t* nest = orvane::find_enemyinf(brook.reserved_enemies[1].race_key);
  ASSERT_NE(nest, nullptr);
  EXPECT_EQ(nest->controller_kind, 1) << "a spawner";
  EXPECT_TRUE(brook.units.units().empty());

  // The redirect field on the brook's map.
  EXPECT_EQ(redirect.name(), "brook");
  EXPECT_EQ(battle_->odds.redirect_field, kRedirect);
  EXPECT_TRUE(redirect.no_random_treasure);
  EXPECT_TRUE(redirect.excluded_stashes.contains(1));
  EXPECT_EQ(battle_->odds.encounter.excluded, (std::vector<int32_t>{kRedirect}));
  EXPECT_EQ(battle_->odds.encounter_level, 2);
}

TEST_F(SampleStage, TheSameSeedPlacesTheSameUnitsOnTheSameCells) {
  ASSERT_EQ(Load(1), "");
  const std::string first = Placements();
  const RandomState after_first = GetRandomState();
  delete battle_;
  battle_ = nullptr;
  orvane::usual::clear_users();

  GetRandomState() = kSeed;
  battle_ = new orvane::battle::system_t("battle_test");
  ASSERT_EQ(Load(1), "");
  EXPECT_EQ(Placements(), first);
  const RandomState after_second = GetRandomState();
  EXPECT_EQ(std::tie(after_second.x, after_second.y, after_second.z, after_second.w),
            std::tie(after_first.x, after_first.y, after_first.z, after_first.w))
      << "the same draws";
}

}  // namespace
