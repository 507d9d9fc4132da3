// The room browser on the headless device against the loopback room server: the grid's fill order,
// an empty list, a second page of one room, the saved order, the close guard after the sort menu,
// favourite toggles, keys on a favourite mark, picking a room and the decide the fourth mouse button holds back, the balloon's
// plain texts, and a picture of a full page, whose marks show whichever widget has the focus.
#include "online/room_selector.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/pointer_state.h"
#include "core/settings.h"
#include "media/input/input.h"
#include "menu2/draw_menus.h"
#include "online/install_online.h"
#include "services/online.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/modes/interface_screen_device.h"
#include "tests/online/room_server.h"

namespace {

using namespace std::chrono_literals;
using orvane::usual::room_selector_phase_t;
using orvane::usual::room_selector_t;

// Runs the room browser frame by frame against the loopback room server and checks its state, its
// sounds, the server's records and one drawn picture. SetUp writes flat-coloured image files,
// arranges the server and enables both caches. Tests create the dialog with new, reach its phase
// through PhaseOf, and step it with FramesUntil until the server's answers have arrived. Input
// goes straight into the widgets' callbacks and methods. Closing the dialog or calling
// ReleaseAllProcesses destroys it, so later checks read the user's saved dialog state or open a
// second dialog.
class RoomBrowser : public modes_test::InterfaceScreenDevice {
 protected:
  void SetUp() override {
    // AFullPageWithThumbnailsIsDrawn indexes the back buffer with a fixed row length of 1024, so a
    // new width has to be carried there too.
    width_ = 1024;
    height_ = 576;
    images() = {
        modes_test::ImageRecord(900, 1024, 576, "rooms_test_frame.png"),
        modes_test::ImageRecord(901, 170, 100, "rooms_test_cell.png"),
        modes_test::ImageRecord(902, 32, 32, "rooms_test_arrow.png", -16, -16),
        modes_test::ImageRecord(903, 12, 12, "rooms_test_marked.png", -12, -2),
        modes_test::ImageRecord(904, 12, 12, "rooms_test_marked.png", -12, -2),
        modes_test::ImageRecord(905, 12, 12, "rooms_test_unmarked.png", -12, -2),
        modes_test::ImageRecord(906, 12, 12, "rooms_test_unmarked.png", -12, -2),
    };
    InterfaceScreenDevice::SetUp();
    // A skip or fatal failure inside the base SetUp only returns from that function, so it has to
    // be tested for here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    // The frame and cell files are smaller than their image records say; being one flat colour,
    // they look the same at any size. The drawing test compares pixels with the frame, cell and
    // unmarked colours, so they must stay distinct and in step with it.
    WriteSolidPicture("rooms_test_frame.png", 64, 36, 0xffe8dcc0);
    WriteSolidPicture("rooms_test_cell.png", 64, 36, 0xfff8f4e8);
    WriteSolidPicture("rooms_test_arrow.png", 32, 32, 0xff406080);
    WriteSolidPicture("rooms_test_marked.png", 12, 12, 0xffe04040);
    WriteSolidPicture("rooms_test_unmarked.png", 12, 12, 0xff808080);
    rooms.Arrange();
    // The services test leaves both caches disabled, so they are switched on again for whichever
    // test comes next.
    online::TheRoomListCache().enabled = true;
    online::TheThumbnailCache().enabled = true;
  }
  void TearDown() override {
    rooms.Release();
    InterfaceScreenDevice::TearDown();
  }

  // The reference points into the dialog and dangles once the dialog has closed.
  static room_selector_phase_t& PhaseOf(room_selector_t& dialog) {
    auto* phase = dynamic_cast<room_selector_phase_t*>(dialog.top_phase().get());
    EXPECT_NE(phase, nullptr);
    return *phase;
  }

  // Frames until the condition holds (up to 30 s: every thumbnail is three https requests).
  template <class Condition>
  bool FramesUntil(room_selector_t& dialog, Condition condition) {
    // The limit is wall time, while the dialog is told that 1/60 s passes per frame however long
    // the frame really took.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      dialog.Update(1.0 / 60);
      // Tested after the update, so the condition sees that frame's result, and at least one frame
      // is run.
      if (condition()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  bool Filled(room_selector_phase_t& phase, int page) {
    // The page number changes as soon as the page is turned, before its rooms have come, so the
    // number alone does not show that the grid is ready.
    return phase.page == page && phase.grid_filled;
  }

  room_test::RoomServer rooms;
};

// Cells are {column, row}. Rooms 0 to 7 go to {i % 2, i / 2} and rooms 8 to 15 to {2 + i % 2, (i -
// 8) / 2}: room 5 lands on {1, 2}, room 10 on {2, 1}.
TEST(RoomGrid, RoomsFillTheTwoLeftColumnsRowByRowThenTheRightOnes) {
  const menu2::GridT expected[16] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2},
                                     {0, 3}, {1, 3}, {2, 0}, {3, 0}, {2, 1}, {3, 1},
                                     {2, 2}, {3, 2}, {2, 3}, {3, 3}};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(room_selector_phase_t::cell_of(i), expected[i]) << "room " << i;
  }
}

TEST_F(RoomBrowser, TheServicesTableOpensTheBrowserAndEmptiesTheCachesAtExit) {
  InstallOnlineServices();
  CProcess* browser = OnlineServices().CreateRoomSelector(false);
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->name(), "room_selector");
  EXPECT_TRUE(
      orvane::usual::current_user()->dialog_states[orvane::usual::MENUTYPE_RoomSelector].open);
  // The browser goes first, so that no dialog is left when the caches are shut down.
  ReleaseAllProcesses();
  OnlineServices().ShutdownRoomCaches();
  EXPECT_FALSE(online::TheThumbnailCache().enabled);
  EXPECT_FALSE(online::TheRoomListCache().enabled);
}

TEST_F(RoomBrowser, WithoutRoomsThePageShowsPlaceholdersOnly) {
  auto* dialog = new room_selector_t(false);
  room_selector_phase_t& phase = PhaseOf(*dialog);
  ASSERT_TRUE(FramesUntil(*dialog, [&] {
    // An empty list never puts a room in the grid, so the wait is for the answer itself: has_rooms
    // turns true even though the server has no rooms to list.
    return rooms.QueryCount() >= 1 && phase.sheets[2] && phase.sheets[2]->has_rooms;
  }));
  EXPECT_FALSE(phase.grid_filled && phase.cells[0].item);
  for (const auto& view : phase.cells) EXPECT_FALSE(view.item);
  // No rooms still count as one page, but its label stays empty and neither paging arrow shows.
  EXPECT_EQ(phase.page_count, 1);
  EXPECT_EQ(phase.page_label(), "");
  for (const auto& button : phase.buttons->buttons) EXPECT_FALSE(button.shown);
  EXPECT_TRUE(phase.favorite_buttons->buttons.empty());
}

TEST_F(RoomBrowser, SeventeenRoomsLeaveOneOnThe2ndPageInTheFirstCell) {
  // One more than the 16 cells of a page, the smallest number that needs a second page.
  rooms.AddRooms(17);
  auto* dialog = new room_selector_t(false);
  room_selector_phase_t& phase = PhaseOf(*dialog);
  ASSERT_TRUE(FramesUntil(*dialog, [&] { return Filled(phase, 0) && phase.page_count == 2; }));
  EXPECT_EQ(phase.grid->GetCursor(), (menu2::GridT{0, 0}));
  EXPECT_EQ(phase.page_label(), "1/2");
  // Button 0 leads back and button 1 forward: each is hidden on the page where it would lead
  // nowhere.
  EXPECT_FALSE(phase.buttons->buttons[0].shown);
  EXPECT_TRUE(phase.buttons->buttons[1].shown);
  // Right in the rightmost column turns the page, the cursor going to the leftmost.
  phase.grid->SetCursor({3, 2});
  phase.grid->callbacks.inputFilter(*phase.grid, menu2::INPUT_RIGHT, false, false);
  EXPECT_EQ(phase.page, 1);
  // The row is kept: from {3, 2} the cursor goes to {0, 2}, although the only room of the new page
  // is at {0, 0}.
  EXPECT_EQ(phase.grid->GetCursor(), (menu2::GridT{0, 2}));
  ASSERT_TRUE(FramesUntil(*dialog, [&] { return Filled(phase, 1); }));
  EXPECT_EQ(phase.grid->GetCursor(), (menu2::GridT{0, 2})) << "the rooms' arrival keeps the cursor";
  ASSERT_TRUE(phase.cells[0].item);
  // The newest come first, so ids 17 to 2 fill the first page and id 1 is left for the second.
  EXPECT_EQ(phase.cells[0].item->room.id, 1);
  EXPECT_EQ(phase.index_at({0, 0}), 0);
  for (int i = 1; i < 16; ++i) EXPECT_FALSE(phase.cells[i].item) << i;
  EXPECT_EQ(phase.page_label(), "2/2");
  EXPECT_TRUE(phase.buttons->buttons[0].shown);
  EXPECT_FALSE(phase.buttons->buttons[1].shown);
  // Saved on the way out.
  dialog->close(0);
  ReleaseAllProcesses();
  // Passing true restores the saved page. It is read at construction, so no frame is needed before
  // the check.
  auto* again = new room_selector_t(true);
  EXPECT_EQ(PhaseOf(*again).page, 1);
}

TEST_F(RoomBrowser, KeysOnAFavouriteMarkActAsOnThePageNotFromMarkToMark) {
  rooms.AddRooms(17);
  auto* dialog = new room_selector_t(false);
  room_selector_phase_t& phase = PhaseOf(*dialog);
  ASSERT_TRUE(FramesUntil(*dialog, [&] { return Filled(phase, 0) && phase.page_count == 2; }));
  ASSERT_EQ(phase.favorite_buttons->buttons.size(), 16u);
  const auto press = [&](menu2::Input_ID id) {
    return phase.favorite_buttons->Input(menu2::SInputEvent{id, menu2::kPhasePress, 700, 470}, 0);
  };
  // Settings outlives the test, so the value is put back at the end. Auto move is on here because
  // a pointer glide is what the loop below must rule out.
  const int32_t autoMove = Settings.CursorAutoMove;
  Settings.CursorAutoMove = 1;
  phase.grid->SetCursor({3, 3});
  // A direction gives the grid the focus: the pointer glides nowhere and the cursor stays, so
  // that the next Right in the rightmost column turns the page.
  for (const menu2::Input_ID id :
       {menu2::INPUT_UP, menu2::INPUT_DOWN, menu2::INPUT_LEFT, menu2::INPUT_RIGHT}) {
    // The previous round's key moved the focus to the grid, so the marks need it back before the
    // next key.
    phase.favorite_buttons->Activate();
    // A negative target stands for no glide; if x is still below 0 after the key, nothing has sent
    // the pointer anywhere.
    CursorTarget = POINT{-1, -1};
    EXPECT_NE(press(id) & menu2::kInputConsumed, 0u) << id;
    EXPECT_EQ(menu2::GetMenuRoot()->Front(), phase.grid.get()) << id;
    EXPECT_LT(CursorTarget.x, 0) << id;
    EXPECT_EQ(phase.grid->GetCursor(), (menu2::GridT{3, 3})) << id;
  }
  // Paging keys page as on the arrows.
  phase.favorite_buttons->Activate();
  press(menu2::INPUT_PAGE_DOWN);
  EXPECT_EQ(phase.page, 1);
  Settings.CursorAutoMove = autoMove;
  ReleaseAllProcesses();
}

TEST_F(RoomBrowser, ASavedOrderOutOfRangeOpensTheNewestFirst) {
  struct Case {
    double refine2, sheet;
    // The two values are judged separately. A sort mode of 9 or -1 falls back to 0 and a page of
    // -3 to 0, while page 1 survives beside the bad mode -1. The middle case shows that valid
    // values pass unchanged.
    int mode, page;
  } cases[] = {{9, -3, 0, 0}, {4, 2, 4, 2}, {-1, 1, 0, 1}};
  for (const Case& c : cases) {
    auto& document =
        orvane::usual::current_user()->dialog_documents[orvane::usual::MENUTYPE_RoomSelector];
    // A fresh document per case, so that nothing saved by the previous dialog can leak into this
    // one.
    document = std::make_shared<orvane::j2b::value_t>();
    document->reset_type(orvane::j2b::type_object);
    orvane::j2b::value_t refine, sheet;
    refine.set_number(c.refine2);
    sheet.set_number(c.sheet);
    document->set_member("refine2", refine);
    document->set_member("sheet", sheet);
    auto* dialog = new room_selector_t(true);
    EXPECT_EQ(PhaseOf(*dialog).sort_mode, c.mode) << c.refine2;
    EXPECT_EQ(PhaseOf(*dialog).page, c.page) << c.sheet;
    ReleaseAllProcesses();
  }
}

TEST_F(RoomBrowser, CancelRightAfterTheSortMenuClosesIsIgnored) {
  auto* dialog = new room_selector_t(false);
  room_selector_phase_t& phase = PhaseOf(*dialog);
  // Without a cell the select callback opens the menu; with one it picks that row and closes it.
  // Row 4 of the {0, 4} below therefore becomes sort_mode 4.
  phase.sort_menu->callbacks.select(*phase.sort_menu, true, nullptr);
  EXPECT_TRUE(phase.sort_open);
  EXPECT_EQ(phase.sort_menu->GetRowCount(), 6u);
  const menu2::GridT popular{0, 4};
  phase.sort_menu->callbacks.select(*phase.sort_menu, true, &popular);
  EXPECT_FALSE(phase.sort_open);
  EXPECT_EQ(phase.sort_mode, 4);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se001"}));
  phase.end(0);
  // The same phase is still on top, so the cancel that came straight after the menu closed had no
  // effect.
  EXPECT_EQ(dialog->top_phase().get(), &phase);
  dialog->Update(1.0 / 60);  // the first update makes the dialog updatable
  EXPECT_LT(phase.now, 0.25);
  // This step alone is longer than the 0.25 s compared above, so the next cancel is taken.
  dialog->Update(0.3);
  phase.end(0);  // closes the dialog, which is gone now
  EXPECT_FALSE(
      orvane::usual::current_user()->dialog_states[orvane::usual::MENUTYPE_RoomSelector].open);
}

TEST_F(RoomBrowser, TwoQuickTogglesQueueTwoChangesAndTheCountComesBack) {
  rooms.AddRooms(3);
  // Rooms are numbered from 1 in the order they are added, so index 2 is room 3, which the
  // newest-first order puts in cell 0.
  rooms.rooms[2].favorite = 5;
  auto* dialog = new room_selector_t(false);
  room_selector_phase_t& phase = PhaseOf(*dialog);
  ASSERT_TRUE(FramesUntil(*dialog, [&] { return Filled(phase, 0); }));
  ASSERT_EQ(phase.cells[0].item->room.id, 3);
  ASSERT_TRUE(phase.toggle_favorite(0));
  // The count moves from 5 to 6 and back to 5 at once, before the server has been told anything.
  EXPECT_EQ(phase.cells[0].item->room.favorites, 6);
  EXPECT_TRUE(phase.favorite_buttons->buttons[0].selected);
  ASSERT_TRUE(phase.toggle_favorite(0));
  EXPECT_EQ(phase.cells[0].item->room.favorites, 5);
  EXPECT_FALSE(phase.favorite_buttons->buttons[0].selected);
  // Opposite toggles are not cancelled against one another; both wait their turn and reach the
  // server in order, as the last check shows.
  EXPECT_EQ(phase.pending_favorites.size(), 2u);
  EXPECT_FALSE(phase.toggle_favorite(5));  // no room there
  ASSERT_TRUE(FramesUntil(*dialog, [&] { return phase.pending_favorites.empty(); }));
  // The server's own threads write this list, so it is read under their mutex.
  std::lock_guard hold(rooms.mutex);
  EXPECT_EQ(rooms.favorites, (std::vector<std::pair<int, bool>>{{3, true}, {3, false}}));
}

TEST_F(RoomBrowser, PickingARoomEndsWithItsId) {
  rooms.AddRooms(2);
  auto* dialog = new room_selector_t(false);
  room_selector_phase_t& phase = PhaseOf(*dialog);
  ASSERT_TRUE(FramesUntil(*dialog, [&] { return Filled(phase, 0); }));
  // {3, 3} is index 15, a placeholder with only two rooms. {1, 0} is index 1, which holds room 1
  // because room 2 is newer.
  const menu2::GridT empty{3, 3}, first{1, 0};
  phase.grid->callbacks.inputFilter(*phase.grid, menu2::INPUT_DECIDE, false, false);
  sounds.clear();
  // Takes the dialog past its opening moment, in which a close would be held back.
  dialog->Update(0.3);
  // A placeholder refuses; the second room (newest first) ends the dialog.
  phase.grid->SetCursor(empty);
  phase.grid->Select(&empty, true);
  EXPECT_EQ(sounds, std::vector<std::string>{"se003"});
  // Picking the room destroys the dialog, so the result is read from the user's record.
  auto* user = orvane::usual::current_user().get();
  phase.grid->Select(&first, true);
  EXPECT_EQ(user->dialog_states[orvane::usual::MENUTYPE_RoomSelector].results[0], 1);
  EXPECT_FALSE(user->dialog_states[orvane::usual::MENUTYPE_RoomSelector].open);
}

TEST_F(RoomBrowser, ADecideWhileOnlyTheFourthMouseButtonIsHeldPicksNothing) {
  // SDL's dummy video driver lets the input application start without a display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
  auto* dialog = new room_selector_t(false);
  room_selector_phase_t& phase = PhaseOf(*dialog);
  struct Case {
    bool fourth, left;
    // Only the fourth button held by itself gives -1, which stops the decide. With the left button
    // held too, or with neither, 0 lets it through.
    menu2::Input_ID filtered;
  } cases[] = {{false, false, menu2::Input_ID{0}},
               {true, false, menu2::Input_ID{-1}},
               {true, true, menu2::Input_ID{0}},
               {false, true, menu2::Input_ID{0}}};
  for (const Case& c : cases) {
    // Index 3 is the fourth button and index 0 the left one; DirectInput marks a held button with
    // the high bit, 0x80.
    TheDIApplication->mouseState.rgbButtons[3] = c.fourth ? 0x80 : 0;
    TheDIApplication->mouseState.rgbButtons[0] = c.left ? 0x80 : 0;
    EXPECT_EQ(phase.grid->callbacks.inputFilter(*phase.grid, menu2::INPUT_DECIDE, false, false),
              c.filtered)
        << "fourth " << c.fourth << ", left " << c.left;
  }
  // The dialog is released while the input application still exists.
  ReleaseAllProcesses();
  DIApplication::Destroy();
}

TEST_F(RoomBrowser, BalloonLinesShowServerTextsPlain) {
  rooms.AddRooms(1);
  rooms.rooms[0].nickname = "a/b";
  rooms.rooms[0].comment = "[ff0000]red\x01";
  rooms.rooms[0].visitor = 12;
  auto* dialog = new room_selector_t(false);
  room_selector_phase_t& phase = PhaseOf(*dialog);
  ASSERT_TRUE(FramesUntil(*dialog, [&] { return Filled(phase, 0); }));
  const std::vector<std::string> lines = phase.balloon_lines(0);
  ASSERT_EQ(lines.size(), 7u);
  // The slash becomes its full-width Shift-JIS form, so it stays a character and not markup. The
  // literal is split because a hex escape swallows any hex digits after it, and "b" is one.
  EXPECT_EQ(lines[0],
            "a\x81\x5e"
            "b");
  EXPECT_EQ(lines[3], "12");
  // A leading mark cannot act as one, and a colour span is shown as its characters.
  EXPECT_EQ(lines[6],
            " \x81\x6d"
            "ff0000\x81\x6e"
            "red");
  EXPECT_TRUE(phase.balloon_lines(3).empty());
}

TEST_F(RoomBrowser, AFullPageWithThumbnailsIsDrawn) {
  rooms.AddRooms(20);
  auto* dialog = new room_selector_t(false);
  room_selector_phase_t& phase = PhaseOf(*dialog);
  ASSERT_TRUE(FramesUntil(*dialog, [&] {
    if (!Filled(phase, 0)) return false;
    // Filled is true before the pictures have come, so the thumbnails are waited for as well; 20
    // rooms leave no cell of the first page empty.
    for (auto& view : phase.cells)
      if (!view.item || view.thumbnail.empty()) return false;
    return true;
  }));
  const auto draw = [&] {
    device_->BeginScene();
    // Cleared to black, so a pixel left from an earlier frame cannot satisfy a check.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0);
    dialog->Draw();
    menu2::DrawMenus(menu2::GetMenuRoot());
    menu2::StepMenuFrameCounter(menu2::GetMenuRoot());
    device_->EndScene();
    return ReadBackBuffer();
  };
  std::vector<D3DCOLOR> pixels = draw();
  media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, "room_browser.png");
  // A thumbnail's middle shows its shade; the frame colour shows between the cells.
  const auto at = [&](float x, float y) {
    return pixels[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)] & 0xffffff;
  };
  // The point is (242, 84), inside the first cell. The cell's own colour there would mean that no
  // thumbnail was drawn.
  EXPECT_NE(at(152 + 90, 40 + 44), 0xf8f4e8u);
  EXPECT_EQ(at(100, 300), 0xe8dcc0u);
  // The first room's mark, where it stands over the cell's picture, with the marks' widget in front
  // and with the grid in front (it has the focus).
  const std::array<float, 4> mark = phase.favorite_buttons->buttons[0].bounds();
  // The cell's picture spans 40 to 140 from top to bottom. A sample below it would miss the
  // overlap, and the two colour checks would prove nothing.
  ASSERT_LT(mark[1] + 1, 40 + 100) << "the mark overlaps the cell's picture";
  // 6 is half of the mark's 12 pixels. Grey is the unmarked picture, as this room is not a
  // favourite.
  EXPECT_EQ(at(mark[0] + 6, mark[1] + 1), 0x808080u);
  phase.grid->Activate();
  // The pixels are a copy of the back buffer, so the new order of the widgets shows only after
  // drawing again.
  pixels = draw();
  EXPECT_EQ(at(mark[0] + 6, mark[1] + 1), 0x808080u) << "the focused grid covers the mark";
}

}  // namespace
