// Sharing the guild room in the whole program on a virtual display, against the loopback room
// server running in this process: the sample's "share" module tiles the studio's floor and
// publishes the room; the publish dialog shows the server's rules (artefacts/guild_share_dialog.png),
// xdotool types kana into its introduction box until it holds thirty-two, then eight more that it
// turns away, and clicks 送信する, the question answered Yes; the server holds the room. The module then offers a
// page of rooms in the choice window (artefacts/guild_share_rooms.png), deciding the
// published one visits it and the hall shows it with its tiles (artefacts/guild_share_visit.png).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "core/process.h"
#include "guild/guild_process.h"
#include "guild/housing_maps.h"
#include "guild/room_sharing.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "online/publish_dialog.h"
#include "online/room_upload.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/message_box.h"
#include "platform/win32/timers.h"
#include "platform/win32/toolkit_pump.h"
#include "scenario/engine_switches.h"
#include "services/scenario.h"
#include "tests/online/room_server.h"
#include "tests/scenario/program_on_display.h"
#include "tests/scenario/typed_keys.h"

namespace {

using namespace pellix;

constexpr int32_t kTile = 36;
constexpr int kHallFrames = 30;

enum StepId { kLeaveTitle, kUploaded, kRoomsShown, kVisiting, kDone };

bool TilesShown() {
  for (const int32_t tag : GetMapObjects(0)) {
    const ObjData* record = FindObjData(tag);
    if (record != nullptr && record->fixtureId == kTile) return true;
  }
  return false;
}

// Kana the introduction box holds, read in the dialog's own loop (the toolkit's widgets belong to
// the main thread) for the thread that types; -1 before the first look.
std::atomic<int> boxKana{-1};
// Set by the thread that types when it cannot go on; the dialog's loop then cancels the dialog.
std::atomic<bool> typingGaveUp{false};
// Set once the dialog was cancelled: the thread stops typing and the player ends the run.
std::atomic<bool> publishCancelled{false};

// True once the box holds more than `before` kana, within ten seconds; false at once when the
// dialog was cancelled.
bool BoxGrew(int before) {
  for (int round = 0; round < 1000 && !publishCancelled.load(); ++round) {
    if (boxKana.load() > before) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Once the publish dialog is up: its picture, then xdotool types into the introduction box and
// clicks 送信する while the dialog's own loop runs. The kana sits on a key of its own before the
// dialog's widgets take their first events, so that xdotool types it without rebinding a key for
// each press; each kana waits until the box shows it, and is typed again when it never comes.
void TypeIntoThePublishDialog(HWND dialog, bool* pictured) {
  typingGaveUp = false;
  publishCancelled = false;
  const bool kanaOnAKey = KeepCharacterOnAKey(U'か');
  for (int round = 0; round < 30; ++round) {
    PumpToolkitEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string folder = CORVALIS_ARTEFACT_DIR;
  std::filesystem::create_directories(folder);
  *pictured = CaptureDialog(dialog, folder + "/guild_share_dialog.png").width > 0;
  RECT send{}, shown{};
  ShownControlRect(GetDlgItem(dialog, IDOK), &send);
  ShownWindowRect(dialog, &shown);
  // The dialog's window is the process's shown window of the dialog's size.
  const std::string geometry = "Geometry: " + std::to_string(shown.right - shown.left) + "x" +
                               std::to_string(shown.bottom - shown.top);
  const std::string click = std::to_string((send.left + send.right) / 2) + " " +
                            std::to_string((send.top + send.bottom) / 2);
  boxKana = -1;
  SetTimer(dialog, 92, 20, [](HWND shown, UINT, UINT_PTR, DWORD) {
    if (typingGaveUp.load()) {
      KillTimer(shown, 92);
      publishCancelled = true;
      PressDlgButton(shown, IDCANCEL);
      return;
    }
    char text[online::kPublishTextLimit * 2 + 1] = {};
    GetDlgItemTextA(shown, online::kPublishText, text, sizeof text);
    boxKana = static_cast<int>(std::strlen(text)) / 2;  // two bytes a kana
  });
  if (!kanaOnAKey) {
    ADD_FAILURE() << "no key of the display takes the kana";
    typingGaveUp = true;
    return;
  }
  std::thread([geometry, click] {
    std::string window;
    for (int round = 0; window.empty() && round < 200; ++round) {
      std::istringstream windows(display_test::Shell("xdotool search --onlyvisible --pid " +
                                                     std::to_string(getpid()) + " 2>/dev/null"));
      for (std::string w; window.empty() && std::getline(windows, w);) {
        if (display_test::Shell("xdotool getwindowgeometry " + w).find(geometry) !=
            std::string::npos)
          window = w;
      }
      if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (window.empty() || !BoxGrew(-1)) {
      typingGaveUp = true;
      return;
    }
    display_test::Shell("xdotool windowfocus --sync " + window);
    for (int tries = 0; boxKana.load() < online::kPublishTextLimit && tries < 100; ++tries) {
      const int before = boxKana.load();
      display_test::Shell("xdotool type 'か'");
      if (!BoxGrew(before) && publishCancelled.load()) return;
    }
    if (boxKana.load() < online::kPublishTextLimit) {
      typingGaveUp = true;
      return;
    }
    // Eight more, which the full box turns away.
    display_test::Shell("xdotool type --delay 30 'かかかかかかかか'");
    display_test::Shell("xdotool mousemove --sync --window " + window + " " + click + " click 1");
  }).detach();
  // Nobody sent it after a minute and a half: the dialog is cancelled and the test fails, not
  // hangs.
  SetTimer(dialog, 91, 90000, [](HWND shown, UINT, UINT_PTR, DWORD) {
    publishCancelled = true;
    PressDlgButton(shown, IDCANCEL);
  });
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  explicit Player(room_test::RoomServer& rooms)
      : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(180)), rooms_(rooms) {}

  bool dialogPicture = false;
  int roomRows = 0;
  std::string rowTexts;
  int32_t picked = 0;
  std::string comment;
  bool visitShowsTiles = false;
  int pictures = 0;

 private:
  void Picture(const char* name) {
    if (display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name)) ++pictures;
  }
  bool HallShown() {
    if (!IsTopProcess("Guild") || LiveGuildScene() == nullptr) return false;
    return ++hallFrames_ >= kHallFrames;
  }

  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        SetDialogShownHook([this](HWND dialog, int id) {
          if (id == online::kPublishDialogTemplate)
            TypeIntoThePublishDialog(dialog, &dialogPicture);
        });
        SetMessageBoxHook([](const char*, const char* caption, UINT type) {
          return std::string(caption) == SjisText("確認") ? IDYES : DefaultMessageBoxAnswer(type);
        });
        ScenarioServices().ExecScript("share", "top");
        step_ = kUploaded;
        return;
      case kUploaded: {
        std::lock_guard hold(rooms_.mutex);
        if (rooms_.registrations.empty()) {
          // The dialog was cancelled without sending: nothing more comes.
          if (publishCancelled.load()) GiveUp();
          return;
        }
        comment = rooms_.rooms.back().comment;
        step_ = kRoomsShown;
        return;
      }
      case kRoomsShown: {
        if (TheEngineSwitches.choiceOpen == 0 || UiWindow_List().empty()) return;
        UiWindow* window = UiWindow_List().back();
        roomRows = static_cast<int>(window->items.size());
        int row = -1;
        rowTexts.clear();
        for (const auto& item : window->items) rowTexts += "|" + item->text;
        for (size_t i = 0; i < window->items.size(); ++i) {
          // The row's text as the window keeps it: its marks taken off, spaces round it.
          if (window->items[i]->text.find("own") != std::string::npos) row = static_cast<int>(i);
        }
        if (row < 0) return;
        picked = window->items[static_cast<size_t>(row)]->userValue;
        Picture("guild_share_rooms");
        // Decided as the window's own row decision does.
        window->selection = row;
        UiWindow_SendMessage(window, kUiMessageDecide, row);
        step_ = kVisiting;
        return;
      }
      case kVisiting:
        if (!IsBackupGuild() || !HallShown()) return;
        visitShowsTiles = TilesShown();
        Picture("guild_share_visit");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  room_test::RoomServer& rooms_;
  int hallFrames_ = 0;
};

TEST(GuildSharingOnDisplayTest, TheRoomIsPublishedListedVisitedAndTheOwnGuildComesBack) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  room_test::RoomServer rooms;
  rooms.AddRooms(2);
  rooms.server.Page("/login.html", "100 ok\n");
  display_test::OnlineRun online;
  online.server = rooms.server.Base();
  online.certificate = LoopbackServer::TlsFiles().certificate;
  online.account = {'Z', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'u', 's', 'e', 'r'};
  Player player(rooms);
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }, &online), 0);
  rooms.Release();

  EXPECT_EQ(player.step_, kDone);
  EXPECT_TRUE(player.dialogPicture);
  std::string kept;
  for (int i = 0; i < 32; ++i) kept += SjisText("か");
  EXPECT_EQ(player.comment, kept)
      << "the box keeps 32 characters, and the registration all of them";
  const std::vector<room_test::Upload> uploads = rooms.Uploads();
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(uploads[0].ext, "jpg");
  EXPECT_FALSE(uploads[1].bytes.empty());
  EXPECT_EQ(player.roomRows, 3 + 4) << "the header, two page buttons and a page of four";
  EXPECT_EQ(player.picked, 3) << "the published room: " << player.rowTexts;
  EXPECT_EQ(rooms.Visits("layout2"), 1);
  EXPECT_TRUE(player.visitShowsTiles);
  EXPECT_EQ(player.pictures, 2);
}

}  // namespace
