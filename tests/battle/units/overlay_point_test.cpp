// The point above a unit where its markers are drawn, through a view of the test's own looking
// level at the unit: a model's head, ten pixels per step of the offset, the same head for a sprite
// from its height on the screen, the interface scale, and no view at all; and the hit test moved
// along with the unit's timed offsets.
#include <gtest/gtest.h>

#include <numbers>

#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/skin.h"
#include "battle/units/skin/skin_table_cache.h"
#include "battle/units/unit_screen.h"
#include "core/canvas.h"
#include "tests/battle/battle_system_fixture.h"

namespace {

using orvane::battle::unit_t;

constexpr int32_t kOverlayRace = 4713;
constexpr float kUnitHeight = 4.0f;

// Takes every point it is asked about.
class point_skin_t final : public orvane::battle::skin_t {
 public:
  using skin_t::skin_t;
  void sync_sprite() override {}
  void draw_pass(int32_t, const bool&) override {}
  bool show_frame(const orvane::battle::skin_frame_t&, double*, bool) override { return true; }
  bool hit_test(const float* point) override {
    asked = {point[0], point[1]};
    return true;
  }
  std::pair<float, float> asked;
};

class OverlayPointTest : public battle_test::BattleWithPlayerTest {
 protected:
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // From 20 units in front of the unit's feet, looking level along +z: the distance to them is
    // their depth.
    battle_->captured_viewport = {0, 0, 1024, 576, 0.0f, 1.0f};
    const D3DXVECTOR3 eye(0, 0, -20), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&battle_->captured_view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&battle_->captured_projection, std::numbers::pi_v<float> / 4,
                               1024.0f / 576.0f, 1, 100);
    battle_->world = std::make_shared<D3DXMATRIXA16>();
    D3DXMatrixIdentity(battle_->world.get());
    battle_->view_camera = std::make_shared<orvane::graphic::raw_camera_t>(
        orvane::graphic::raw_camera_t{at, 0, 0, 20, up});
    row_.race = kOverlayRace;
    row_.height = kUnitHeight;
    orvane::battle::skin_table_for(kOverlayRace).needs_loading = false;
    unit_ = std::make_shared<unit_t>(battle_, 2);
    unit_->info = &row_;
    unit_->body.skin = skin_ =
        std::make_shared<point_skin_t>(battle_, &row_, D3DXVECTOR3{0, 0, 0}, 0.0f);
  }
  void TearDown() override {
    CanvasScale = 1.0;
    unit_.reset();
    orvane::battle::reset_skin_tables();
    BattleWithPlayerTest::TearDown();
  }

  float ScreenY(const D3DXVECTOR3& point) const { return battle_->project_point(point).y; }

  orvane::battle::unitinf_t row_{};
  std::shared_ptr<unit_t> unit_;
  std::shared_ptr<point_skin_t> skin_;
};

TEST_F(OverlayPointTest, TheOverlayStandsOverTheHeadAndMovesTenPixelsAStep) {
  const float head = ScreenY({0, kUnitHeight, 0});
  ASSERT_LT(head, ScreenY({0, 0, 0}));
  struct Case {
    const char* name;
    bool sprite;
    float offset;
    double ui_scale;
    float pixels_below_head;
  } cases[] = {
      {"a model's head", false, 1.0f, 1.0, 0.0f},
      {"one step up", false, 0.0f, 1.0, -10.0f},
      {"two steps down", false, 3.0f, 1.0, 20.0f},
      {"one step at twice the scale", false, 0.0f, 2.0, -20.0f},
      {"a sprite's head", true, 1.0f, 1.0, 0.0f},
      {"one step over a sprite", true, 0.0f, 1.0, -10.0f},
  };
  for (const Case& c : cases) {
    unit_->body.sprite_skin = c.sprite;
    CanvasScale = c.ui_scale;
    const D3DXVECTOR3 overlay = orvane::battle::get_overlay_position(*unit_, c.offset);
    EXPECT_NEAR(ScreenY(overlay) - head, c.pixels_below_head, 0.5f) << c.name;
    EXPECT_NEAR(overlay.x, 0.0f, 1e-4f) << c.name;
  }
}

TEST_F(OverlayPointTest, WithoutAViewTheOverlayIsTheHeightAboveTheSkin) {
  skin_->position = {3, 1, 2};
  unit_->system = nullptr;
  EXPECT_EQ(orvane::battle::get_overlay_position(*unit_, 0.5f), D3DXVECTOR3(3, 1 + kUnitHeight, 2));
  unit_->system = battle_;
}

TEST_F(OverlayPointTest, TheHitTestFollowsTheUnitsTimedOffsets) {
  const float point[2] = {500, 300};
  EXPECT_TRUE(orvane::battle::hit_test(*unit_, point));
  EXPECT_EQ(skin_->asked, (std::pair<float, float>{500, 300})) << "no offsets";
  unit_->body.offsets.add(0.1, 1.0, 0.1, {0, 2, 0});
  unit_->body.offsets.entries.begin()->second.current = {0, 2, 0};
  unit_->body.offsets.changed = true;
  const float lift = ScreenY({0, 2, 0}) - ScreenY({0, 0, 0});
  orvane::battle::hit_test(*unit_, point);
  EXPECT_FLOAT_EQ(skin_->asked.first, 500);
  EXPECT_NEAR(skin_->asked.second, 300 + lift, 0.01f);
}

}  // namespace
