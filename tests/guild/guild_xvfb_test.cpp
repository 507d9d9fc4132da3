// The guild scene in the whole program on a virtual display: once the title is left, the frame
// hook puts a process over "Script" that draws the sample floor, the chair and the player sprite
// with its shadow, the player turning a quarter each second; a frame with the player facing left
// and one facing right are kept in artefacts/ as guild_on_display_left.png and
// guild_on_display_right.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <numbers>

#include "core/process.h"
#include "gamedata/guild_tables.h"
#include "guild/field_object.h"
#include "guild/object_factory.h"
#include "guild/object_list.h"
#include "guild/schedule.h"
#include "guild/sprite_object.h"
#include "platform/win32/messages.h"
#include "tests/scenario/program_on_display.h"

namespace {

using namespace pellix;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// The guild room as a process of its own over the scenario.
class GuildView : public CProcess {
 public:
  GuildView() : CProcess("GuildView") {
    built = orvane::reload_guild_tables() && LoadFieldEnvText("guild\\floor");
    field_ = std::make_shared<CGldFieldObj>();
    built = built && field_->Load("guild\\floor");
    AppendObject(field_);
    const auto chair = CreateObject(30);
    player_ = std::dynamic_pointer_cast<CSpriteObj>(CreateObject(10));
    built = built && chair != nullptr && player_ != nullptr;
    if (!built) return;
    chair->SetPos(-2, 0, 0);
    player_->SetPos(1.5f, 0, 0);
  }
  ~GuildView() override {
    field_.reset();
    player_.reset();
    ClearSchedules();
    ClearObjects();
  }

  int32_t Update(double step) override {
    if (!built) return 0;
    time_ += step;
    quarters = static_cast<int>(time_);
    player_->SetAngle(static_cast<float>(quarters % 4) * kQuarterTurn, 0, 0);
    for (const auto& object : pellix::ObjectList(GuildObjects())) object->Update(step);
    return 0;
  }
  int32_t Draw() override {
    if (built) field_->DrawField(nullptr);
    return 0;
  }

  bool mirrored() const { return player_ != nullptr && player_->mirrored(); }
  double secondsIntoQuarter() const { return time_ - quarters; }

  bool built = false;
  int quarters = 0;

 private:
  std::shared_ptr<CGldFieldObj> field_;
  std::shared_ptr<CSpriteObj> player_;
  double time_ = 0;
};

enum StepId { kLeaveTitle, kFacingLeft, kFacingRight, kDone };

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone) {}

  bool built = false;
  bool leftShot = false, rightShot = false;
  bool mirroredLeft = false, mirroredRight = true;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        view_ = new GuildView;
        built = view_->built;
        step_ = built ? kFacingLeft : kDone;
        return;
      case kFacingLeft:
        if (!InQuarter(1)) return;
        mirroredLeft = view_->mirrored();
        leftShot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "guild_on_display_left");
        step_ = kFacingRight;
        return;
      case kFacingRight:
        if (!InQuarter(3)) return;
        mirroredRight = view_->mirrored();
        rightShot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "guild_on_display_right");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  // A third of a second or more into the view's quarter turn (in the program's own time, so that
  // a loaded machine's long frames do not carry the picture past it).
  bool InQuarter(int quarter) const {
    return view_->quarters % 4 == quarter && view_->secondsIntoQuarter() >= 0.3;
  }

  GuildView* view_ = nullptr;  // the process stack holds it
};

TEST(GuildOnDisplayTest, TheRoomItsChairAndTheTurningPlayerAreDrawnOverTheScenario) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_TRUE(player.built);
  EXPECT_TRUE(player.leftShot);
  EXPECT_TRUE(player.rightShot);
  EXPECT_TRUE(player.mirroredLeft);
  EXPECT_FALSE(player.mirroredRight);
}

}  // namespace
