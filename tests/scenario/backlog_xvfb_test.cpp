// The sample played on a virtual display, driven by xdotool as a player would: once its third page
// (voiced, like the first) waits, the wheel opens the backlog on the three pages, the newest with
// its voice mark (a screenshot goes to artefacts/), a click on that page plays its voice again and
// the wheel closes the backlog. Then the settings
// dialog opens at its voice page through the menu command: the group the sample's voices belong to
// shows its character's name, a group never asked shows "？？？", and switching the group off
// writes its word.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>

#include "core/canvas.h"
#include "core/process.h"
#include "core/settings_store.h"
#include "core/shell_state.h"
#include "media/sound/sound.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/messages.h"
#include "platform/win32/timers.h"
#include "platform/win32/window.h"
#include "scenario/backlog.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_state.h"
#include "scenario/scenario_input.h"
#include "scenario/voices.h"
#include "script/script_vars.h"
#include "services/scenario.h"
#include "shell/screenshot/screenshot.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "shell/window/accelerators.h"
#include "tests/scenario/program_on_display.h"
#include "tests/scenario/voice_fixture.h"

namespace {

// The sample's voices "Vs..." belong to the group "VESSA", whose button and box these are; "ORVEK"
// ("Ov...") is never played by the sample.
constexpr int kVessaButton = 1226;
constexpr int kVessaCheck = 1415;
constexpr int kOrvekButton = 1230;

// What the voice page showed and what switching the group off wrote; filled by the dialog's timer.
struct VoicePageSeen {
  HWND dialog = nullptr;
  HWND page = nullptr;
  std::string vessaCaption;
  std::string orvekCaption;
  bool pressed = false;
} Seen;

std::string Text(HWND page, int id) {
  char text[256] = {};
  GetWindowTextA(GetDlgItem(page, id), text, sizeof text);
  return text;
}

void ReadVoicePage(HWND dialog, UINT, UINT_PTR id, DWORD) {
  if (Seen.page == nullptr) return;
  KillTimer(dialog, id);
  Seen.vessaCaption = Text(Seen.page, kVessaButton);
  Seen.orvekCaption = Text(Seen.page, kOrvekButton);
  Seen.pressed = PressDlgButton(Seen.page, kVessaCheck) != FALSE;
  PressDlgButton(dialog, IDOK);
}

void WatchSettingsDialog(HWND dialog, int templateId) {
  if (templateId == kVoicePageTemplate) Seen.page = dialog;
  if (templateId != kSettingsDialogTemplate) return;
  Seen.dialog = dialog;
  SetTimer(dialog, 78, 50, ReadVoicePage);
}

// The id of the newest voice in the sound list, -1 without one: each play makes a sound of its own.
int64_t NewestVoiceSound() {
  int64_t newest = -1;
  std::lock_guard lock(SoundLock());
  if (TheDirectSound == nullptr) return newest;
  for (const DSSound* sound : TheDirectSound->sounds) {
    if (sound->group == kSoundGroupVoices) newest = std::max<int64_t>(newest, sound->id);
  }
  return newest;
}

bool PageWaits(int page) {
  const MessageState& m = TheMessageState;
  return GetScriptVar("ScenePage") == page && m.pageWaiting && m.lineCount > 0 && IsRevealDone() &&
         m.windowFade == 0.0f;
}

enum StepId {
  kFindWindow,
  kThirdPage,
  kOpened,
  kShown,
  kReleaseSlot,
  kReplayed,
  kClosed,
  kDialogDone,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone) {}

  bool screenshot = false;
  int pagesShown = 0;
  bool markShown = false;
  bool replayed = false;
  uint32_t vessaWord = 0;

 private:
  // The voice is short (under a second), and a frame of a loaded machine can outlast it: a replay
  // is known by the voice sound it makes, which stays in the sound list until the next page.
  void EveryFrame() override {
    if (step_ >= kReleaseSlot && step_ <= kReplayed)
      replayed = replayed || NewestVoiceSound() > voiceBeforeClick_;
  }
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kThirdPage;
        return;
      case kThirdPage:
        if (IsTopProcess("Title")) {
          PassTitle();
          return;
        }
        if (!PageWaits(3) || !IsMainWindowActive()) return;
        Act(display_test::MoveToClient(window_, 300, 200) + " click 4", kOpened);
        return;
      case kOpened:
        if (!IsBacklogOpen()) return;
        pagesShown = BacklogCursor() + 1;
        step_ = kShown;
        WaitFrames(30);  // the opening fade
        return;
      case kShown: {
        if (IsAnyVoicePlaying()) return;  // the page's own voice
        screenshot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "backlog");
        markShown = SlotHasVoice();
        voiceBeforeClick_ = NewestVoiceSound();
        const RECT& r = LetterboxRect;
        const int y = r.top + 2 * ((r.bottom - r.top) / 4) + 40;  // the newest page's slot
        Act(display_test::MoveToClient(window_, 300, y) + " mousedown 1", kReleaseSlot);
        return;
      }
      case kReleaseSlot: Act("mouseup 1", kReplayed); return;
      case kReplayed:
        if (!replayed && ++replayFrames_ < 120) return;
        Act("click 5 click 5", kClosed);
        return;
      case kClosed:
        if (BacklogWindowExists()) return;
        SetDialogShownHook(WatchSettingsDialog);
        PostMessageA(MainWindow, WM_COMMAND, kCmdSettingsVoice, 0);
        step_ = kDialogDone;
        return;
      case kDialogDone:
        if (Seen.dialog == nullptr || IsWindow(Seen.dialog)) return;
        RegReadValue("voice", "VESSA", &vessaWord, sizeof vessaWord);
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  int replayFrames_ = 0;
  int64_t voiceBeforeClick_ = -1;
};

TEST(BacklogOnDisplayTest, TheWheelOpensTheBacklogAndTheVoicePageNamesTheGroupHeard) {
  SKIP_WITHOUT_DISPLAY();
  voice_test::ClearVoiceSection();        // every group never asked, as on a first run
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // voices play, unheard
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone);
  EXPECT_TRUE(player.screenshot);
  EXPECT_EQ(player.pagesShown, 3) << "the three pages so far";
  EXPECT_TRUE(player.markShown) << "the newest page's voice would be heard";
  EXPECT_TRUE(player.replayed) << "the click on the newest page";
  EXPECT_EQ(Seen.vessaCaption.rfind(SjisText("ミナ"), 0), 0u) << Seen.vessaCaption;
  EXPECT_EQ(Seen.orvekCaption, SjisText("？？？"));
  EXPECT_TRUE(Seen.pressed);
  EXPECT_NE(player.vessaWord & kVoiceGroupOff, 0u) << "the group switched off wrote its word";
}

}  // namespace
