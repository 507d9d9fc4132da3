// The keyboard page in the whole program on a virtual display, driven by xdotool as a player would:
// a dialog over the scene hosts the page (kept in artefacts/ as config_page_on_display.png while
// its prompt asks for a key); Return on the first row, then Q, binds Q to the attack, and the set
// stored when the dialog closes holds it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "gamedata/player/user.h"
#include "media/input/command_bindings.h"
#include "modes/dialog.h"
#include "platform/dinput/dik_codes.h"
#include "platform/win32/messages.h"
#include "screens/config_pages.h"
#include "tests/scenario/program_on_display.h"

namespace {

using orvane::usual::dialog_t;
using orvane::usual::key_config_phase_t;

enum StepId { kLeaveTitle, kChooseRow, kReleaseReturn, kPressQ, kReleaseQ, kClose, kDone };

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(120)) {}

  bool screenshot = false;
  bool prompt_seen = false;
  int32_t attack = -2;
  int32_t stored_attack = -2;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        host_ = new dialog_t(orvane::usual::MENUTYPE_Status, "config_host", 16);
        page_ = std::make_shared<key_config_phase_t>(host_, nullptr);
        host_->push_group(page_);
        step_ = kChooseRow;
        WaitFrames(10);
        return;
      case kChooseRow:
        if (!host_->open_prompts.empty()) {
          prompt_seen = true;
          screenshot =
              display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "config_page_on_display.png");
          step_ = kPressQ;
          return;
        }
        Act("keydown Return", kReleaseReturn);
        return;
      case kReleaseReturn: Act("keyup Return", kChooseRow); return;
      case kPressQ:
        if (host_->open_prompts.empty()) {
          attack = page_->items[0].code;
          step_ = kClose;
          return;
        }
        Act("keydown q", kReleaseQ);
        return;
      case kReleaseQ: Act("keyup q", kPressQ); return;
      case kClose: {
        page_.reset();
        host_->close(0);
        orvane::input::binding_set_t codes{};
        if (orvane::input::load_keyboard_bindings(codes.data())) stored_attack = codes[0];
        step_ = kDone;
        return;
      }
      case kDone: return;
    }
  }

  // Out of time: the page goes with the dialog, before the device.
  void Finish() override { page_.reset(); }

  dialog_t* host_ = nullptr;
  std::shared_ptr<key_config_phase_t> page_;
};

TEST(ConfigPageOnDisplayTest, ReturnThenQBindsQToTheAttackInTheStoredSet) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone);
  EXPECT_TRUE(player.prompt_seen);
  EXPECT_TRUE(player.screenshot);
  EXPECT_EQ(player.attack, DIK_Q);
  EXPECT_EQ(player.stored_attack, DIK_Q);
}

}  // namespace
