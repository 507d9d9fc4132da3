// The room browser in the whole program on a virtual display, against the loopback room server
// running in this process: the sample's "rooms" module opens it, sixteen rooms with their
// thumbnails show (artefacts/room_browser_on_display.png), Right in the rightmost column turns to
// the second page (artefacts/room_browser_page_2.png), and Return on a room (the cursor moved onto
// one when the pointer left it elsewhere) closes the browser with that room's id, which the module
// writes to the log; the room is then visited and shown in the guild hall
// (artefacts/room_browser_visit.png).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "core/process.h"
#include "guild/guild_process.h"
#include "guild/layout_block.h"
#include "guild/room_sharing.h"
#include "online/room_selector.h"
#include "online/room_workers.h"
#include "services/scenario.h"
#include "tests/online/room_server.h"
#include "tests/scenario/program_on_display.h"

namespace {

using orvane::usual::room_selector_phase_t;
using pellix::BackupGuild;
using pellix::IsBackupGuild;
using pellix::LiveGuildScene;

enum StepId {
  kLeaveTitle,
  kPointerAside,
  kFirstPage,
  kToRightColumn,
  kReleaseRight,
  kSecondPage,
  kOntoARoom,
  kReleaseKey,
  kReleaseReturn,
  kClosed,
  kVisiting,
  kDone
};

// The page shows its rooms, each settled: its thumbnail job has ended and the screen has taken
// what it brought, a picture or none (a thumbnail that could not be fetched leaves its cell
// without one for good). The ids of the rooms shown without a picture go to `unfetched`.
bool PageSettled(room_selector_phase_t& phase, int32_t page, size_t rooms,
                 std::vector<int32_t>* unfetched) {
  if (phase.page != page || !phase.grid_filled) return false;
  std::vector<int32_t> missing;
  size_t shown = 0;
  for (auto& view : phase.cells) {
    if (!view.item) continue;
    {
      std::lock_guard hold(online::WorkerLock());
      if (!view.item->loaded || view.item->arrived) return false;
    }
    if (view.thumbnail.empty()) missing.push_back(view.item->room.id);
    ++shown;
  }
  if (shown != rooms) return false;
  *unfetched = std::move(missing);
  return true;
}

// The key that brings the grid's cursor nearer a room of the second page, none once it is on one:
// the way is read again after every key, from wherever the cursor stands (the sort menu, either
// page).
std::string KeyTowardARoom(const room_selector_phase_t& phase) {
  if (phase.sort_open) return "Escape";
  if (phase.grid->focused == 0) return "Down";  // from the sort menu back to the grid
  if (phase.page == 0) return "Right";
  const menu2::GridT cursor = phase.grid->GetCursor();
  if (phase.index_at(cursor) >= 0) return {};
  // The rooms of the second page fill the two upper rows of the two left columns.
  return cursor.row > 1 ? "Up" : "Left";
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  explicit Player(room_test::RoomServer& rooms)
      : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)), rooms_(rooms) {}

  bool first_picture = false, second_picture = false, visit_picture = false;
  int32_t picked = -1;
  // The rooms of each page shown without their thumbnail.
  std::vector<int32_t> unfetched_first, unfetched_second;

 private:
  room_test::RoomServer& rooms_;
  std::string key_;

  // Every room's file is the player's own guild as the program has it before the hall is built.
  void ServeRoomFiles() {
    std::vector<uint8_t> blob;
    ASSERT_TRUE(BackupGuild(blob));
    std::lock_guard hold(rooms_.mutex);
    for (room_test::Room& room : rooms_.rooms) {
      room.room = "room" + std::to_string(room.id);
      rooms_.files[room.room] = blob;
    }
  }

  room_selector_phase_t* Browser() {
    auto* dialog = dynamic_cast<orvane::usual::dialog_t*>(FindProcess("room_selector"));
    if (dialog == nullptr) return nullptr;
    return dynamic_cast<room_selector_phase_t*>(dialog->top_phase().get());
  }

  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ServeRoomFiles();
        ScenarioServices().ExecScript("rooms", "top");
        step_ = kPointerAside;
        return;
      case kPointerAside:
        // Below the grid, where the pointer moves no cursor.
        if (Browser() == nullptr) return;
        Act(display_test::MoveToClient(window_, 40, 560), kFirstPage);
        return;
      case kFirstPage: {
        room_selector_phase_t* phase = Browser();
        if (phase == nullptr || !PageSettled(*phase, 0, 16, &unfetched_first) ||
            phase->page_count != 2)
          return;
        first_picture =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "room_browser_on_display.png");
        step_ = kToRightColumn;
        return;
      }
      case kToRightColumn: {
        // The first Right gives the grid the focus when another widget has it.
        room_selector_phase_t* phase = Browser();
        if (phase == nullptr) return;
        Act("keydown Right", kReleaseRight);
        return;
      }
      case kReleaseRight: {
        room_selector_phase_t* phase = Browser();
        Act("keyup Right", phase != nullptr && phase->page == 1 ? kSecondPage : kToRightColumn);
        return;
      }
      case kSecondPage: {
        room_selector_phase_t* phase = Browser();
        if (phase == nullptr || !PageSettled(*phase, 1, 4, &unfetched_second)) return;
        second_picture =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "room_browser_page_2.png");
        step_ = kOntoARoom;
        return;
      }
      case kOntoARoom: {
        room_selector_phase_t* phase = Browser();
        if (phase == nullptr) return;
        key_ = KeyTowardARoom(*phase);
        if (!key_.empty()) {
          Act("keydown " + key_, kReleaseKey);
          return;
        }
        const int32_t index = phase->index_at(phase->grid->GetCursor());
        picked = phase->cells[static_cast<size_t>(index)].item->room.id;
        Act("keydown Return", kReleaseReturn);
        return;
      }
      case kReleaseKey: Act("keyup " + key_, kOntoARoom); return;
      case kReleaseReturn: Act("keyup Return", kClosed); return;
      case kClosed:
        // Pressed again while the browser stays: a loaded machine may have missed the press.
        step_ = Browser() != nullptr ? kOntoARoom : kVisiting;
        return;
      case kVisiting:
        if (!IsBackupGuild() || !IsTopProcess("Guild") || LiveGuildScene() == nullptr) return;
        visit_picture =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "room_browser_visit.png");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

std::string LogText() {
  std::ifstream file(std::string(std::getenv("XDG_DOCUMENTS_DIR")) +
                         "/BrenlowWorks/corvalis_plus/corvalis_plus.log",
                     std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(RoomBrowserOnDisplayTest, SixteenRoomsShowRightTurnsThePageAndTheRoomReturnPicksIsVisited) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  room_test::RoomServer rooms;
  rooms.AddRooms(20);
  rooms.server.Page("/login.html", "100 ok\n");
  display_test::OnlineRun online;
  online.server = rooms.server.Base();
  online.certificate = LoopbackServer::TlsFiles().certificate;
  online.account = {'Z', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'u', 's', 'e', 'r'};
  Player player(rooms);
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }, &online), 0);
  rooms.Release();

  EXPECT_EQ(player.step_, kDone);
  EXPECT_TRUE(player.first_picture);
  EXPECT_TRUE(player.second_picture);
  EXPECT_THAT(player.unfetched_first, ::testing::IsEmpty()) << "rooms of page 1 with no thumbnail";
  EXPECT_THAT(player.unfetched_second, ::testing::IsEmpty()) << "rooms of page 2 with no thumbnail";
  // Newest first: the second page holds rooms 4 to 1, the cursor in its leftmost column.
  EXPECT_TRUE(player.picked >= 1 && player.picked <= 4) << player.picked;
  EXPECT_NE(LogText().find("browser closed: [" + std::to_string(player.picked) + ",0,0,0]"),
            std::string::npos);
  EXPECT_GE(rooms.QueryCount(), 2);
  EXPECT_TRUE(player.visit_picture);
  EXPECT_NE(LogText().find("visit: visiting room " + std::to_string(player.picked) + ": true"),
            std::string::npos);
  EXPECT_EQ(rooms.Visits("room" + std::to_string(player.picked)), 1);
}

}  // namespace
