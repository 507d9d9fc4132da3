// The skin base: the animation player over a race's table (loops asked again, one-frame loops,
// holds, wait frames, missing frames), frame events, the camera changes of animations and their
// return, opacity, the null skin, and the tables read from the data folder with their fallback.
#include "battle/units/skin/skin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/null_skin.h"
#include "battle/units/skin/skin_table_cache.h"
#include "tests/battle/field_mode_fixture.h"
#include "tests/battle/field_test_support.h"
#include "tests/battle/units/skin_records.h"

namespace {

using orvane::battle::skin_frame_t;
using orvane::battle::skin_t;
using orvane::battle::unitinf_t;
using namespace skin_test;

constexpr int32_t kRace = 4321;

// Shows every frame it is asked to, apart from the names in `missing`, and records the calls.
class recording_skin_t : public skin_t {
 public:
  using skin_t::skin_t;
  // The time left is the value handed in, before show_frame sets it to zero, so a test can see
  // what the previous frame overshot.
  struct shown_t {
    std::string name;
    double time_left;
    bool blend;
  };
  void sync_sprite() override {}
  void draw_pass(int32_t, const bool&) override {}
  bool show_frame(const skin_frame_t& frame, double* time_left, bool blend) override {
    shown.push_back({frame.name, *time_left, blend});
    *time_left = 0.0;
    // A false result tells the player that the frame cannot show, and it then tries the next one
    // or stops.
    return missing.count(frame.name) == 0;
  }
  std::vector<shown_t> shown;
  std::set<std::string> missing;
};

// The added bit shows up where the whole key is printed: race 77 becomes 33554432 + 77 = 33554509.
// A skin name too long for its field is cut and still terminated.
unitinf_t Row(int32_t race = kRace, const char* skin_name = "") {
  unitinf_t row{};
  row.race = static_cast<uint32_t>(race) | 0x02000000u;  // a styled key: the race is its low bits
  row.scale = 0.75f;
  row.height = 3.0f;
  std::snprintf(row.skin_name, sizeof row.skin_name, "%s", skin_name);
  return row;
}

// The race's table, read from the records once.
void GiveTable(const std::vector<skin_record_t>& records, int32_t race = kRace) {
  // Fills the shared cache entry for the race. Clearing the loading flag keeps a skin made later
  // from looking for a file, so call this before making the skin.
  orvane::battle::skin_table_t& table = orvane::battle::skin_table_for(race);
  table.needs_loading = false;
  const std::string bytes = Bytes(records);
  orvane::battle::parse_skin_table("test", reinterpret_cast<const unsigned char*>(bytes.data()),
                                   bytes.size(), table);
}

class SkinTest : public battle_test::LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    // Tables are cached by race across skins, so they are reset before and after each test to keep
    // one test's records out of the next.
    orvane::battle::reset_skin_tables();
  }
  void TearDown() override {
    orvane::battle::reset_skin_tables();
    LoggedTest::TearDown();
  }
  // The skin is given a pointer to the fixture's row, so it must not outlive the fixture.
  recording_skin_t Skin(orvane::field::system_t* owner = nullptr) {
    return recording_skin_t(owner, &row_, {1, 2, 3}, 0.5f);
  }
  unitinf_t row_ = Row();
};

TEST_F(SkinTest, ALoopingAnimationAskedAgainGoesOnAndWithoutLoopStartsAgain) {
  GiveTable({Label("STAND"), Frames("STAND")});
  auto skin = Skin();
  EXPECT_TRUE(skin.play_animation("STAND", true));
  EXPECT_TRUE(skin.play_animation("STAND", true));
  EXPECT_EQ(skin.shown.size(), 1u);
  // Any value other than -1 would do here; it shows that starting again clears the motion id.
  skin.motion_id = 7;
  EXPECT_TRUE(skin.play_animation("STAND", false));
  EXPECT_EQ(skin.shown.size(), 2u);
  EXPECT_EQ(skin.motion_id, -1);
  EXPECT_FALSE(skin.loop);
}

TEST_F(SkinTest, LoopsWrapWithBlendOffOnlyForOneFrameAndPlayOnceStops) {
  GiveTable({Label("STAND"), Frames("STAND"), Label("WALK"), Frames("STEP", 2), Label("WIN"),
             Frames("WIN"), PlayOnce()});
  struct Case {
    const char* animation;
    std::vector<bool> blends;  // of the first show and of two ends of a frame
    // For WALK, the two ends go to its second frame and back to its first, both with blending.
    // STAND can only wrap onto itself, so blending is off after the first show.
    bool playing;
  } cases[] = {
      {"STAND", {true, false, false}, true},
      {"WALK", {true, true, true}, true},
      {"WIN", {true}, false},  // play once: the end of its one frame ends it
  };
  for (const Case& c : cases) {
    auto skin = Skin();
    skin.play_animation(c.animation, true);
    skin.advance_to_next_frame(true, 0.0);
    skin.advance_to_next_frame(true, 0.0);
    std::vector<bool> blends;
    for (const auto& shown : skin.shown) blends.push_back(shown.blend);
    EXPECT_EQ(blends, c.blends) << c.animation;
    EXPECT_EQ(skin.playing, c.playing) << c.animation;
  }
}

TEST_F(SkinTest, NamesOutsideTheTableAndFramesThatCannotShow) {
  // DAMAGE can pass over GONE to HURT, while LOSE has no other frame to fall back on.
  GiveTable({Label("DAMAGE"), Frames("GONE"), Frames("HURT"), Label("LOSE"), Frames("GONE")});
  auto skin = Skin();
  skin.missing = {"GONE"};
  EXPECT_TRUE(skin.play_animation("JUMP", false));  // not in the table: the sprite's own "JUMP"
  EXPECT_EQ(skin.shown.back().name, "JUMP");
  EXPECT_TRUE(skin.play_animation("DAMAGE", false));
  EXPECT_EQ(skin.shown.back().name, "HURT");
  EXPECT_FALSE(skin.play_animation("LOSE", false));  // its one frame cannot show: it stops
  EXPECT_FALSE(skin.playing);
  GiveTable({Label("EMPTY")}, kRace + 1);
  unitinf_t other = Row(kRace + 1);
  recording_skin_t empty(nullptr, &other, {}, 0);
  // Looping is asked for, yet a label without frames must fail at once, as there is nothing to
  // wrap to.
  EXPECT_FALSE(empty.play_animation("EMPTY", true));
}

TEST_F(SkinTest, WaitFramesAndAHoldOfAFifthOfASecond) {
  GiveTable({Label("ATTACK0_BEGIN"), Wait(1.0f), Hold(0.0f, 0.2f), Frames("SWING")});
  auto skin = Skin();
  skin.play_animation("ATTACK0_BEGIN", false);
  EXPECT_EQ(skin.frame_time, 1.0);
  skin.update(0.05);  // the hold starts with the frame's first step
  EXPECT_EQ(skin.events_fired, 1u);
  EXPECT_NEAR(skin.hold_time, 0.2, 1e-6);
  // These three steps use up 0.15 s of the hold. The frame time stays at 0.95 and the event clock
  // at 0.05, both from the first step.
  for (int i = 0; i < 3; ++i) {
    skin.update(0.05);
    EXPECT_DOUBLE_EQ(skin.frame_time, 0.95);
    EXPECT_DOUBLE_EQ(skin.event_clock, 0.05);
  }
  // 0.2f is slightly more than 0.2, so the fourth 0.05 step of the hold can leave a tiny rest. The
  // next step is sure to move the clocks.
  for (int i = 0; i < 2; ++i) skin.update(0.05);  // the hold ends; the clocks move again
  EXPECT_LT(skin.frame_time, 0.95);
  // Twenty steps are one second, more than is left of the wait frame, so SWING must have been
  // shown by then.
  for (int i = 0; i < 20; ++i) skin.update(0.05);
  ASSERT_FALSE(skin.shown.empty());
  EXPECT_EQ(skin.shown.back().name, "SWING");
  EXPECT_GT(skin.shown.back().time_left, 0.0);  // what the wait frame overshot
  EXPECT_EQ(skin.update(0.0), true);
}

TEST_F(SkinTest, OpacityIsClampedIntoItsAlphaByte) {
  struct Case {
    float opacity, clamped;
    int32_t alpha;
  } cases[] = {{0.5f, 0.5f, 128}, {1.7f, 1.0f, 255}, {-1.0f, 0.0f, 0}, {NAN, 0.0f, 0}};
  // Half opacity is 127.5 of 255 and is expected as 128. NaN has to end as 0, which an ordinary
  // clamp does not give, because every comparison with NaN is false.
  auto skin = Skin();
  for (const Case& c : cases) {
    skin.set_opacity(c.opacity);
    EXPECT_EQ(skin.clamped_opacity, c.clamped) << c.opacity;
    EXPECT_EQ(skin.alpha, c.alpha) << c.opacity;
  }
  EXPECT_EQ(skin.base_scale, 0.75f);
  // The centre is half the row's height above the position: 2 + 3.0 / 2 = 3.5.
  EXPECT_EQ(skin.centre_point(), D3DXVECTOR3(1, 3.5f, 3));
}

TEST_F(SkinTest, TheNullSkinMovesOneFramePerUpdate) {
  GiveTable({Label("DAMAGE"), Frames("A"), Wait(5.0f), Frames("B")});
  auto skin = orvane::battle::make_null_skin(nullptr, &row_);
  skin->play_animation("DAMAGE", false);
  std::vector<uint32_t> frames;
  // Each update moves one frame whatever its length, so the 5 s wait passes in a single step of
  // 1/60 s. Without a loop the index stops at the last frame, 2; with a loop the third update
  // wraps it to 0.
  for (int i = 0; i < 3; ++i) {
    skin->update(1.0 / 60);
    frames.push_back(skin->frame_index);
  }
  EXPECT_EQ(frames, (std::vector<uint32_t>{1, 2, 2}));
  EXPECT_FALSE(skin->playing);
  skin->play_animation("DAMAGE", true);
  for (int i = 0; i < 3; ++i) skin->update(1.0 / 60);
  EXPECT_EQ(skin->frame_index, 0u);
  EXPECT_TRUE(skin->playing);
}

TEST_F(SkinTest, TablesComeFromTheirFileElseTheDefaultElseStayEmpty) {
  battle_test::WriteGameFile("data\\btlSkinknight.dat", Bytes({Label("KNIGHT"), Frames("K")}));
  battle_test::WriteGameFile("data\\btlSkin_Default.dat", Bytes({Label("ANY"), Frames("A")}));
  struct Case {
    int32_t race;
    const char* skin_name;
    // Each case has its own race because a table is cached by race. The folder before the name is
    // dropped, so chara\knight reads btlSkinknight, but a name with two dots is refused and gets
    // the default even though a knight file exists.
    const char* animation;
  } cases[] = {{1, "chara\\knight", "KNIGHT"}, {2, "nobody", "ANY"}, {3, "..\\knight", "ANY"}};
  for (const Case& c : cases) {
    unitinf_t row = Row(c.race, c.skin_name);
    recording_skin_t skin(nullptr, &row, {}, 0);
    EXPECT_EQ(skin.table->animations.count(c.animation), 1u) << c.skin_name;
  }
  EXPECT_NE(LogLines().find("error: skin name refused. \"..\\knight\""), std::string::npos);
}

TEST_F(SkinTest, ABrokenTableFailsTheSkinNamingTheRaceAndStaysAsRead) {
  // The wait of 0.5 s is the bad record. It comes last, so the label and one frame have been read
  // by the time it fails.
  battle_test::WriteGameFile("data\\btlSkinbroken.dat",
                             Bytes({Label("STAND"), Frames("STAND"), Wait(0.5f)}));
  unitinf_t row = Row(77, "broken");
  try {
    orvane::battle::make_null_skin(nullptr, &row);
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "skin time error. btlSkinbroken [1,0.500000] race:33554509");
  }
  // The second skin is made without an error, since the cached table counts as loaded even though
  // its reading failed. It keeps the one frame read before the bad record.
  auto again = orvane::battle::make_null_skin(nullptr, &row);  // the table is not read again
  EXPECT_EQ(again->table->animations.at("STAND").frames.size(), 1u);
}

// This fixture does not share SkinTest's set-up, so the test resets the skin tables itself at both
// ends.
class SkinCameraTest : public field_test::FieldModeFixture {};

TEST_F(SkinCameraTest, CameraEventsChangeTheFieldCameraUntilTheAnimationEnds) {
  orvane::battle::reset_skin_tables();
  GiveTable({Label("SPECIAL_BEGIN"), Wait(1.0f), Camera(0.1f, "x", 0.5f, 2.0f),
             Camera(0.1f, "x", 0.25f, 4.0f), Camera(0.2f, "a", 3.0f, 0.5f),
             Camera(0.2f, "d", 4.0f, 1.0f), Camera(1.5f, "a", -3.0f, 1.0f)});
  field_test::test_field_mode_t mode;
  // The base camera has yaw 1.0, pitch 0.3 and distance 10, and the target must come back to these
  // at the end.
  auto& camera = mode.field_camera.emplace(std::make_shared<orvane::graphic::raw_camera_t>(
      orvane::graphic::raw_camera_t{{0, 0, 0}, 1.0f, 0.3f, 10.0f, {0, 1, 0}}));
  unitinf_t row = Row();
  recording_skin_t skin(&mode, &row, {}, 0);
  skin.play_animation("SPECIAL_BEGIN", false);
  // Fifteen frames are 0.25 s, past the events at 0.1 and 0.2 s but well before the one at 1.5 s.
  for (int i = 0; i < 15; ++i) skin.update(1.0 / 60);
  // The second yaw event counts from the base and not from the first one's target: 1 + 0.25 =
  // 1.25, where adding both would give 1.75. Its 4 s become a rate of 1 / 4 = 0.25.
  EXPECT_FLOAT_EQ(camera.target->yaw, 1.25f);  // equal times fire in file order
  EXPECT_EQ(camera.rates[camera.yaw_component], 0.25f);
  // Pitch 0.3 + 3.0 would be 3.3 and is held at a right angle. The distance value of 4.0 is
  // expected to double the base of 10, not to multiply it by four.
  EXPECT_EQ(camera.target->pitch, 1.5707964f);
  EXPECT_FLOAT_EQ(camera.target->distance, 20.0f);
  EXPECT_EQ(skin.events_fired, 4u);
  // Seventy-five frames in all make 1.25 s, so the 1 s wait ends the animation first. The event at
  // 1.5 s is dropped with it and the count stays at 4.
  for (int i = 0; i < 60; ++i) skin.update(1.0 / 60);  // the frame ends before 1.5 s
  EXPECT_FALSE(skin.playing);
  EXPECT_EQ(skin.events_fired, 4u);
  EXPECT_EQ(skin.camera_changes, nullptr);
  EXPECT_EQ(camera.target->yaw, 1.0f);
  EXPECT_EQ(camera.target->pitch, 0.3f);
  EXPECT_EQ(camera.target->distance, 10.0f);
  for (size_t c = 0; c < 3; ++c) EXPECT_EQ(camera.rates[c], 1.0f) << c;
  orvane::battle::reset_skin_tables();
}

}  // namespace
