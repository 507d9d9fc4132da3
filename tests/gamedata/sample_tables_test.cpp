// The sample game's tables, compiled from their sources as the build packs them, read back
// through the game database's lookups: each gives the values its source names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gamedata/ability_tables.h"
#include "gamedata/action_tables.h"
#include "gamedata/btl_config.h"
#include "gamedata/btl_text.h"
#include "gamedata/field_voice_tables.h"
#include "gamedata/item_descriptions.h"
#include "gamedata/item_tables.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/race_tables.h"
#include "gamedata/resolved_item.h"
#include "gamedata/title_ref.h"
#include "platform/text/cp932.h"
#include "tests/gamedata/table_files.h"
#include "tools/tablec/table_kinds.h"
#include "tools/valuec/stage_source.h"

namespace gamedata_test {
namespace {

using namespace orvane;

// The game's text of each line written here in UTF-8.
std::vector<std::string> Cp932Lines(const std::vector<std::string>& lines) {
  std::vector<std::string> converted;
  for (const std::string& line : lines) converted.push_back(Utf8ToCp932(line));
  return converted;
}

// Every test compiles the same sources before the tables' first use.
class SampleTablesTest : public TableFileHarness {
 protected:
  void SetUp() override {
    TableFileHarness::SetUp();
    for (const auto& entry : std::filesystem::directory_iterator(CORVALIS_SAMPLE_TABLES)) {
      const std::string name = entry.path().stem().string();
      const tablec::table_kind_t* kind = tablec::find_table_kind(name);
      ASSERT_NE(kind, nullptr) << name;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string source(std::istreambuf_iterator<char>(in), {});
      std::string bytes, error;
      ASSERT_TRUE(tablec::compile_table(*kind, source, bytes, error)) << name << ": " << error;
      WriteTable(kind->name, bytes);
    }
  }
};

TEST_F(SampleTablesTest, RacesPlayersEnemiesUnitsAndDrops) {
  const raceinf_t* swordsman = find_raceinf(10);
  ASSERT_NE(swordsman, nullptr);
  EXPECT_EQ(std::string(swordsman->name), Utf8ToCp932("剣士"));
  EXPECT_EQ(swordsman->hp_a, 120.0f);
  EXPECT_EQ(swordsman->power_f, 1.02f);
  ASSERT_NE(find_raceinf(20), nullptr);
  EXPECT_TRUE(is_special_race(static_cast<uint32_t>(find_raceinf(209)->race)));

  EXPECT_EQ(find_playerinf(0x300000A)->exp_start, 1500.0f);
  EXPECT_EQ(find_playerinf(0x300000A)->first_item, (item_id{1, 1, 1}));
  EXPECT_EQ(find_playerinf(0x3000014)->exp_start, 1100.0f) << "no PlusMode row: the plain one";
  EXPECT_EQ(find_playerinf(10)->exp_growth, 0.9f);

  EXPECT_EQ(find_enemyinf(0x1000065)->sight_range, 2.0f);
  EXPECT_EQ(find_enemyinf(0x1000064)->race, 100u);
  EXPECT_EQ(find_enemyinf(100)->flags & enemyinf_t::kDropEstimateFlags,
            enemyinf_t::kDropEstimateFlags);
  EXPECT_EQ(find_unitinf(102)->bound, 2);
  const dropinf_t* drop = find_dropinf(0x1000064);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->items[1], (item_id{11, 0, 0}));
  EXPECT_EQ(drop->rates[0], 50.0f);
  EXPECT_EQ(drop->largest, 2.0f);
}

TEST_F(SampleTablesTest, ItemsIconsRecipesAndTheirRows) {
  const iteminf_t* ingot = find_iteminf({11, 0, 0}, 0, nullptr, nullptr, nullptr);
  ASSERT_NE(ingot, nullptr);
  EXPECT_EQ(ingot->materials[1].item, (item_id{12, 0, 0}));
  EXPECT_EQ(ingot->materials[0].count, 3);
  EXPECT_EQ(ingot->buy_price, 40);
  EXPECT_EQ(ingot->sell_price, 20);
  EXPECT_EQ(ingot->yield, 2);
  EXPECT_EQ(find_iteminf_exact({900, 0, 0})->kind, 900) << "a recipe book is an item";
  EXPECT_EQ(find_iteminf_exact({901, 0, 0}), nullptr);
  EXPECT_STREQ(find_itemiconinf_exact({901, 0, 0})->icon, "i_recipe2");
  EXPECT_EQ(find_recipeinf({900, 0, 0})->taught[1], (item_id{1, 0, 0}));

  EXPECT_EQ(find_weaponinf({1, 1, 0}, 10)->attack, 18.0f);
  EXPECT_EQ(find_weaponinf({4, 1, 0}, 20)->race, 20);
  EXPECT_EQ(find_weaponinf({2, 0, 0}, 20)->race, -1);
  EXPECT_EQ(find_decorinf_exact({20, 0, 0})->effect_set, 2);
  EXPECT_EQ(extra_effect_set(*find_itemexinf_exact({41, 0, 0})), 44);
  EXPECT_EQ(extra_effect_set(*find_itemexinf_exact({40, 0, 0})), 45);
  EXPECT_EQ(find_itemexinf_exact({40, 0, 0})->count_limit, 25u);
  EXPECT_EQ(find_fixtureinf({30, 0, 0})->flags, 1u);
  EXPECT_EQ(std::string(find_iteminf_exact({50, 0, 0})->name), Utf8ToCp932("古い地図"));
}

TEST_F(SampleTablesTest, ItemDescriptionsTakeTheSampleWords) {
  // The antidote reads the cure of poison, the salve a heal, and a set of every cure and a steal
  // reads each of them in its order.
  const item_t antidote = resolve_item({41, 0, 0}), salve = resolve_item({40, 0, 0});
  EXPECT_EQ(item_description_lines(nullptr, avails(antidote), antidote), Cp932Lines({"毒回復"}));
  EXPECT_EQ(item_description_lines(nullptr, avails(salve), salve), Cp932Lines({"HP回復"}));
  EXPECT_EQ(item_description_lines(nullptr, collect_avails(3, 0), salve),
            Cp932Lines({"HP回復", "SP回復", "MP回復", "低確率で盗む"}));
  const item_t decoration = resolve_item({20, 0, 0});
  EXPECT_EQ(item_description_lines(decoration.weapon, avails(decoration), decoration),
            Cp932Lines({"毒50%に軽減", "毒の時間50%", "鈍足70%に軽減", "鈍足の時間100%",
                        "中確率で防御力上昇<L>"}));
  // The characters' weapons show their own numbers only: their skills hand the targets the ring's
  // resistances without describing them, so a character wearing both reads none of them twice.
  struct Case {
    item_id weapon;
    int32_t race;
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{{1, 0, 0}, 10, {"ATK+12", "CRIT+5%", "チャージ+2"}},
                        Case{{3, 0, 0}, 20, {"ATK+6", "CRIT+2%", "チャージ+2"}}}) {
    const item_t weapon = make_equip_item(c.weapon, c.race);
    EXPECT_EQ(item_description_lines(weapon.weapon, avails(weapon), weapon), Cp932Lines(c.lines))
        << c.race;
  }
}

TEST_F(SampleTablesTest, WeaponAndEnemyTitlesFillTheirTemplates) {
  EXPECT_EQ(title_ref_t(0x1010001).name(), Utf8ToCp932("銅の剣の使い手"));
  EXPECT_EQ(title_ref_t(0x2000064).description(), Utf8ToCp932("スライムを数多く倒した。"));
  EXPECT_EQ(title_ref_t(4).display_name(), "");
  EXPECT_EQ(title_ref_t(4).name(), Utf8ToCp932("名無し"));
}

// Whatever weapon a player wears, each action of its pattern plays a motion and does something to
// its target or to the one who acts.
TEST_F(SampleTablesTest, EveryActionOfAPlayersWeaponMovesAndTakesEffect) {
  int weapons = 0;
  for (const weaponinf_t& weapon : weapon_table) {
    if (weapon.race != 10 && weapon.race != 20 && weapon.race != -1) continue;
    ++weapons;
    for (const int32_t id : weapon.actions) {
      if (id == 0) continue;
      SCOPED_TRACE("weapon " + std::to_string(weapon.id.id) + ", action " + std::to_string(id));
      const actioninf_t* action = find_actioninf(id);
      ASSERT_NE(action, nullptr);
      EXPECT_GE(action->motion, 0);
      EXPECT_TRUE(action->ability != 0 || action->self_ability != 0);
    }
  }
  EXPECT_GE(weapons, 5);
}

TEST_F(SampleTablesTest, QuestsRewardsTitlesAndImages) {
  EXPECT_EQ(find_questinf(1)->delivery_item(), (item_id{11, 0, 0}));
  EXPECT_EQ(find_questinf(2)->battle_spot(), 2);
  EXPECT_EQ(find_questinf(3)->kind_index(), 2);
  EXPECT_EQ(find_questinf(4)->kind_index(), 3);
  EXPECT_EQ(find_questinf(4)->kind_flags & questinf_t::kBulk, questinf_t::kBulk);
  EXPECT_EQ(find_questiteminf(1)->given().size(), 1u);
  EXPECT_EQ(find_questiteminf(2)->given()[1].count, 5);
  EXPECT_EQ(std::string(find_titleinf(titleinf_t::kWeaponTemplate)->name),
            Utf8ToCp932("%sの使い手"));
  EXPECT_EQ(find_titleinf(3)->flags, titleinf_t::kAlwaysOwned);
  // The rows are sorted by id, and the screens look them up by id.
  EXPECT_TRUE(std::ranges::is_sorted(image_rows(), {}, signed_image_id));
  const auto scroll_thumb = std::ranges::find(image_rows(), 450u, &imageinf_t::image_id);
  ASSERT_NE(scroll_thumb, image_rows().end());
  EXPECT_EQ(scroll_thumb->bottom, 32.0f) << "the scroll thumb's height";
  EXPECT_STREQ(image_rows().front().file, "ui_item_list");  // assortment button 1
}

// An item's count stands in the lower right of the item's 32 x 32 cell at every UI scale, whatever
// its number of digits: the run of digits ends at the anchor (12s + (s - 1)6, 8s) from the icon's
// centre, each digit placed by its record's origin, the digits 8s apart (7s from a thousand).
TEST_F(SampleTablesTest, ItemCountDigitsStandInsideTheItemCell) {
  for (uint32_t d = 0; d < 10; ++d) {
    const auto digit = std::ranges::find(image_rows(), 160 + d, &imageinf_t::image_id);
    ASSERT_NE(digit, image_rows().end()) << d;
    const float width = digit->right - digit->left, height = digit->bottom - digit->top;
    for (const float s : {1.0f, 1.5f, 2.0f}) {
      for (const int digits : {1, 3, 4}) {
        const float step = (digits == 4 ? 7.0f : 8.0f) * s;
        const float anchor_x = 12 * s + (s - 1) * 6, anchor_y = 8 * s;
        const float left = anchor_x - static_cast<float>(digits - 1) * step + digit->origin_x * s;
        const float right = anchor_x + (digit->origin_x + width) * s;
        const float top = anchor_y + digit->origin_y * s, bottom = top + height * s;
        EXPECT_GE(left, -16 * s) << "digit " << d << ", scale " << s << ", " << digits << " digits";
        EXPECT_LE(right, 16 * s) << "digit " << d << ", scale " << s;
        EXPECT_GE(top, 0.0f) << "digit " << d << ", scale " << s << ": in the lower half";
        EXPECT_LE(bottom, 16 * s) << "digit " << d << ", scale " << s;
      }
    }
  }
}

// The battle's HP number and HP bar hang from anchors on one line: the bar stands under the
// number, so that a short bar never runs into it.
TEST_F(SampleTablesTest, TheHpBarStandsUnderTheHpNumber) {
  const auto row = [](uint32_t id) {
    return std::ranges::find(image_rows(), id, &imageinf_t::image_id);
  };
  float number_bottom = 0;
  for (uint32_t id = 160; id <= 170; ++id) {
    const auto digit = row(id);
    ASSERT_NE(digit, image_rows().end()) << id;
    number_bottom = std::max(number_bottom, digit->origin_y + digit->bottom - digit->top);
  }
  for (uint32_t id = 303; id <= 305; ++id) {
    const auto bar = row(id);
    ASSERT_NE(bar, image_rows().end()) << id;
    EXPECT_GE(bar->origin_y, number_bottom) << "bar " << id;
  }
}

TEST_F(SampleTablesTest, TitleZeroNamesAnEmptySlotAndStaysOutOfTitleTexts) {
  EXPECT_EQ(title_ref_t(0).name(), Utf8ToCp932("なし"));
  EXPECT_EQ(title_ref_t(0).display_name(), "");
  ASSERT_NE(find_titleinf(0), nullptr);
  EXPECT_EQ(find_titleinf(0)->flags & 3u, 3u) << "listed for the wide and the narrow slots";
}

TEST_F(SampleTablesTest, MapsBoundsAndVoices) {
  const field::mapinf_t* meadow = find_mapinf(Utf8ToCp932("草原"));
  ASSERT_NE(meadow, nullptr);
  EXPECT_STREQ(meadow->file, "field01");
  EXPECT_EQ(find_mapinf("forest")->value68, 2);
  std::vector<int32_t> shapes;
  for (const field::boundinf_t& bound : bound_table) {
    if (bound.id >= 0) shapes.push_back(bound.id);
  }
  EXPECT_EQ(shapes, (std::vector<int32_t>{1, 2, 3, 110, 130, 131, 132}));
  EXPECT_EQ(bound_table.size(), 45u);
  EXPECT_STREQ(find_voiceinf(10, 2)->file, "v_sword_damage");
  EXPECT_EQ(find_voiceinf(10, 2)->chance, 0.5f);
  EXPECT_EQ(find_voiceinf(2, 10), nullptr);
}

TEST_F(SampleTablesTest, ANewGameStartsWithMoneyReliabilityAndEquippedCharacters) {
  const std::shared_ptr<usual::user_t>& user = usual::current_user();
  EXPECT_EQ(user->money, 1000);
  EXPECT_EQ(user->reliability, 100);
  struct Case {
    int32_t race;
    item_id weapon;
  };
  for (const Case& c : {Case{10, {1, 0, 0}}, Case{20, {3, 0, 0}}}) {
    const usual::unit_t& unit = *user->find_unit(c.race);
    EXPECT_EQ(id_of(unit.equips[usual::EQUIPTYPE_Weapon]), c.weapon) << c.race;
    EXPECT_EQ(id_of(unit.equips[usual::EQUIPTYPE_Decor]), (item_id{20, 0, 0})) << c.race;
    EXPECT_EQ(user->stock(c.weapon).rentals[usual::BTLRENTAL_EQUIP], 1) << c.race;
  }
  EXPECT_EQ(user->stock({20, 0, 0}).rentals[usual::BTLRENTAL_EQUIP], 2);
  usual::clear_users();
}

TEST_F(SampleTablesTest, ConfigurationNumbersAndTexts) {
  EXPECT_EQ(log_.find("warning"), std::string::npos) << log_;
  EXPECT_EQ(get_btl_config(1).value, 1000.0f);
  for (const uint32_t marker : btl_config_t::kMarkers) {
    EXPECT_TRUE(std::isnan(get_btl_config(marker).value)) << marker;
  }
  EXPECT_EQ(btl_config_int(48, 0), 99);
  EXPECT_EQ(btl_config_linear(102, 3.0f, 103), 3.0f);
  EXPECT_EQ(orvane::btl_text(0, "yes"), Utf8ToCp932("はい"));
  EXPECT_EQ(orvane::btl_text(5, "fallback"), "") << "an empty entry";
  EXPECT_EQ(format_btl_text(39, {int64_t{5}}).text, Utf8ToCp932("効果量 5"));
  EXPECT_TRUE(get_btl_text(254).found);
  EXPECT_FALSE(get_btl_text(255).found);
}

// The enemy races a stage source places (commands 10 and 11, the race in a3).
std::vector<int32_t> StageEnemyRaces(const std::filesystem::path& source_file) {
  std::ifstream in(source_file, std::ios::binary);
  const std::string source(std::istreambuf_iterator<char>(in), {});
  std::string bytes, error;
  EXPECT_TRUE(valuec::compile_stage_source(source, bytes, error)) << source_file << ": " << error;
  constexpr size_t kRecordSize = 124;
  std::vector<int32_t> races;
  for (size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    int32_t command = 0, race = 0;
    std::memcpy(&command, bytes.data() + at, 4);
    std::memcpy(&race, bytes.data() + at + 16, 4);
    if (command == 10 || command == 11) races.push_back(race);
  }
  return races;
}

// Every enemy a stage places is drawn: its unit row gives it a size, its skin table is there, and
// so is the sprite or model its skin names. A race without them stood on the field unseen.
TEST_F(SampleTablesTest, EveryEnemyOfEveryStageHasItsSkinAndItsFigure) {
  const std::filesystem::path data(CORVALIS_SAMPLE_DATA);
  int stages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data / "stages")) {
    ++stages;
    for (const int32_t race : StageEnemyRaces(entry.path())) {
      SCOPED_TRACE(entry.path().filename().string() + ", race " + std::to_string(race));
      const battle::unitinf_t* unit = find_unitinf(static_cast<uint32_t>(race));
      ASSERT_NE(unit, nullptr);
      EXPECT_GT(unit->scale, 0.0f);
      EXPECT_GT(unit->height, 0.0f);
      const std::string skin = unit->skin_name;
      EXPECT_TRUE(std::filesystem::exists(data / "tables" / ("btlSkin" + skin + ".txt"))) << skin;
      const std::filesystem::path figure = unit->skin_type == 0
                                               ? data / "pack" / "sprite" / "unit" / (skin + ".spr")
                                               : data / "pack" / "mesh" / (skin + ".x");
      EXPECT_TRUE(std::filesystem::exists(figure)) << figure;
    }
  }
  EXPECT_GE(stages, 5);
}

// Every battle quest names a stage the sample has.
TEST_F(SampleTablesTest, EveryBattleQuestsStageIsThere) {
  int battles = 0;
  for (const questinf_t& quest : quest_table) {
    if (quest.kind() != 2 && quest.kind() != 3) continue;
    ++battles;
    char name[32];
    std::snprintf(name, sizeof name, "btl%05d.stage", quest.target);
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(CORVALIS_SAMPLE_DATA) / "stages" / name))
        << "quest " << quest.id << ": " << name;
  }
  EXPECT_GE(battles, 3);
}

}  // namespace
}  // namespace gamedata_test
