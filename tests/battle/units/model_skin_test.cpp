// The model skin over the sample puppet and its weapons: what construction makes of the skin table,
// eased turning, cross-fades and the no-blend pair, missing sets, parts and variants, weapons hung
// and swapped by skill events and given back, trails growing and fading only with a weapon, the
// alpha push, models that cannot or may not be loaded, screen offsets of skill events by the kind
// of skin, and pictures of the puppet with its trail and half faded.
#include "battle/units/skin/model_skin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "battle/mode/battle_system.h"
#include "battle/units/skill_events.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/skin_table_cache.h"
#include "battle/units/skin/sprite_skin.h"
#include "battle/units/unit_actions.h"
#include "gamedata/item_tables.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "platform/win32/debug_output.h"
#include "scene/field/model.h"
#include "tests/battle/recording_skill_effects.h"
#include "tests/battle/sample_battle_fixture.h"
#include "tests/media/back_buffer_picture.h"

namespace {

using orvane::styled_race_id;
using orvane::battle::model_skin_t;
using orvane::battle::unit_t;

// The expected turn speed of 1.1107 in the easing test is this angle, 1.5708, divided by the
// square root of two.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
// One step at 60 frames a second. The trail test works out its expected alphas from this same
// value, so changing it moves both sides of that comparison together.
constexpr double kFrame = 1.0 / 60.0;
constexpr int32_t kClub = 5, kAxe = 6, kSecondAxe = 7;

class ModelSkinTest : public battle_test::SampleBattleFixture {
 protected:
  // Both caches are emptied before the battle exists, so the puppet's skin is built anew for each
  // test. The sink is set before the battle too, so that text written while the puppet is made
  // also reaches log_.
  void SetUp() override {
    SampleBattleFixture::SetUp();
    // The base SetUp can skip or fail, and its return leaves only itself, so this one must stop as
    // well. TearDown still runs then, which is why the members have to start null.
    if (IsSkipped() || HasFatalFailure()) return;
    orvane::battle::reset_skin_tables();
    model_skin_t::clear_cache();
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    battle = new orvane::battle::system_t("battle_test");
    ASSERT_TRUE(battle->switch_field(battle->add_field(1, "meadow").first));
    battle->add_enemy(styled_race_id{104}, 1, false, 1, {}, {{20, 38}, false}, 0, &puppet);
    ASSERT_TRUE(puppet);
    skin = orvane::battle::skin_cast_to_model(puppet->body.skin);
    ASSERT_TRUE(skin);
  }
  // The sink goes first because it holds this fixture's pointer. The skin and the puppet are let
  // go before the battle is deleted, since the skin's list points at battle->drawables.
  void TearDown() override {
    SetDebugOutputSink({});
    skin.reset();
    puppet.reset();
    delete battle;
    orvane::battle::reset_skin_tables();
    model_skin_t::clear_cache();
    SampleBattleFixture::TearDown();
  }

  // Updates the skin alone, without the battle, so the unit's controller and actions do not run.
  // Several short steps are not the same as one long step: the trail test expects a new pair of
  // vertices from each.
  void Advance(double dt, int steps = 1) {
    for (int i = 0; i < steps; ++i) skin->update(dt);
  }
  // XOR with 1 picks the other of tracks 0 and 1, the one a switch has just left. If it is still
  // enabled, the old animation is fading out under the new one. The zeroed description reads as
  // not fading if the query fails.
  bool OldTrackFading() {
    D3DObject& object = *skin->body.model()->object;
    D3DXTRACK_DESC old{};
    object.controller->GetTrackDesc(object.currentTrack ^ 1u, &old);
    return old.Enable != FALSE;
  }
  bool Run(const orvane::action2inf_t& row) {
    return orvane::battle::carry_out_skill_event(*puppet, {0.0, &row});
  }
  // The event names the new item before the old one, the reverse of this function's parameters.
  // The copy takes sizeof row bytes from the event, so the event structure must never be the
  // smaller of the two.
  static orvane::action2inf_t SwapRow(int32_t from, int32_t to) {
    const orvane::action2_event_t event{22, to, from, 0, 0, 0, 0, 0, {}};
    orvane::action2inf_t row{};
    std::memcpy(&row, &event, sizeof row);
    return row;
  }
  // Hangs the club straight on the hand's frame, with no skill event and no effects record. Its
  // trail colour has alpha 0xC0, against 0x80 for the body's own link, which lets the trail test
  // tell the two apart. A failed assertion here leaves only this helper, not the calling test.
  void HangClub() {
    ASSERT_TRUE(skin->attach_weapon(skin->find_body_frame("Hand_R"), {"club", ""}, nullptr,
                                    {"Trail_Root", "Trail_Tip", 0xC0FFFFFF}));
  }

  orvane::battle::system_t* battle = nullptr;
  std::shared_ptr<unit_t> puppet;
  std::shared_ptr<model_skin_t> skin;
  std::string log_;
};

TEST_F(ModelSkinTest, ThePuppetWearsItsModelWithTheTablesPointsPartsAndTrailLink) {
  CModel* model = skin->body.model();
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(puppet->body.sprite_skin);
  // Masking with both flags and comparing with one checks two things at once: kDrawn is set and
  // kAnimated is clear.
  EXPECT_EQ(model->flags & (CModel::kDrawn | CModel::kAnimated), CModel::kDrawn)
      << "shown, and advanced by the skin alone";
  ASSERT_NE(skin->reference_frame, nullptr);
  EXPECT_STREQ(skin->reference_frame->Name, "Chest");
  ASSERT_EQ(skin->parts.size(), 1u);
  EXPECT_EQ(skin->parts[0].variants.size(), 2u) << "its own texture and variant 1";
  ASSERT_EQ(skin->trail_links.size(), 1u);
  EXPECT_FALSE(skin->trail_links[0].fades_fast);
  EXPECT_EQ(skin->trail_links[0].colour, 0x80FFD080u);
  EXPECT_TRUE(skin->trails.empty()) << "trails start off";
  EXPECT_EQ(skin->animation_name, "STAND");
  EXPECT_EQ(skin->model_animation, "STAND");
  EXPECT_EQ(skin->list, &battle->drawables);

  // The skin is moved before the frame is advanced, and the reference point is read only
  // afterwards. With the feet at height 0, a point above 2 must come from the chest's frame.
  skin->position = {3, 0, 4};
  Advance(kFrame);
  EXPECT_EQ(skin->reference_position(), skin->reference_point);
  EXPECT_GT(skin->reference_point.y, 2.0f) << "the chest, not the feet";
  EXPECT_FLOAT_EQ(skin->centre_point().y, 2.25f)
      << "half the unit's height (the top of its head, 4.5) above its place";
}

TEST_F(ModelSkinTest, TheBodyTurnsEasedSnapsAtTheEndAndFacesAtOnceWhenAsked) {
  Advance(kFrame);
  const float start = skin->shown_angle;
  // The first frame reaches the speed 1.1107 and turns by 1.1107 x 8 / 60 = 0.148, so about 1.42
  // of the quarter turn is still left after it.
  skin->set_facing(start + kQuarterTurn, false);
  Advance(kFrame);
  EXPECT_NEAR(skin->shown_angle - start, 0.148f, 0.0005f) << "min(1.1107, 1.1107 x 8 / 60)";
  EXPECT_NEAR(skin->turn_speed, 1.1107f, 0.0005f);

  // The new target lies 0.0004 from the shown angle, inside the snapping limit of 0.001. The speed
  // left from the quarter turn is cleared so that it plays no part in the snap.
  skin->set_facing(skin->shown_angle + 0.0004f, false);
  skin->turn_speed = 0.0f;
  Advance(kFrame);
  EXPECT_EQ(skin->shown_angle, skin->facing) << "a turn of 0.001 or less snaps";
  EXPECT_EQ(skin->turn_speed, 0.0f);

  // A turn of 2.5 would take many eased frames. The true flag makes the shown angle equal to the
  // facing after a single one.
  skin->set_facing(skin->facing - 2.5f, true);
  Advance(kFrame);
  EXPECT_EQ(skin->shown_angle, skin->facing) << "immediate";
}

TEST_F(ModelSkinTest, ANoBlendPairSwitchesAtOnceAndOtherSwitchesCrossFade) {
  struct Case {
    // The pair has a direction: STAND to WALK switches at once, while WALK to STAND still fades.
    const char* from;
    const char* to;
    bool fades;
  } cases[] = {{"STAND", "WALK", false}, {"WALK", "STAND", true}, {"STAND", "DAMAGE", true}};
  for (const Case& c : cases) {
    skin->play_animation(c.from, true);
    // Half a second lets the fade of the preceding switch run out. Otherwise its old track could
    // still be enabled and be taken for a fade of the switch under test.
    Advance(0.5);
    skin->play_animation(c.to, true);
    EXPECT_EQ(OldTrackFading(), c.fades) << c.from << " to " << c.to;
  }
}

TEST_F(ModelSkinTest, AMissingSetFailsTheFrameAndTheSkinGoesOn) {
  orvane::battle::skin_frame_t frame{"NO_SUCH_SET", 0.0, {}};
  double time_left = 0.0;
  // The failure is reported by the return value alone. The WALK that follows shows that the failed
  // frame left the skin able to take another animation and keep it over ten updates.
  EXPECT_FALSE(skin->show_frame(frame, &time_left, true));
  EXPECT_TRUE(skin->play_animation("WALK", true));
  Advance(kFrame, 10);
  EXPECT_EQ(skin->model_animation, "WALK");
}

TEST_F(ModelSkinTest, PartsGrowToTheirIndexAndAMissingVariantShowsTheOwnTexture) {
  model_skin_t::model_part_t& face = skin->parts[0];
  D3DTexture* own = face.variants.at(0).get();
  D3DTexture* blue = face.variants.at(1).get();
  ASSERT_TRUE(own && blue && own != blue);
  // Reads the texture the mesh container really draws with, not the skin's record of the chosen
  // variant, so a choice that never reached the mesh would be noticed.
  auto shown = [&] { return face.container->textures[static_cast<size_t>(face.material)]; };
  EXPECT_TRUE(skin->select_part_variant(0, 1));
  EXPECT_EQ(shown(), blue);
  EXPECT_TRUE(skin->select_part_variant(0, 1)) << "the same variant answers as before";
  // Asking for a missing variant still answers true and falls back to variant 0, whereas asking
  // for a missing part answers false.
  EXPECT_TRUE(skin->select_part_variant(0, 7));
  EXPECT_EQ(shown(), own) << "variant 7 is missing";
  EXPECT_FALSE(skin->select_part_variant(3, 1)) << "no part 3";
  EXPECT_FALSE(skin->set_part_texture(0, 2, "no_such_face.png"));
  EXPECT_EQ(face.variants.count(2), 0u);

  // Setting a part beyond the end makes the list grow, which may move its elements, so face must
  // not be used after this. Going from index 1 to index 5 leaves parts 2 to 4 as empty places with
  // a null container.
  ASSERT_TRUE(skin->set_part(1, "puppet.png"));
  ASSERT_TRUE(skin->set_part(5, "puppet_face.png"));
  ASSERT_EQ(skin->parts.size(), 6u);
  for (size_t i = 2; i < 5; ++i) EXPECT_EQ(skin->parts[i].container, nullptr) << i;
  EXPECT_NE(skin->parts[5].container, nullptr);
  // A texture that cannot be loaded must not make the list grow, so it stays at six parts.
  EXPECT_FALSE(skin->set_part(6, "no_such_texture.png"));
  EXPECT_EQ(skin->parts.size(), 6u);
}

TEST_F(ModelSkinTest, TrailsGrowAndFadeOnlyWhileAWeaponHangs) {
  skin->set_trails_enabled(true);
  ASSERT_EQ(skin->trails.size(), 1u) << "the body's link";
  Advance(kFrame, 5);
  EXPECT_TRUE(skin->trails[0].vertices.empty()) << "no appended model: nothing grows";

  HangClub();
  ASSERT_EQ(skin->trail_links.size(), 2u);
  ASSERT_EQ(skin->trails.size(), 2u);
  // Each of the four steps adds one pair, giving 8 vertices. Every pair after the first closes a
  // strip of two triangles, so there are 2 x 3 = 6.
  Advance(kFrame, 4);
  for (const model_skin_t::trail_t& trail : skin->trails) {
    EXPECT_EQ(trail.vertices.size(), 8u);
    EXPECT_EQ(trail.triangles, 6u);
  }
  struct Case {
    size_t trail;
    uint32_t alpha;
    // The alphas come from the colours of the two links. The body's link takes 0.5 seconds to fade
    // and the club's 0.2, so the club's trail goes sooner although it starts brighter.
    double fade;
  } cases[] = {{0, 0x80, 0.5}, {1, 0xC0, 0.2}};
  for (const Case& c : cases) {
    const auto& vertices = skin->trails[c.trail].vertices;
    // The loss per frame is cut down to a whole number. For the body's trail 128 / 60 / 0.5 = 4.27
    // gives 4, and the oldest pair, faded in every step but the one that made it, stands at 128 -
    // 3 x 4 = 116.
    const uint32_t k = static_cast<uint32_t>(c.alpha * kFrame / c.fade);
    EXPECT_EQ(vertices[0].colour >> 24, c.alpha - 3 * k) << c.trail << ": faded three times";
    EXPECT_EQ(vertices[1].colour >> 24, vertices[0].colour >> 24) << "pairs fade together";
    EXPECT_EQ(vertices.back().colour >> 24, c.alpha) << "the newest pair";
  }

  skin->set_trails_enabled(false);
  for (model_skin_t::trail_t& trail : skin->trails) trail.emit_timer = 0.0;
  // In one millisecond the body's trail would lose 128 x 0.001 / 0.5 = 0.256, which cuts down to
  // 0. The loss of at least 1 takes the oldest pair from 116 to 115, so a trail cannot stay for
  // ever when frames are very short.
  Advance(0.001);
  EXPECT_EQ(skin->trails[0].vertices[0].colour >> 24, 0x80 - 3 * 4 - 1u) << "at least 1";
  // The body's newest pair, at most 128 and losing 4 a frame, needs about 32 frames, so 60 are
  // enough for both trails. Only the trails go; the links stay for the next time they are enabled.
  Advance(kFrame, 60);
  EXPECT_TRUE(skin->trails.empty()) << "faded out and removed";
  EXPECT_EQ(skin->trail_links.size(), 2u);
}

TEST_F(ModelSkinTest, WeaponSwapsOfASkillEndBackAtTheFirstWeapon) {
  Run(SwapRow(kClub, kAxe));
  Run(SwapRow(kAxe, kSecondAxe));
  ASSERT_TRUE(puppet->skill.effects);
  // The first swap fixes start_item and later swaps change only current_item. That is why the
  // release brings back the club and not the axe held just before the second swap.
  EXPECT_EQ(puppet->skill.effects->start_item, kClub);
  EXPECT_EQ(puppet->skill.effects->current_item, kSecondAxe);
  ASSERT_EQ(skin->appended.size(), 1u) << "the axes share one model, replaced in place";
  EXPECT_EQ(skin->appended[0]->names.file, "axe");

  orvane::battle::release_skill_effects(*puppet);
  ASSERT_EQ(skin->appended.size(), 1u);
  EXPECT_EQ(skin->appended[0]->names.file, "club");
  EXPECT_EQ(skin->trail_links.size(), 2u) << "the body's and the club's";
  EXPECT_FALSE(skin->trails_enabled);
}

// A new command's weapon takes the place of the last command's at the weapon slot's point; the
// first is added there, and a slot the skin table names no point for is refused.
TEST_F(ModelSkinTest, AnEquipmentModelTakesThePlaceOfThePreviousRowsAtItsSlot) {
  const auto weapon = [this](int32_t item) {
    return orvane::find_weaponinf(orvane::item_id::from_bits(static_cast<uint32_t>(item)),
                                  puppet->race_id());
  };
  // The rows are looked up by item and race together and are dereferenced below, so a missing one
  // has to end the test here.
  ASSERT_NE(weapon(kClub), nullptr);
  ASSERT_NE(weapon(kAxe), nullptr);
  EXPECT_TRUE(puppet->attach_equipment_model(2, *weapon(kClub), nullptr));
  EXPECT_TRUE(puppet->attach_equipment_model(2, *weapon(kAxe), weapon(kClub)));
  ASSERT_EQ(skin->appended.size(), 1u);
  EXPECT_EQ(skin->appended[0]->names.file, "axe");
  EXPECT_FALSE(puppet->attach_equipment_model(9, *weapon(kAxe), nullptr)) << "no such slot";
}

// The player's control lets its unit go with the equipment its commands hung taken off; the body's
// own trail stays.
TEST_F(ModelSkinTest, TheEquipmentComesOffWithItsTrailsWhenThePlayersControlLetsTheUnitGo) {
  skin->set_trails_enabled(true);
  HangClub();
  Advance(kFrame, 2);
  ASSERT_EQ(skin->trails.size(), 2u);
  battle->player_control.bind(puppet, nullptr);
  // Binding alone must not take the club off, so the empty list checked after the release is the
  // release's own doing.
  ASSERT_EQ(skin->appended.size(), 1u);
  battle->player_control.release();
  EXPECT_TRUE(skin->appended.empty());
  ASSERT_EQ(skin->trail_links.size(), 1u);
  EXPECT_FALSE(skin->trail_links[0].fades_fast) << "the body's link";
  EXPECT_EQ(skin->trails.size(), 1u);
  // The skin is updated again with the club's link and trail gone, so that the body's remaining
  // trail is also run after the removal.
  Advance(kFrame, 2);
}

TEST_F(ModelSkinTest, TheAlphaReachesTheBodyAndTheWeaponWhichHidesWhenAlmostGone) {
  HangClub();
  CModel* club = skin->appended[0]->model();
  struct Case {
    float opacity;
    int32_t alpha;
    bool club_shown;
  } cases[] = {{0.5f, 128, true}, {0.01f, 3, false}, {1.0f, 255, true}};
  for (const Case& c : cases) {
    skin->set_opacity(c.opacity);
    Advance(kFrame);
    EXPECT_EQ(skin->applied_alpha, c.alpha);
    const auto* container =
        static_cast<D3DObjMeshContainer*>(club->object->rootFrame->pMeshContainer);
    EXPECT_EQ(container->alpha, c.alpha);
    EXPECT_EQ((club->flags & CModel::kDrawn) != 0, c.club_shown) << c.opacity;
  }
}

TEST_F(ModelSkinTest, AModelThatCannotOrMayNotLoadFailsTheSkinNamingItsRace) {
  struct Case {
    const char* name;
    const char* logged;
  } cases[] = {{"no_such_puppet", ""}, {"..\\puppet", "error: model name refused."}};
  for (const Case& c : cases) {
    // A copy of the puppet's row is changed, so the shared table stays as it was. It is declared
    // before the unit that points at it and therefore outlives it.
    orvane::battle::unitinf_t row = *puppet->info;
    std::memset(row.skin_name, 0, sizeof row.skin_name);
    // The name is cleared first and one byte is held back from the copy, so it always ends with a
    // zero.
    std::strncpy(row.skin_name, c.name, sizeof row.skin_name - 1);
    unit_t unit(battle, 2);
    unit.info = &row;
    log_.clear();
    try {
      orvane::battle::make_skin(unit);
      ADD_FAILURE() << c.name;
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("skin model was not able to be loaded. \"") + c.name + "\" race:104");
    }
    EXPECT_NE(log_.find(c.logged), std::string::npos) << c.name;
  }
}

TEST_F(ModelSkinTest, AScreenOffsetAsksTheSpritesBitOfASpriteFacingManyWaysAndTheOtherOfAModel) {
  battle->place_player_at_entrance(1);
  const std::shared_ptr<unit_t> player = battle->player_control.unit();
  ASSERT_TRUE(player);
  // The facing index is asked for only after this call, because a sprite whose index is -1 would
  // not be the kind that faces many ways.
  player->body.skin->sync_sprite();
  ASSERT_NE(dynamic_cast<orvane::battle::sprite_skin_t&>(*player->body.skin).direction.index, -1)
      << "the swordsman's sprite faces eight ways";
  // The view is set by hand, with identity matrices, so that a screen offset can be worked out
  // without drawing a frame first.
  battle->captured_viewport = {0, 0, 640, 480, 0.0f, 1.0f};
  D3DXMatrixIdentity(&battle->captured_projection);
  D3DXMatrixIdentity(&battle->captured_view);
  skill_effects_test::RecordingSkillEffects recording;
  struct Case {
    bool sprite;
    int32_t arg;
    size_t effects;
  } cases[] = {{true, 0x400, 0}, {true, 0x800, 1}, {false, 0x800, 0}, {false, 0x400, 1}};
  for (const Case& c : cases) {
    unit_t& unit = c.sprite ? *player : *puppet;
    unit.skill.facing = 2;
    unit.skill.cell = unit.cell;
    const orvane::action2_event_t event{6, c.arg | 0x2, 65537 + 54, 0, 1, 0, 10, 20, {}};
    orvane::action2inf_t row{};
    std::memcpy(&row, &event, sizeof row);
    // The record is shared by all the cases, so without clearing it the second case's effect would
    // be counted again in the third.
    skill_effects_test::RecordedEffects().clear();
    orvane::battle::carry_out_skill_event(unit, {0.0, &row});
    EXPECT_EQ(skill_effects_test::RecordedEffects().size(), c.effects)
        << (c.sprite ? "sprite " : "model ") << std::hex << c.arg;
  }
}

// Pictures of the puppet on the meadow, the camera close on it: its model with the club and the
// trail the swing leaves, and the same half faded. Each compared with the picture without it.
class ModelSkinPixels : public ModelSkinTest {
 protected:
  void SetUp() override {
    ModelSkinTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Without its controller the puppet starts nothing by itself, so the pictures show only what
    // the test plays. The three updates below bring the camera to its new place before the first
    // picture.
    puppet->controller.reset();
    battle->set_camera_target(puppet->body.skin, FLT_MAX);
    battle->field_camera->camera_set_distance(16.0f, FLT_MAX);
    battle->field_camera->camera_set_pitch(0.3f, FLT_MAX);
    for (int i = 0; i < 3; ++i) battle->Update(kFrame);
  }
  // Draws the battle as it stands without updating it, so pictures taken one after another show
  // the same moment and differ only in what the test changed between them.
  std::vector<D3DCOLOR> Picture(const char* name) {
    battle->Draw();
    if (name != nullptr)
      media_test::SaveBackBufferPicture(TheD3DApplication->device, CORVALIS_ARTEFACT_DIR, name);
    return Pixels();
  }
  // How far each pixel of `picture` lies from the same pixel of `ground`: the sum over the three
  // channels.
  static std::vector<int> Distance(const std::vector<D3DCOLOR>& picture,
                                   const std::vector<D3DCOLOR>& ground) {
    // Each entry runs from 0 to 765, three channels of 255, with the alpha byte left out. Both
    // pictures must have the same size. The channels are made signed before subtracting, as
    // unsigned ones would wrap round.
    std::vector<int> distance(picture.size());
    for (size_t i = 0; i < picture.size(); ++i) {
      for (const int shift : {0, 8, 16})
        distance[i] += std::abs(static_cast<int>((picture[i] >> shift) & 0xFF) -
                                static_cast<int>((ground[i] >> shift) & 0xFF));
    }
    return distance;
  }
  static int Count(const std::vector<int>& distance, int least) {
    return static_cast<int>(
        std::count_if(distance.begin(), distance.end(), [least](int d) { return d > least; }));
  }
};

TEST_F(ModelSkinPixels, ThePuppetItsClubAndTheSwingsTrailAreDrawn) {
  HangClub();
  skin->set_trails_enabled(true);
  skin->play_animation("ATTACK0_BEGIN", false);
  for (int i = 0; i < 12; ++i) battle->Update(kFrame);
  ASSERT_FALSE(skin->trails.empty());
  const std::vector<D3DCOLOR> shown = Picture("model_skin_swing.png");

  // With no triangles a trail is not drawn, though its vertices stay. No update may come between
  // these pictures, or the swing would move on and the pose itself would count as a difference.
  for (model_skin_t::trail_t& trail : skin->trails) trail.triangles = 0;
  const std::vector<D3DCOLOR> without_trail = Picture(nullptr);
  CModel* body = skin->body.model();
  CModel* club = skin->appended[0]->model();
  body->flags &= ~CModel::kDrawn;
  club->flags &= ~CModel::kDrawn;
  const std::vector<D3DCOLOR> ground = Picture(nullptr);

  // The models are measured against the bare ground and the trail against the picture that already
  // has the models, so neither count includes the other.
  const int model_pixels = Count(Distance(without_trail, ground), 30);
  const int trail_pixels = Count(Distance(shown, without_trail), 30);
  EXPECT_GT(model_pixels, 40) << "the puppet and its club";
  EXPECT_GT(trail_pixels, 4) << "the trail in pass 6";
  EXPECT_LT(trail_pixels, model_pixels);
}

TEST_F(ModelSkinPixels, AHalfFadedPuppetShowsTheGroundThrough) {
  const std::vector<D3DCOLOR> opaque = Picture("model_skin_opaque.png");
  skin->set_opacity(0.5f);
  // The opacity reaches the model in this update. Only the skin is advanced, so the camera and the
  // field stay as they were in the opaque picture.
  skin->update(kFrame);
  const std::vector<D3DCOLOR> faded = Picture("model_skin_half_faded.png");
  skin->body.model()->flags &= ~CModel::kDrawn;
  const std::vector<D3DCOLOR> ground = Picture(nullptr);

  const std::vector<int> full = Distance(opaque, ground);
  const std::vector<int> half = Distance(faded, ground);
  long full_sum = 0, half_sum = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    // Only pixels where the opaque puppet clearly stands out are summed, and the same ones in both
    // pictures. At half opacity a pixel 200 away from the ground should lie about 100 away, a
    // share near 0.5.
    if (full[i] <= 60) continue;
    full_sum += full[i];
    half_sum += half[i];
  }
  // This also keeps the division below from having a zero divisor.
  ASSERT_GT(full_sum, 0) << "the puppet is drawn";
  const double share = static_cast<double>(half_sum) / static_cast<double>(full_sum);
  EXPECT_GT(share, 0.3) << "still seen";
  EXPECT_LT(share, 0.7) << "the ground shows through";
}

}  // namespace
