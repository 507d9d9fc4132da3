// The sprite skin over the sample units' sprites: direction variants from facing and view, a
// camera turn that keeps the animation's time, afterimages and their fading, the freeze, and units
// whose sprite or skin table is missing or broken failing alone while the battle goes on, and an
// invincible enemy drawn at half opacity (pictures kept in artefacts/).
#include "battle/units/skin/sprite_skin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

#include "battle/mode/battle_system.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/null_skin.h"
#include "battle/units/skin/skin_table_cache.h"
#include "battle/units/unit_tick.h"
#include "core/path_table.h"
#include "gamedata/item_effect_type.h"
#include "media/device/d3d_application.h"
#include "media/graphic/render_guards.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "scenario/sprite_instance.h"
#include "tests/battle/sample_battle_fixture.h"
#include "tests/battle/units/skin_records.h"
#include "tests/battle/way_files.h"
#include "tests/media/back_buffer_picture.h"

namespace {

using orvane::styled_race_id;
using orvane::battle::pick_sprite_direction;
using orvane::battle::sprite_direction_t;
using orvane::battle::sprite_skin_t;
using orvane::battle::unit_t;

constexpr float kPi = std::numbers::pi_v<float>;

// Each row gives a mode, a facing and a camera yaw, and the pair the choice must return: the
// variant's number and whether it is mirrored. The same facing of pi / 2 lands on variant 4 in the
// eight-way mode and on 3 in the four-way mode, while the single mode gives -1, no variant at all.
// The NAN row guards the arithmetic, since a facing that is not a number still has to end on a
// real variant.
TEST(SpriteDirection, FacingSeenFromTheViewPicksAVariant) {
  using enum orvane::battle::sprite_direction_mode;
  struct Case {
    orvane::battle::sprite_direction_mode mode;
    float facing, yaw;
    sprite_direction_t expected;
  } cases[] = {
      {direction_eight, kPi / 2, 0, {4, true}},  // d = 0.5
      {direction_four, kPi / 2, 0, {3, true}},   // d = 0.0111
      {direction_single, kPi / 2, 0, {-1, false}}, {direction_eight, -kPi / 2, 0, {0, false}},
      {direction_eight, 0, kPi / 2, {4, true}},  // the view's yaw turns like the facing
      {direction_four, 0, 0, {1, true}},           {direction_four, kPi, 0, {3, false}},
      {direction_eight, NAN, 0, {4, true}},  // nothing finite: the first sector
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pick_sprite_direction(c.mode, c.facing, c.yaw), c.expected)
        << c.mode << " " << c.facing << " " << c.yaw;
  }
}

class SpriteSkinTest : public battle_test::SampleBattleFixture {
 protected:
  // The base fixture comes first, and a skipped or failed base ends the set-up before a battle is
  // built on it. TearDown still runs after such an early return.
  void SetUp() override {
    SampleBattleFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Skin tables and sprites are cached beyond one battle, so both caches are emptied before this
    // one is made. Otherwise a table left half read by one test could dress the units of the next.
    orvane::battle::reset_skin_tables();
    sprite_skin_t::clear_cache();
    battle = new orvane::battle::system_t("battle_test");
    ASSERT_TRUE(battle->switch_field(battle->add_field(1, "meadow").first));
  }
  // The battle and its units go before the caches are emptied, and the base fixture goes last.
  // After a skipped set-up the pointer is still null, and deleting null does nothing.
  void TearDown() override {
    delete battle;
    orvane::battle::reset_skin_tables();
    sprite_skin_t::clear_cache();
    SampleBattleFixture::TearDown();
  }

  // Callers check the returned pointer with ASSERT_TRUE before they use it.
  std::shared_ptr<unit_t> Player() {
    battle->place_player_at_entrance(1);
    return battle->player_control.unit();
  }
  // The enemy comes back through the last argument, so the pointer stays null if add_enemy never
  // fills it. A skin table that cannot be read makes the call throw instead.
  std::shared_ptr<unit_t> Kobold() {
    std::shared_ptr<unit_t> kobold;
    battle->add_enemy(styled_race_id{101}, 1, false, 1, {}, {{20, 38}, false}, 0, &kobold);
    return kobold;
  }
  // Casting to a reference throws std::bad_cast when the unit wears another kind of skin, so a
  // wrong skin fails the test at once instead of passing on a null. The unit must not be null, and
  // the reference lasts only while the unit keeps this skin.
  static sprite_skin_t& SkinOf(const std::shared_ptr<unit_t>& unit) {
    return dynamic_cast<sprite_skin_t&>(*unit->body.skin);
  }

  // Owned by the fixture: made in SetUp, deleted in TearDown, null in between when the set-up
  // stops early.
  orvane::battle::system_t* battle = nullptr;
};

TEST_F(SpriteSkinTest, UnitsWearTheirSpritesDetachedAndStanding) {
  const auto player = Player();
  ASSERT_TRUE(player);
  EXPECT_TRUE(player->body.sprite_skin);
  sprite_skin_t& skin = SkinOf(player);
  ASSERT_TRUE(skin.sprite);
  EXPECT_EQ(skin.sprite->detached, 1);
  // Neither flag may be set, because the skin itself moves the sprite's time in update and draws
  // it in draw_pass.
  EXPECT_EQ(skin.sprite->flags & (kSpriteAutoDraw | kSpritePlaying), 0u);
  // Comparing with the whole mask demands all three bits, 0x400, 0x200 and 0x40; a test for
  // non-zero would pass with one.
  EXPECT_EQ(skin.sprite->flags & 0x640u, 0x640u);
  EXPECT_EQ(skin.animation_name, "STAND");
  EXPECT_EQ(skin.motion_id, 0);
  EXPECT_TRUE(skin.loop);
  EXPECT_EQ(skin.list, &battle->drawables);
  // The cast to a model skin answers null for a sprite skin, so code that asks for a model can
  // tell the two apart.
  EXPECT_EQ(orvane::battle::skin_cast_to_model(player->body.skin), nullptr);
}

// The player's sprite has eight directions and the kobold's four, which is why facing pi / 2 shows
// WALK_4 on one and WALK_3 on the other. The expected suffixes and mirroring agree with the pairs
// in the direction table above.
TEST_F(SpriteSkinTest, EightAndFourDirectionSpritesPickTheirVariants) {
  struct Case {
    bool player;
    float facing;
    const char* shown;
    bool mirrored;
  } cases[] = {
      {true, kPi / 2, "WALK_4", true},   {false, kPi / 2, "WALK_3", true},
      {true, -kPi / 2, "WALK_0", false}, {false, 0, "WALK_1", true},
      {false, kPi, "WALK_3", false},
  };
  const auto player = Player();
  const auto kobold = Kobold();
  ASSERT_TRUE(player && kobold);
  battle->camera_yaw = 0;
  for (const Case& c : cases) {
    sprite_skin_t& skin = SkinOf(c.player ? player : kobold);
    // The skin is given the bare name and sync_sprite adds the suffix, from the facing and the
    // camera's yaw at that moment. So the facing has to be set before the sync, and the result is
    // read after it.
    skin.play_animation("WALK", true);
    skin.set_facing(c.facing, true);
    skin.sync_sprite();
    EXPECT_EQ(skin.sprite->animationName, c.shown) << c.facing;
    EXPECT_EQ((skin.sprite->flags & kSpriteMirrorX) != 0, c.mirrored) << c.facing;
  }
}

TEST_F(SpriteSkinTest, ACameraTurnShowsAnotherVariantAtTheSameTime) {
  const auto player = Player();
  ASSERT_TRUE(player);
  sprite_skin_t& skin = SkinOf(player);
  skin.set_facing(kPi / 2, true);
  battle->camera_yaw = 0;
  skin.sync_sprite();
  // Eighteen steps of 1/60 s bring the animation to 0.3 s, well away from zero, so a restart at
  // the turn below would show.
  for (int i = 0; i < 18; ++i) skin.update(1.0 / 60);
  // A copy, as the sprite's own name changes at the next sync.
  const std::string before = skin.sprite->animationName;
  const double elapsed = skin.sprite->timePlayed;
  EXPECT_NEAR(elapsed, 0.3, 1e-9);
  // Only the camera turns; the unit keeps its facing of pi / 2. The sprite must change variant and
  // stay at 0.3 s, while the skin's own name remains the bare STAND.
  battle->camera_yaw = kPi / 2;
  skin.sync_sprite();
  EXPECT_NE(skin.sprite->animationName, before);
  EXPECT_NEAR(skin.sprite->timePlayed, elapsed, 1e-9);
  EXPECT_EQ(skin.animation_name, "STAND");
}

// Where the face and the body of a drawn unit lie across the picture, by their mean columns.
struct figure_t {
  // Sums of columns while the pixels are read, means afterwards.
  double face_x = 0, body_x = 0;
  int face = 0, body = 0;
};

// Matches exact colours with the alpha byte masked off, so a pixel blended with its surroundings
// counts for neither part. The column is the index modulo the width: in a picture 4 wide, face
// pixels at indices 5 and 7 lie in columns 1 and 3, and their mean is 2.
figure_t FigureOf(const std::vector<D3DCOLOR>& pixels, uint32_t width) {
  figure_t figure;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const D3DCOLOR c = pixels[i] & 0xFFFFFF;
    const double x = static_cast<double>(i % width);
    if (c == 0xFADC5A) figure.face_x += x, ++figure.face;
    if (c == 0x3C5AC8) figure.body_x += x, ++figure.body;
  }
  // A colour that never appears keeps the count 0 and the mean 0 instead of dividing by zero. A
  // mean therefore says something only once its count has been checked.
  if (figure.face > 0) figure.face_x /= figure.face;
  if (figure.body > 0) figure.body_x /= figure.body;
  return figure;
}

TEST_F(SpriteSkinTest, TheSpriteDrawsInTheAlpha2PassFacingItsWayOrMirrored) {
  const auto player = Player();
  ASSERT_TRUE(player);
  sprite_skin_t& skin = SkinOf(player);
  skin.position = {0, 0, 0};
  battle->camera_yaw = 0;
  D3D_SetViewport({0, 0, kWidth, kHeight, 0.0f, 1.0f});
  // The eye stands 1.6 units in front of the unit at the origin and looks level along +z, so +x is
  // to the right of the picture. The face test below depends on that.
  D3D_SetView({0, 2.1f, -1.6f}, {0, 2.1f, 0}, {0, 1, 0});
  D3D_SetProjection(kPi / 4, float(kWidth) / kHeight, 0.1f, 100);
  D3D_UpdateScreenMatrix();
  // Seen along +z, a unit facing -x (pi) looks to the left of the screen: the side variant "_2" as
  // drawn; one facing +x (0) looks to the right: "_2" mirrored.
  struct Case {
    float facing;
    bool face_right;
  } cases[] = {{kPi, false}, {0, true}};
  for (const Case& c : cases) {
    skin.set_facing(c.facing, true);
    skin.draw();  // the draw list's scene draw: the sprite placed for the frame
    IDirect3DDevice9* device = D3DDevice();
    // Cleared for each facing, or the figure of the previous case would be counted again.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF006400, 1.0f, 0);
    device->BeginScene();
    {
      const orvane::graphic::sprite_state_guard_t states;
      // Passes 0 to 5 have to leave no body pixel behind. Pass 6 then draws into the same target
      // without another clear, so whatever is found afterwards came from that pass.
      for (int32_t pass = 0; pass <= 5; ++pass) skin.draw_pass(pass, false);
    }
    device->EndScene();
    EXPECT_EQ(FigureOf(Pixels(), kWidth).body, 0) << "only the alpha2 pass draws its layer";
    device->BeginScene();
    {
      const orvane::graphic::sprite_state_guard_t states;
      skin.draw_pass(6, false);
    }
    device->EndScene();
    const auto pixels = Pixels();
    const figure_t figure = FigureOf(pixels, kWidth);
    // Both facings use the same variant, so the name cannot tell them apart; only the mirroring
    // seen in the pixels can.
    EXPECT_EQ(skin.sprite->animationName, "STAND_2");
    // Stops here when too little was drawn, because comparing the means of an empty figure would
    // prove nothing.
    ASSERT_GT(figure.body, 20) << c.facing;
    ASSERT_GT(figure.face, 0) << c.facing;
    EXPECT_EQ(figure.face_x > figure.body_x, c.face_right) << c.facing;
    EXPECT_EQ(At(pixels, 1, 1), 0x006400u) << "the background beside it";
  }
}

// How far the picture strays from the background, channel by channel, in all.
int64_t DifferenceFrom(const std::vector<D3DCOLOR>& pixels, D3DCOLOR background) {
  // The alpha byte is left out. Against the background 0x006400 a pixel 0xFADC5A adds 250 for red,
  // 120 for green and 90 for blue, 460 in all. A pixel blended half and half lies midway in each
  // channel and adds half as much, which lets the sum measure opacity.
  int64_t sum = 0;
  for (const D3DCOLOR c : pixels)
    for (const int shift : {0, 8, 16})
      sum += std::abs(int((c >> shift) & 0xFF) - int((background >> shift) & 0xFF));
  return sum;
}

TEST_F(SpriteSkinTest, AnInvincibleEnemyShowsAtHalfOpacityHalfASecondLater) {
  const auto kobold = Kobold();
  ASSERT_TRUE(kobold);
  // A copy, so the flag set below reaches this kobold alone and not the shared row of its race.
  orvane::enemyinf_t row = *kobold->enemy->row;
  row.flags |= 0x2;  // invincibility shows as a half fade
  kobold->enemy->row = &row;
  // Status clocks stand still while the battle is not running.
  battle->running = true;
  sprite_skin_t& skin = SkinOf(kobold);
  skin.position = {0, 0, 0};
  battle->camera_yaw = 0;
  D3D_SetViewport({0, 0, kWidth, kHeight, 0.0f, 1.0f});
  D3D_SetView({0, 2.1f, -1.6f}, {0, 2.1f, 0}, {0, 1, 0});
  D3D_SetProjection(kPi / 4, float(kWidth) / kHeight, 0.1f, 100);
  D3D_UpdateScreenMatrix();
  constexpr D3DCOLOR kBackground = 0xFF006400;
  // Draws one complete frame on a fresh background, saves it under the given name and returns how
  // far it strays from that background. Both calls share camera and position, so their results can
  // be divided by each other.
  auto drawn = [&](const char* picture) {
    skin.draw();
    IDirect3DDevice9* device = D3DDevice();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    device->BeginScene();
    {
      const orvane::graphic::sprite_state_guard_t states;
      // The picture's alpha times the sprite's, as the field map's pass leaves the first stage.
      device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
      skin.draw_pass(6, false);
    }
    device->EndScene();
    media_test::SaveBackBufferPicture(device, CORVALIS_ARTEFACT_DIR, picture);
    return DifferenceFrom(Pixels(), kBackground);
  };
  auto ticks = [&](int count) {
    for (int i = 0; i < count; ++i) {
      bool owe = false, walked = false;
      orvane::battle::tick_unit(*kobold, owe, walked, 1.0 / 60);
    }
  };
  ticks(1);
  const int64_t opaque = drawn("unit_invincible_before.png");
  // Fatal, because this number is the divisor of the ratio at the end.
  ASSERT_GT(opaque, 0);
  kobold->add_status(orvane::item_effect_type::invincibility, 1, 0, 1, 10);
  // Thirty steps of 1/60 s are the half second the fade needs, and the condition lasts 10 s, so it
  // is still on when the second picture is taken.
  ticks(30);
  EXPECT_FLOAT_EQ(kobold->body.opacity, 0.5f);
  const int64_t half = drawn("unit_invincible_half.png");
  // The margin of 0.1 leaves room for the rounding of each colour channel to whole steps.
  EXPECT_NEAR(double(half) / double(opaque), 0.5, 0.1);
}

// The distances are 2.4, 2.5, 0.2 and 3 spacings of 2.5 and must leave 2, 2, 1 and 3 copies. Half
// a spacing does not round up, and a move shorter than one spacing still leaves a single copy.
TEST_F(SpriteSkinTest, AfterimagesOnePerTwoAndAHalfUnitsThatFade) {
  const auto player = Player();
  ASSERT_TRUE(player);
  sprite_skin_t& skin = SkinOf(player);
  skin.position = {0, 0, 0};
  struct Case {
    float distance;
    size_t copies;
  } cases[] = {{6.0f, 2}, {6.25f, 2}, {0.5f, 1}, {7.5f, 3}};
  for (const Case& c : cases) {
    // Drops the copies of the previous case, so the size counts this move alone.
    skin.afterimages.reset();
    skin.spawn_afterimages({c.distance, 0, 0}, 0);
    ASSERT_TRUE(skin.afterimages) << c.distance;
    EXPECT_EQ(skin.afterimages->size(), c.copies) << c.distance;
    const auto& first = skin.afterimages->front();
    // The front copy stands at the point passed in, while the skin itself is still at the origin.
    EXPECT_EQ(first.sprite->worldX, c.distance);
    EXPECT_EQ(first.life, 0.25);
    EXPECT_NEAR(first.start_alpha, 0.6, 1e-9);
    // The top byte of the colour is the alpha: 0.6 of 255 is 153.
    EXPECT_EQ(first.sprite->colour >> 24, 153u);
    EXPECT_EQ(first.sprite->blendOverride, 1);
  }
  // Frozen, the sprite stands still and the copies still fade.
  skin.freeze_count = 1;
  const double played = skin.sprite->timePlayed;
  // The last case left three copies. A step of 0.3 s outlasts the 0.25 s of the first but not the
  // lives of the other two.
  skin.update(0.3);
  EXPECT_EQ(skin.sprite->timePlayed, played);
  ASSERT_TRUE(skin.afterimages);
  EXPECT_EQ(skin.afterimages->size(), 2u);  // the first, 0.25 s, is gone
  skin.update(0.2);
  // After 0.5 s in all the last copies have ended too, and the list itself is released, not just
  // emptied.
  EXPECT_FALSE(skin.afterimages);
}

// Neither name yields a sprite, and the exception has to carry both the name and the race, as that
// is what leads back to the faulty row.
TEST_F(SpriteSkinTest, AMissingOrRefusedSpriteFailsTheSkinNamingTheRace) {
  std::string log;
  // The sink writes into a local string by reference, so it has to be taken out again before that
  // string goes out of scope.
  SetDebugOutputSink([&log](std::string_view text) { log += text; });
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"nobody", "skin sprite was not able to be loaded. \"nobody\" race:901"},
      {"..\\kobold", "skin sprite was not able to be loaded. \"..\\kobold\" race:901"},
  };
  for (const Case& c : cases) {
    orvane::battle::unitinf_t row{};
    row.race = 901;
    row.scale = 1;
    std::snprintf(row.skin_name, sizeof row.skin_name, "%s", c.name);
    auto unit = std::make_shared<unit_t>(battle, 2);
    unit->info = &row;
    // A null skin is put on beforehand to show that a failed make_skin leaves the unit with the
    // skin it had.
    unit->body.skin = orvane::battle::make_null_skin(battle, &row);
    try {
      orvane::battle::make_skin(*unit);
      ADD_FAILURE() << c.name;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<orvane::battle::null_skin_t>(unit->body.skin));
  }
  SetDebugOutputSink({});
  // The caller gets the same message for both names; the refusal of the one with a path in it is
  // told only by this log line.
  EXPECT_NE(log.find("error: sprite name refused. \"..\\kobold\""), std::string::npos);
  orvane::battle::unitinf_t model{};
  // With a skin type of 7 the call throws as well; only the exception's type is checked here.
  model.skin_type = 7;
  auto unit = std::make_shared<unit_t>(battle, 2);
  unit->info = &model;
  EXPECT_THROW(orvane::battle::make_skin(*unit), std::runtime_error);
}

// The written table holds the label STAND and then a record that cannot be read. The message has
// to name the table, the record's numbers and the race, and the failure must stay with this one
// kobold.
TEST_F(SpriteSkinTest, ABrokenSkinTablePlacesNoUnitAndTheBattleGoesOn) {
  const std::string broken = "data\\btlSkinkobold.dat";
  battle_test::WriteGameFile(
      broken, skin_test::Bytes({skin_test::Label("STAND"), skin_test::Record(2, 0.5f, 1.0f)}));
  try {
    Kobold();
    ADD_FAILURE() << "a broken table";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "skin no label. btlSkinkobold [2:0.500000:1.000000::] race:101");
  }
  // Outside the try block, so the file goes whether or not the call threw, and no later test reads
  // it.
  std::filesystem::remove(platform::ToDiskPath(BuildPath(PathKey::kProgramFile, broken.c_str())));
  // The unit whose skin failed must not stay behind half made in the battle's list; the player
  // placed next is then the only one.
  EXPECT_TRUE(battle->current_units->units().empty());
  const auto player = Player();
  ASSERT_TRUE(player);
  EXPECT_EQ(battle->current_units->units().size(), 1u);
  // Later kobolds use the table as far as it was read.
  const auto kobold = Kobold();
  ASSERT_TRUE(kobold);
  EXPECT_EQ(kobold->body.skin->table->animations.count("STAND"), 1u);
}

}  // namespace
