// Description lines of resolved items: a rare weapon's raised attack, its skills one per kind,
// then its effects; the first line and the attack line; lines of decorations and usable items.
#include "gamedata/item_descriptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/resolved_item.h"
#include "gamedata/weapon_description.h"
#include "tests/gamedata/resolved_item_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using Lines = std::vector<std::string>;

using ItemDescriptionsTest = ResolvedItemTables;

TEST_F(ItemDescriptionsTest, WeaponLinesRaiseARareAttackAndTakeOneSkillEffectPerKind) {
  const item_t rare = resolve_item({303, 1, 0});
  ASSERT_NE(rare.weapon, nullptr);
  EXPECT_EQ(weapon_description_lines(rare, *rare.weapon),
            (Lines{"ATK+115", "CRT+5%", "CHG+2", "CHG+1.7", "HP cure<M>"}))
      << "100 x 1.1 + 5; charge 1.5 to even; the second skill's DEF left out";
  // A copy, so clearing fields here leaves the shared table row as it was for the checks that
  // follow.
  weaponinf_t bare = *rare.weapon;
  bare.attack = 0.0f;
  bare.critical = 0.0f;
  // Zero attack, zero critical and cleared actions each give no line rather than a "+0". "CHG+2"
  // remains, so that line does not come from the actions.
  bare.actions[0] = bare.actions[1] = 0;
  EXPECT_EQ(weapon_description_lines(resolve_item({303, 0, 0}), bare), Lines{"CHG+2"});
  EXPECT_EQ(first_weapon_line(resolve_item({303, 0, 0}), bare), "CHG+2");
  // The critical value is a fraction shown as a percentage, 0.5 as "CRT+50%". Its line comes
  // before the charge line, so it becomes the first one.
  bare.critical = 0.5f;
  EXPECT_EQ(first_weapon_line(resolve_item({303, 0, 0}), bare), "CRT+50%");
  EXPECT_EQ(first_weapon_line(rare, *rare.weapon), "ATK+115");
}

TEST_F(ItemDescriptionsTest, ItemLinesAreWeaponLinesThenEffects) {
  const item_t lance = resolve_item({303, 0, 0});
  const effect_list_t effects = avails(lance);
  // The weapon's own attack and the effect's "ATK+5" stay separate lines and are not added
  // together.
  EXPECT_EQ(item_description_lines(lance.weapon, effects, lance),
            (Lines{"ATK+100", "CRT+5%", "CHG+2", "CHG+1.7", "HP cure<M>", "ATK+5",
                   "(low rate)poisonimpart"}))
      << "effects by kind, the undescribed one silent";
  EXPECT_EQ(item_description_lines(nullptr, effects, lance),
            (Lines{"ATK+5", "(low rate)poisonimpart"}));

  // The lines are tried in the same order as in the full list: the weapon's first line if a weapon
  // is passed, otherwise the first effect that has a text.
  EXPECT_EQ(item_first_description(lance, effects, lance.weapon), "ATK+100");
  EXPECT_EQ(item_first_description(lance, effects, nullptr), "ATK+5");
  EXPECT_EQ(item_attack_line(lance, effects, nullptr), "ATK+5");
  // Takes just the last effect. The list is ordered by kind, so this is the poison one, and with
  // no attack effect left the attack line must be empty while the first description still finds a
  // text.
  const effect_list_t status_only(effects.end() - 1, effects.end());
  EXPECT_EQ(item_attack_line(lance, status_only, nullptr), "");
  EXPECT_EQ(item_first_description(lance, status_only, nullptr), "(low rate)poisonimpart");
  EXPECT_EQ(item_first_description(lance, {}, nullptr), "");

  EXPECT_EQ(first_description_text(lance), "ATK+100");
  EXPECT_EQ(first_description_text(resolve_item({330, 0, 0})), "(low rate)poison<S>")
      << "a decoration imparts without a verb";
  EXPECT_EQ(first_description_text(resolve_item({40, 0, 0})), "HP cure");
  // A resolved item with neither weapon nor effects has an empty description.
  EXPECT_EQ(first_description_text(resolve_item({10, 0, 0})), "");
}

}  // namespace
}  // namespace gamedata_test
