// How a unit shows itself: the opacity its fade requests give, and the motions it plays by index
// with their rates and the texture variant of the model's first part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/units/fade_requests.h"
#include "battle/units/skin/skin.h"
#include "battle/units/skin/skin_table_cache.h"
#include "battle/units/unit_motion.h"
#include "tests/battle/units/units_fixture.h"

namespace {

using orvane::battle::skin_frame_t;
using orvane::battle::skin_t;
using orvane::battle::unit_t;

// Covers the fade requests and the motion start of one unit that is built without a field. The
// fixture hangs a stub skin on the unit, so a test can read a motion's outcome from two sides: the
// unit's body and the skin itself. Fade tests go through add, set and remove calls and watch
// body.opacity. Skin tables are looked up by race and outlive a single test, so SetUp prepares the
// entry for this race before it builds the skin, and TearDown resets them.
constexpr int32_t kMotionRace = 4711;

// Shows every frame and records the part variants it is asked for.
class variant_skin_t final : public skin_t {
 public:
  using skin_t::skin_t;
  void sync_sprite() override {}
  void draw_pass(int32_t, const bool&) override {}
  // Reports success with no time left for whatever frame it is given, so a motion refused in these
  // tests cannot have failed here.
  bool show_frame(const skin_frame_t&, double* time_left, bool) override {
    *time_left = 0.0;
    return true;
  }
  // Appends rather than overwrites, so a doubled or missing call shows when the list is compared
  // with its one expected pair.
  bool select_part_variant(int32_t part, int32_t variant) override {
    variants.push_back({part, variant});
    return true;
  }
  std::vector<std::pair<int32_t, int32_t>> variants;
};

class UnitPresentationTest : public units_test::UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    row_.race = kMotionRace;
    orvane::battle::skin_table_for(kMotionRace).needs_loading = false;
    // Both pointers share one skin; skin_ keeps the derived type so that tests can read variants.
    // The skin is handed the address of row_, which is declared before unit_ and skin_ and so is
    // destroyed after them.
    unit_->body.skin = skin_ =
        std::make_shared<variant_skin_t>(nullptr, &row_, D3DXVECTOR3{0, 0, 0}, 0.0f);
  }
  void TearDown() override {
    orvane::battle::reset_skin_tables();
    UnitsTest::TearDown();
  }

  orvane::battle::unitinf_t row_{};
  std::shared_ptr<unit_t> unit_ = std::make_shared<unit_t>(nullptr, 2);
  std::shared_ptr<variant_skin_t> skin_;
};

// Opacity is the smallest of the live requests, with 1 as the upper bound when none is left. With
// 0.4 and 0.7 it is 0.4, and removing the first leaves 0.7.
TEST_F(UnitPresentationTest, TheSmallestFadeRequestIsShown) {
  using orvane::battle::add_fade_request;
  using orvane::battle::remove_fade_request;
  using orvane::battle::set_fade_request;
  unit_t& unit = *unit_;
  const int32_t first = add_fade_request(unit, 0.4f);
  const int32_t second = add_fade_request(unit, 0.7f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_FLOAT_EQ(unit.body.opacity, 0.4f);
  remove_fade_request(unit, first);
  EXPECT_FLOAT_EQ(unit.body.opacity, 0.7f);
  // Key 1 is free by now but is not reused while key 2 lives: the new key is 2 + 1 = 3.
  EXPECT_EQ(add_fade_request(unit, 1.0f), 3) << "the largest key + 1";
  EXPECT_FLOAT_EQ(unit.body.opacity, 0.7f) << "a request of 1 changes nothing";
  EXPECT_TRUE(set_fade_request(unit, 3, 0.0f));
  EXPECT_FLOAT_EQ(unit.body.opacity, 0.0f) << "0 hides at once";
  EXPECT_TRUE(set_fade_request(unit, 3, 1.5f));
  EXPECT_FLOAT_EQ(unit.body.opacity, 0.7f);
  EXPECT_FALSE(set_fade_request(unit, 9, 0.1f)) << "an unknown key";
  EXPECT_FLOAT_EQ(unit.body.opacity, 0.7f);
  EXPECT_TRUE(set_fade_request(unit, second, -2.0f));
  EXPECT_FLOAT_EQ(unit.body.opacity, 0.0f) << "clamped to 0";
  remove_fade_request(unit, second);
  remove_fade_request(unit, 3);
  EXPECT_FLOAT_EQ(unit.body.opacity, 1.0f) << "no request left";
  // Once the requests are gone key 1 is handed out again, so a caller must drop its key on removal
  // or it may name a later request.
  EXPECT_EQ(add_fade_request(unit, 0.5f), 1) << "keys start again at 1";
}

// Indices outside the table, here 40 and -1, fall back to index 0 and STAND, and the index stored
// in skin and body is the one played, not the one asked for.
TEST_F(UnitPresentationTest, AMotionIndexPlaysItsNameAndTheFirstPartsVariant) {
  struct Case {
    int32_t index;
    const char* name;
    int32_t played_index;
    int32_t variant;
  } cases[] = {
      {0, "STAND", 0, 0},
      {2, "WIN", 2, 0},
      {3, "LOSE", 3, 2},
      {9, "RESURRECT_END", 9, 2},
      {10, "ATTACK0_BEGIN", 10, 1},
      {31, "SEARCH_END", 31, 1},
      {40, "STAND", 0, 0},
      {-1, "STAND", 0, 0},
  };
  unit_->body.rate_scale = 1.5f;
  for (const Case& c : cases) {
    skin_->variants.clear();
    unit_->body.idle_motion_pending = true;
    // A stale base rate must be reset to 1 by the call: the motion rate is then 1 * 1.5 = 1.5,
    // where a kept 0.25 would give 0.375.
    unit_->body.rate_base = 0.25f;
    ASSERT_TRUE(orvane::battle::play_motion(*unit_, c.index, c.index % 2 == 0)) << c.index;
    EXPECT_EQ(skin_->animation_name, c.name) << c.index;
    EXPECT_EQ(skin_->motion_id, c.played_index) << c.index;
    EXPECT_EQ(unit_->body.motion_index, c.played_index) << c.index;
    EXPECT_EQ(unit_->body.motion_flag, c.index % 2 == 0) << c.index;
    EXPECT_FALSE(unit_->body.idle_motion_pending) << c.index;
    EXPECT_FLOAT_EQ(unit_->body.rate_base, 1.0f) << c.index;
    EXPECT_FLOAT_EQ(unit_->body.motion_rate, 1.5f) << c.index;
    EXPECT_EQ(skin_->variants, (std::vector<std::pair<int32_t, int32_t>>{{0, c.variant}}))
        << c.index;
  }
}

TEST_F(UnitPresentationTest, AMotionWithoutFramesIsNotTaken) {
  // Indexing the map inserts an empty entry. The difference matters: the test above adds no entry
  // for WIN and index 2 is accepted there, while a named entry without frames is refused.
  orvane::battle::skin_table_for(kMotionRace).animations["WIN"];  // named, but no frames
  unit_->body.motion_index = 4;
  EXPECT_FALSE(orvane::battle::play_motion(*unit_, 2, false));
  EXPECT_EQ(unit_->body.motion_index, 4);
  // After a refusal skin and body disagree, 2 against 4, so the body's index is the one that tells
  // which motion was taken.
  EXPECT_EQ(skin_->motion_id, 2) << "the skin records what it was asked for";
  EXPECT_TRUE(skin_->variants.empty());
}

}  // namespace
