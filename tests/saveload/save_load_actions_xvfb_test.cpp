// The whole program on a virtual display: in the sample's scene the main menu's quick save writes
// slot 0 without a box or notice; its quick load asks first, "Y" answers yes and the game saved in
// slot 0 comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "core/process.h"
#include "platform/win32/messages.h"
#include "saveload/menu_layer.h"
#include "saveload/menu_operations.h"
#include "saveload/slot_table.h"
#include "scenario/message_page_reveal.h"
#include "script/script_vars.h"
#include "shell/window/accelerators.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId {
  kFindWindow,
  kQuickSave,
  kSaved,
  kQuickLoad,
  kQuestion,
  kReleaseY,
  kLoaded,
  kAfterLoad,
  kDone
};

// What the main menu's item sends to the main window.
void ChooseMenuItem(WORD command) {
  PostMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(120)) {}

  bool saved = false;
  bool boxWhileSaving = false;
  bool questionShown = false;
  bool loaded = false;

 private:
  void EveryFrame() override {
    if (step_ == kSaved && !open_menus().empty()) boxWhileSaving = true;
  }
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kQuickSave;
        return;
      case kQuickSave:
        if (IsTopProcess("Title")) {
          PassTitle();
          return;
        }
        if (!IsTopProcess("Script") || GetScriptVar("ScenePage") != 1 || !IsRevealDone()) return;
        LoadSlotHeaders();
        savedAt_ = SlotTable()[0].time;
        ChooseMenuItem(kCmdQuickSave);
        step_ = kSaved;
        return;
      case kSaved:
        if (!SlotTable()[0].exists || SlotTable()[0].time == savedAt_) return;
        saved = true;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "after_quick_save");
        WaitFrames(30);  // long enough for a notice to show, if one wrongly came
        step_ = kQuickLoad;
        return;
      case kQuickLoad:
        ChooseMenuItem(kCmdQuickLoad);
        step_ = kQuestion;
        return;
      case kQuestion:
        if (!is_messagebox_open()) return;
        questionShown = true;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "quick_load_question");
        SetScriptVar("QuickLoadMark", 1);  // gone once the load has put the saved variables back
        Act("keydown y", kReleaseY);
        return;
      case kReleaseY: Act("keyup y", kLoaded); return;
      case kLoaded:
        // The saved variables are back once the load has run and its question has gone.
        if (GetScriptVar("QuickLoadMark") != 0 || !open_menus().empty()) return;
        loaded = true;
        WaitFrames(60);
        step_ = kAfterLoad;
        return;
      case kAfterLoad:
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "after_quick_load");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
  uint64_t savedAt_ = 0;
};

TEST(SaveLoadActionsOnDisplayTest, QuickSaveIsSilentAndQuickLoadAsksThenLoads) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::RunSampleProgram([&] { player.Frame(); });
  EXPECT_TRUE(player.saved);
  EXPECT_FALSE(player.boxWhileSaving) << "the quick save shows neither question nor notice";
  EXPECT_TRUE(player.questionShown);
  EXPECT_TRUE(player.loaded);
}

}  // namespace
