// The sample fight in the whole program on a virtual display: the player holds the Up key until
// the swordsman has walked ten cells from his entrance, then lets go; the camera's look-at point
// follows him all the way and stands over him where he stops. Pictures in artefacts/: the start
// (camera_follow_start.png) and the end of the walk (camera_follow_end.png).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "battle/field/drawable.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kStartFight, kHoldUp, kWalking, kRelease, kSettle, kDone };

constexpr int kSecond = 60;  // frames
constexpr int kCells = 10;
constexpr float kCellWidth = 2.5f;

using orvane::battle::unit_t;

float FlatDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

class Player : public display_test::FightPlayer<StepId> {
 public:
  Player() : FightPlayer(kStartFight, kDone, std::chrono::seconds(150)) {}

  int cellsWalked = 0;
  float lookAtMoved = 0;
  float widestLag = 0;  // of the look-at point behind the walking figure
  float endGap = -1;    // between the look-at point and the figure once he stood
  int pictures = 0;

 private:
  void EveryFrame() override {
    orvane::battle::system_t* battle = display_test::RunningBattle();
    if (battle == nullptr || step_ < kWalking || step_ == kDone || !battle->field_camera) return;
    const std::shared_ptr<unit_t> player = battle->player_control.unit();
    if (!player || !player->skin_drawable()) return;
    const D3DXVECTOR3& at = battle->field_camera->current->at;
    widestLag = std::max(widestLag, FlatDistance(at, Figure(*player)));
  }

  void Step() override {
    orvane::battle::system_t* battle = display_test::RunningBattle();
    if (step_ > kStartFight && battle == nullptr) return GiveUp();
    switch (step_) {
      case kStartFight: {
        if (!FightStarted()) return;
        const auto player = battle->player_control.unit();
        start_ = player->cell;
        startAt_ = battle->field_camera->current->at;
        Picture("camera_follow_start.png");
        step_ = kHoldUp;
        return;
      }
      case kHoldUp: Act("keydown Up", kWalking); return;
      case kWalking: {
        const auto player = battle->player_control.unit();
        cellsWalked =
            std::max(std::abs(player->cell.x - start_.x), std::abs(player->cell.y - start_.y));
        if (cellsWalked >= kCells) step_ = kRelease;
        return;
      }
      case kRelease:
        Act("keyup Up", kSettle);
        WaitFrames(kSecond);
        return;
      case kSettle: {
        const auto player = battle->player_control.unit();
        if (player->is_moving()) return;
        const D3DXVECTOR3& at = battle->field_camera->current->at;
        lookAtMoved = FlatDistance(at, startAt_);
        endGap = FlatDistance(at, Figure(*player));
        Picture("camera_follow_end.png");
        step_ = kDone;
        return;
      }
      case kDone: return;
    }
  }

  static D3DXVECTOR3 Figure(const unit_t& unit) { return unit.skin_drawable()->position; }

  void Picture(const char* name) {
    pictures += display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name) ? 1 : 0;
  }

  orvane::point_t start_{};
  D3DXVECTOR3 startAt_{0, 0, 0};
};

TEST(BattleCameraFollowOnDisplayTest, TheLookAtPointFollowsThePlayerThroughATenCellWalk) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_GE(player.cellsWalked, kCells);
  EXPECT_GE(player.lookAtMoved, kCells * kCellWidth * 0.9f) << "the look-at point went along";
  EXPECT_LT(player.endGap, 0.01f) << "and stands over the figure";
  EXPECT_LT(player.widestLag, 0.01f) << "it never fell behind";
  EXPECT_EQ(player.pictures, 2);
}

}  // namespace
