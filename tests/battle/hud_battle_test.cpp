// The display inside the battle: the typed debug words with their sounds, the end hiding the
// display, and the pause slot's panels.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "battle/field/cell_centre.h"
#include "battle/hud/hud.h"
#include "battle/hud/hud_calls.h"
#include "modes/interface_sound.h"
#include "services/shell.h"
#include "tests/battle/battle_system_fixture.h"

namespace battle_test {
namespace {

using orvane::battle::hud_t;

// What the player typed last; a match empties it, as the shell does.
std::string typed_keys;

// Matches when the typed keys end with the word, so "abxwon" matches "xwon". Only the word is
// lowered here, because Type has already lowered the keys. The length test comes first, since the
// subtraction after it would wrap around for a buffer shorter than the word.
bool match_typed(const char* word) {
  std::string w = word;
  for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (typed_keys.size() < w.size() || typed_keys.compare(typed_keys.size() - w.size(), w.size(), w))
    return false;
  // Emptied so that one typing matches once; the next check would otherwise find the same word
  // again.
  typed_keys.clear();
  return true;
}

class HudBattleTest : public BattleWithPlayerTest {
 protected:
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
    // asked for here before the hooks are replaced.
    if (IsSkipped() || HasFatalFailure()) return;
    saved_match_ = ShellServices().MatchTypedWord;
    ShellServices().MatchTypedWord = match_typed;
    saved_sounds_ = orvane::system::interface_sound_output;
    // The sink captures this fixture, so it must not outlive it; TearDown puts the earlier one
    // back.
    orvane::system::interface_sound_output = [this](const char* name) { sounds.push_back(name); };
  }
  void TearDown() override {
    // The saved match is still null when SetUp returned early, and then there is nothing to put
    // back.
    if (saved_match_ != nullptr) ShellServices().MatchTypedWord = saved_match_;
    orvane::system::interface_sound_output = saved_sounds_;
    typed_keys.clear();
    BattleWithPlayerTest::TearDown();
  }

  // Appends the whole word before the single check, so the battle sees it complete. Returns
  // whether the check took a word; letters that matched nothing stay in the buffer for the next
  // call.
  bool Type(const std::string& word) {
    for (const char c : word)
      typed_keys += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return orvane::battle::check_debug_words(*battle_);
  }

  hud_t& Hud() { return *battle_->hud; }

  std::vector<std::string> sounds;

 private:
  bool (*saved_match_)(const char*) = nullptr;
  std::function<void(const char*)> saved_sounds_;
};

TEST_F(HudBattleTest, XwonEndsTheBattleOnce) {
  battle_->running = true;
  battle_->battle_state = system_t::state_running;
  EXPECT_TRUE(Type("xwon"));
  EXPECT_EQ(battle_->battle_state, system_t::state_won);
  EXPECT_EQ(battle_->result, 1);
  EXPECT_TRUE(battle_->settled);
  EXPECT_FALSE(battle_->running);
  EXPECT_TRUE(battle_->end_request);
  EXPECT_FALSE(Hud().status_panel.shown);
  // A different end state is planted, so a second ending would show as won. The word is still
  // taken and sounds again, which gives the two sounds below.
  battle_->battle_state = system_t::state_lost;
  EXPECT_TRUE(Type("XWON")) << "words are typed in any case";
  EXPECT_EQ(battle_->battle_state, system_t::state_lost) << "an ended battle keeps its state";
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se001"}));
}

TEST_F(HudBattleTest, XfailAndXrunEndWithTheirResults) {
  struct Case {
    const char* word;
    int32_t state, result;
  };
  for (const Case c :
       {Case{"xfail", system_t::state_lost, -1}, Case{"xrun", system_t::state_escaped, 0}}) {
    // The case before has left the battle ended and the box hidden. An ended battle keeps its
    // state, so both are set back for each word.
    battle_->battle_state = system_t::state_running;
    // 7 is neither of the expected results, so even the 0 of an escape must have been written by
    // the word.
    battle_->result = 7;
    battle_->hud->item_box.shown = true;
    EXPECT_TRUE(Type(c.word));
    EXPECT_EQ(battle_->battle_state, c.state) << c.word;
    EXPECT_EQ(battle_->result, c.result) << c.word;
    EXPECT_FALSE(Hud().item_box.shown) << c.word;
  }
}

TEST_F(HudBattleTest, XskipWithoutLinksOnlyRevealsAndSounds) {
  // The word counts as taken and sounds even though the field stays the same.
  EXPECT_TRUE(Type("xskip"));
  EXPECT_EQ(battle_->current_field.get(), field_) << "no link to take";
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(HudBattleTest, UnbrokenActsOnce) {
  EXPECT_TRUE(Type("unbroken"));
  EXPECT_TRUE(player_->status.undying);
  player_->set_hp(0);
  EXPECT_EQ(player_->hp, 1.0f) << "the unit no longer dies";
  EXPECT_TRUE(Type("unbroken"));
  EXPECT_EQ(sounds.size(), 1u) << "the second time changes nothing and stays silent";
  // Makes the player dead for the last check: the protection is taken off and hp is written
  // directly, not through set_hp, which has just held it at 1.
  player_->status.undying = false;
  player_->hp = 0;
  EXPECT_FALSE(Type("xcure")) << "the player's words need a living player";
}

TEST_F(HudBattleTest, XghostMakesTheRedirectCertain) {
  battle_->odds.enabled = 1;
  battle_->odds.redirect.oracle_factor = 0.5f;
  EXPECT_TRUE(Type("xghost"));
  EXPECT_FLOAT_EQ(battle_->odds.redirect.current_chance, 0.55f);
  // With the odds off, xmorphs is still taken and still sounds, hence two sounds in all, but the
  // chance stays. This differs from a repeated "unbroken", which is silent.
  battle_->odds.enabled = 0;
  const float before = battle_->odds.encounter.base_chance;
  EXPECT_TRUE(Type("xmorphs"));
  EXPECT_EQ(battle_->odds.encounter.base_chance, before) << "odds switched off stay as they are";
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(HudBattleTest, TheEndHidesTheEightPanels) {
  orvane::battle::hide_hud_panels(*battle_);
  hud_t& hud = Hud();
  for (const bool shown :
       {hud.status_panel.shown, hud.status_icons.shown, hud.notices.shown, hud.command_bar.shown,
        hud.item_box.shown, hud.ground_marks.enabled, hud.pointer.enabled, hud.bomb_points.enabled})
    EXPECT_FALSE(shown);
  // This point is the centre of the first slot, which an enabled pointer would report as hit, so
  // the false comes from the tracker being switched off.
  EXPECT_FALSE(hud.pointer.hover({hud.command_bar.x0, hud.command_bar.y0}, true));
}

// A target's square is drawn in the field's world, the device's world read just before the field
// was drawn: under its unit with the identity each frame leaves, carried along by a field's world
// placed elsewhere.
TEST_F(HudBattleTest, ATargetSquareIsDrawnInTheFieldsWorld) {
  // The footprint stores the address of one_cell and the unit is handed the address of the
  // footprint, so both are static and remain valid after the body returns.
  static const orvane::field::point_set_t one_cell{{0, 0}};
  static orvane::field::bound_shape_t footprint;
  footprint.empty = false;
  footprint.single = true;
  // Every set names the same single cell, so the unit covers just its own cell whichever set is
  // used.
  footprint.sets.fill(&one_cell);
  const auto enemy = Enemy(*field_, {5, 5});
  enemy->set_footprint(&footprint);
  // Camera records can be shared between holders, so this one is detached before it is written in
  // place; otherwise the others would move with it.
  orvane::graphic::detach_camera(battle_->field_camera->current);
  orvane::graphic::raw_camera_t& camera = *battle_->field_camera->current;
  camera.at = orvane::field::cell_centre(*field_->grid(), enemy->cell, 0.0f);
  camera.pitch = 1.2f;
  camera.distance = 40;
  D3DXMATRIX identity, moved;
  D3DXMatrixIdentity(&identity);
  D3DXMatrixTranslation(&moved, 5, 0, 0);
  const D3DXVECTOR3 under_enemy = camera.at, moved_along = camera.at + D3DXVECTOR3(5, 0, 0);

  // Draws the same view without and then with the marker and compares the pixel at the projected
  // point. The marker list is what differs between the two frames, so a changed colour means the
  // square covers that point.
  const auto marked_at = [&](const D3DXMATRIX& field_world, const D3DXVECTOR3& point) {
    D3DCOLOR colours[2];
    for (const bool marked : {false, true}) {
      Hud().markers.sync(marked ? std::vector{enemy} : std::vector<std::shared_ptr<unit_t>>{});
      // Set before each Draw, because a frame leaves the identity behind and the second pass would
      // lose the moved world.
      TheD3DApplication->device->SetTransform(D3DTS_WORLD, &field_world);
      battle_->Draw();
      const D3DXVECTOR3 at = battle_->project_point(point);
      colours[marked] = At(Pixels(), static_cast<uint32_t>(at.x), static_cast<uint32_t>(at.y));
    }
    return colours[0] != colours[1];
  };
  EXPECT_TRUE(marked_at(identity, under_enemy)) << "the square is drawn over the enemy's cell";
  EXPECT_TRUE(marked_at(moved, moved_along)) << "the field's world carries the square";
  // The old place must be bare as well: a square that ignored the field's world would still be
  // found here, 5 units back along x.
  EXPECT_FALSE(marked_at(moved, under_enemy));
}

TEST_F(HudBattleTest, ThePlainPausePanelStaysAndTheItemsPanelGoesWithTheFade) {
  // A partial dim fills the empty slot with the plain panel, and a dim of 0 is the end of the
  // fade.
  battle_->on_dim(0.5f);
  ASSERT_NE(dynamic_cast<orvane::battle::std_pause_panel_t*>(Hud().pause_panel.get()), nullptr);
  battle_->on_dim(0.0f);
  EXPECT_NE(Hud().pause_panel, nullptr) << "kept for the next pause";
  // The items panel takes the slot while the plain one is still in it, and leaves the slot empty
  // once the fade ends. Its pending mark on the item box goes from 1 back to 0 with it.
  orvane::battle::open_items_pause_panel(*battle_);
  EXPECT_EQ(Hud().item_box.pending, 1);
  battle_->on_dim(0.0f);
  EXPECT_EQ(Hud().pause_panel, nullptr);
  EXPECT_EQ(Hud().item_box.pending, 0);
}

}  // namespace
}  // namespace battle_test
