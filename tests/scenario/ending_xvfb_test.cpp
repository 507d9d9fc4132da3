// The sample's ending in the whole program on a virtual display, driven by xdotool as a player
// would: once the sample runs, the ending module takes over; its notice is closed with Return, and
// the sample movie plays its two seconds to its end; the staff roll scrolls to music track 1
// (a frame of it is kept in artefacts/ as staff_roll_on_display.png) until Ctrl hurries it to its
// end; its last frame stays as the layer "BG" and the module hands over to "idle". No way to save
// is offered while the movie plays or the staff roll scrolls: a save there would load back at the
// choice before them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_store.h"
#include "core/shell_state.h"
#include "media/movie/movie.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "platform/win32/messages.h"
#include "scenario/pictures.h"
#include "scenario/staff_roll_process.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"
#include "tests/scenario/title_on_display.h"

namespace {

using display_test::Shell;

std::string CurrentModule() {
  const char* name = GetCurrentScriptName();
  return name != nullptr ? name : "";
}

CStaffProcess* StaffRoll() { return dynamic_cast<CStaffProcess*>(FindProcess("Staffroll")); }

// The player: each step waits for what it needs, then acts.
enum StepId {
  kLeaveTitle,
  kEnterEnding,
  kCloseNotice,
  kReleaseReturn,
  kRollShown,
  kHurry,
  kHandedOver,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) {}

  bool noticeShown = false;
  bool moviePlayed = false;
  bool screenshot = false;
  bool background = false;
  std::string state;                      // where the play stood at its end
  std::vector<std::string> savesOffered;  // the ways to save offered over the movie and the roll
  int framesLookedAt = 0;                 // frames of the movie and the roll looked at
  double movieSeconds = 0.0;              // wall time from the movie's start to its end

 private:
  // Seconds since the movie began; 0 before.
  double MovieAge() const {
    if (!movieStart_) return 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - *movieStart_).count();
  }

  void EveryFrame() override {
    if (DSMovie9::IsPlaying()) {
      moviePlayed = true;
      if (!movieStart_) movieStart_ = std::chrono::steady_clock::now();
    } else if (movieStart_ && movieSeconds == 0.0) {
      movieSeconds = MovieAge();
    }
    if (!DSMovie9::IsPlaying() && StaffRoll() == nullptr) return;
    ++framesLookedAt;
    for (const std::string& way : display_test::SavesOffered())
      if (std::find(savesOffered.begin(), savesOffered.end(), way) == savesOffered.end())
        savesOffered.push_back(way);
  }

  // Where the play stood, and Ctrl let go.
  void Finish() override {
    const CProcess* top = FindProcess(nullptr);
    state = "module " + CurrentModule() + ", step " + std::to_string(GetScriptVar("EndingStep")) +
            ", top " + (top != nullptr ? top->name() : "") + ", windows " +
            std::to_string(UiWindow_List().size());
    Shell("xdotool keyup ctrl");
  }

  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        // Saving as the title's start button leaves it for the scene.
        ScenarioServices().SetSystemFlag(kSaveAllowed, true);
        ScenarioServices().ExecScript("ending", "top");
        step_ = kEnterEnding;
        return;
      case kEnterEnding:
        if (UiWindow_List().empty()) return;
        noticeShown = true;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "ending_notice_on_display.png");
        step_ = kCloseNotice;
        return;
      case kCloseNotice:
        // Return held over a few frames, again while the notice stays (it ignores input for a
        // moment after it opens).
        if (!UiWindow_List().empty()) {
          Act("keydown Return", kReleaseReturn);
          return;
        }
        if (StaffRoll() == nullptr) return;
        step_ = kRollShown;
        return;
      case kReleaseReturn:
        Act("keyup Return", kCloseNotice);
        WaitFrames(20);
        return;
      case kRollShown: {
        // A frame once the first lines are well inside the screen.
        const CStaffProcess* roll = StaffRoll();
        if (roll == nullptr || roll->rolls.empty() || roll->rolls.front()->activeTexts().size() < 4)
          return;
        screenshot =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "staff_roll_on_display.png");
        Act("keydown ctrl", kHurry);
        return;
      }
      case kHurry:
        if (StaffRoll() != nullptr) return;
        background = FindLayer("BG") != nullptr;
        Act("keyup ctrl", kHandedOver);
        return;
      case kHandedOver:
        if (CurrentModule() != "idle") return;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  std::optional<std::chrono::steady_clock::time_point> movieStart_;
};

TEST(EndingOnDisplayTest, TheNoticeTheMovieAndTheStaffRollLeadToIdle) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_TRUE(RegWriteDword("main", "StaffSkip", 1)) << "a roll seen before: Ctrl hurries it";
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone) << player.state;
  EXPECT_TRUE(player.noticeShown);
  EXPECT_TRUE(player.moviePlayed);
  // Return's repeats skip the film too: a loaded machine may hold the press past the repeat delay.
  EXPECT_LT(player.movieSeconds, 5.0);
  EXPECT_TRUE(player.screenshot);
  EXPECT_TRUE(player.background) << "the roll's last frame as the scenario's background";
  EXPECT_GT(player.framesLookedAt, 0);
  EXPECT_EQ(player.savesOffered, std::vector<std::string>{}) << "a save over the movie or roll";
}

}  // namespace
