// Dragging saves on the slot screen with the real toolkit on the headless device: SDL events become
// the input object's states each frame, the menus are drawn, and a save is pressed, dragged past 16
// pixels and dropped on a cell, on the bin or elsewhere; the ghost follows the pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dinput/input_feed.h"
#include "platform/fs/paths.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog_template.h"
#include "saveload/message_box.h"
#include "saveload/slot_screen_modes.h"
#include "services/shell.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/saveload/slot_screen_fixture.h"
#include "tests/saveload/slot_screen_steps.h"

namespace {

constexpr RECT kBin{20, 300, 100, 360};
constexpr POINT kNowhere{60, 200};  // left of the frame, under the title

using slot_screen_test::Command;
using slot_screen_test::Label;
using slot_screen_test::Sounds;
using slot_screen_test::TakeSounds;
using slot_screen_test::TopBox;

class SlotDrag : public slot_screen_test::SlotScreenOnDevice {
 protected:
  void SetUp() override {
    SlotScreenOnDevice::SetUp();
    if (device_ == nullptr) return;
    savedShape_ = ShellServices().SetCursorShape;
    ShellServices().SetCursorShape = [](int32_t shape) { lastShape = shape; };
    WriteSaves({{1, "alpha", 0, "", 0xFF0000}, {2, "beta", 0, ""}, {103, "auto", 0, ""}});
    Open(kSlotMenuLoad);
    // Any picture will do: the bin is where its rectangle is.
    const std::string bin = (saveFolder_ / "bin.bmp").string();
    save_test::WriteDisk(bin, slot_screen_test::SolidThumbnail(0x808080));
    menu->bin_image = menu2::LoadUiImageShared(platform::ToGamePath(bin).c_str());
    ASSERT_NE(menu->bin_image, nullptr);
    menu->bin_rect = kBin;
    Move(kNowhere);
    Frames(3);
    sounds.clear();
  }
  void TearDown() override {
    if (savedShape_ != nullptr) ShellServices().SetCursorShape = savedShape_;
    SlotScreenOnDevice::TearDown();
  }

  // The middle of the slot's cell on its page, showing that page.
  POINT CellMiddle(int32_t slot) {
    const auto grid = menu->show_page(slot / 10);
    const menu2::CellRect rect = grid->GetCellRect({slot % 10 / 5, slot % 5});
    return {static_cast<LONG>((rect.left + rect.right) / 2),
            static_cast<LONG>((rect.top + rect.bottom) / 2)};
  }
  void Press(POINT at) {
    Move(at);
    Frames(1);
    Button(true);
    Frames(1);
  }
  // Presses the slot's cell and moves past the threshold: the save is dragged.
  void StartDrag(int32_t slot) {
    const POINT at = CellMiddle(slot);
    Frames(1);
    Press(at);
    Move({at.x + 20, at.y});
    Frames(1);
  }
  void Release() {
    Button(false);
    Frames(1);
  }
  void DropAt(POINT at) {
    Move(at);
    Frames(2);
    Release();
  }

  static inline int32_t lastShape = 0;

 private:
  void (*savedShape_)(int32_t) = nullptr;
};

TEST_F(SlotDrag, ADraggedSaveMovesWhereItIsDroppedEvenOnAnotherPage) {
  StartDrag(1);
  ASSERT_TRUE(menu->dragging());
  EXPECT_EQ(menu->mode, kModeMoveDestination);
  EXPECT_EQ(menu->source_slot, 1);
  EXPECT_EQ(menu->caption, SjisText("移動先を選んでください"));
  EXPECT_EQ(menu->command_bar->enabled, 0) << "no second operation while dragging";
  EXPECT_EQ(menu->mode_tabs->enabled, 0);

  const menu2::CellRect tab = menu->menu->GetCellRect({2, 0});
  for (const LONG step : {5, 10}) {  // the pointer passes over the frame's edge on its way
    Move({static_cast<LONG>(tab.left) + step, static_cast<LONG>(tab.top) + step});
    Frames(1);
  }
  EXPECT_EQ(menu->current_page, 2) << "the page under the pointer's tab shows";
  DropAt(CellMiddle(27));

  EXPECT_FALSE(menu->dragging());
  EXPECT_EQ(Label(1), "(empty)");
  EXPECT_EQ(Label(27), "alpha");
  EXPECT_EQ(menu->mode, kModeNormal) << "back to the step the drag began in";
  EXPECT_EQ(menu->command_bar->enabled, 1);
  EXPECT_EQ(menu->mode_tabs->enabled, 1);
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se001"}));
  EXPECT_TRUE(menu->chosen.empty()) << "the release is the drop, not a click";
}

TEST_F(SlotDrag, CtrlHeldAtTheDropCopiesAndShiftTurnsACopyBackIntoAMove) {
  StartDrag(1);
  Key(SDL_SCANCODE_LCTRL, true);
  Frames(1);
  EXPECT_EQ(menu->mode, kModeCopyDestination);
  EXPECT_EQ(menu->caption, SjisText("コピー先を選んでください"));
  DropAt(CellMiddle(7));
  Key(SDL_SCANCODE_LCTRL, false);
  EXPECT_EQ(Label(1), "alpha");
  EXPECT_EQ(Label(7), "alpha");
  EXPECT_EQ(menu->mode, kModeNormal);

  Command(*menu, kCommandCopy);
  StartDrag(2);
  EXPECT_EQ(menu->mode, kModeCopyDestination) << "a drag in a copy copies";
  Key(SDL_SCANCODE_RSHIFT, true);
  Frames(1);
  EXPECT_EQ(menu->mode, kModeMoveDestination);
  DropAt(CellMiddle(8));
  Key(SDL_SCANCODE_RSHIFT, false);
  EXPECT_EQ(Label(2), "(empty)");
  EXPECT_EQ(Label(8), "beta");
  EXPECT_EQ(menu->mode, kModeCopySource) << "back to the copy it began in";
}

TEST_F(SlotDrag, ADropOverEmptySpaceChangesNothing) {
  StartDrag(1);
  DropAt(kNowhere);
  EXPECT_EQ(Label(1), "alpha");
  EXPECT_EQ(menu->mode, kModeNormal);
  EXPECT_EQ(menu->source_slot, -1);
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se002"}));
}

// Each command answers a click of the pointer: its mode starts, and the same click again ends it.
TEST_F(SlotDrag, EachCommandAnswersAClick) {
  const auto click = [this](int32_t row) {
    const menu2::CellRect rect = menu->command_bar->GetCellRect({0, row});
    Press({static_cast<LONG>((rect.left + rect.right) / 2),
           static_cast<LONG>((rect.top + rect.bottom) / 2)});
    Release();
    Frames(1);
  };
  for (const int32_t row : {0, 1, 2}) {
    click(row);
    EXPECT_EQ(menu->mode, row + 1) << "row " << row;
    click(row);
    EXPECT_EQ(menu->mode, kModeNormal) << "row " << row;
  }
}

TEST_F(SlotDrag, APressThatMovesLessThanSixteenPixelsIsAClick) {
  const POINT at = CellMiddle(1);
  Press(at);
  Move({at.x + 10, at.y + 10});  // 14.1 pixels
  Frames(1);
  EXPECT_FALSE(menu->dragging());
  Release();
  EXPECT_EQ(menu->chosen, (std::vector<int32_t>{1}));
}

TEST_F(SlotDrag, ASaveDroppedOnTheBinIsDeletedAfterTheQuestion) {
  StartDrag(1);
  Move({kBin.left, kBin.top});
  Frames(1);
  EXPECT_EQ(lastShape, 2) << "the pointer shows the bin";
  EXPECT_TRUE(menu->pointer_over_bin);
  Move({kBin.right, kBin.top});  // the right edge lies outside
  Frames(1);
  EXPECT_EQ(lastShape, 1);
  EXPECT_FALSE(menu->pointer_over_bin);
  Move({kBin.left + 10, kBin.top + 10});
  Frames(1);
  Release();

  ASSERT_NE(TopBox(), nullptr);
  EXPECT_EQ(TopBox()->menu->RowAt(0).text, SjisText("002『alpha』を"));
  EXPECT_EQ(menu->target_slot, 1);
  TopBox()->finish(IDYES);
  EXPECT_EQ(Label(1), "(empty)");
  EXPECT_EQ(menu->mode, kModeNormal);
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se001", "se001"}));
}

// The cells that a deletion leaves as they were look as they did: the numbers of empty slots and
// the texts of the other saves, drawn after the question was shown and the page rebuilt (cells 0
// and 1 hold the cursor's highlight before and after).
TEST_F(SlotDrag, CellsOutsideADeletionLookTheSameAfterIt) {
  const auto cells_picture = [this] {
    const std::vector<D3DCOLOR> picture = headless_device::ReadBackBuffer(device_);
    std::vector<D3DCOLOR> pixels;
    for (int32_t slot = 2; slot < 10; ++slot) {
      const menu2::CellRect rect = menu->show_page(0)->GetCellRect({slot / 5, slot % 5});
      for (auto y = static_cast<size_t>(rect.top); y < static_cast<size_t>(rect.bottom); ++y)
        for (auto x = static_cast<size_t>(rect.left); x < static_cast<size_t>(rect.right); ++x)
          pixels.push_back(picture[y * kWidth + x] & 0xFFFFFF);
    }
    return pixels;
  };
  Frames(2);
  const std::vector<D3DCOLOR> before = cells_picture();
  StartDrag(1);
  DropAt({kBin.left + 10, kBin.top + 10});
  ASSERT_NE(TopBox(), nullptr);
  Frames(2);
  TopBox()->finish(IDYES);
  Move(kNowhere);
  Frames(2);
  ASSERT_EQ(Label(1), "(empty)");
  EXPECT_TRUE(cells_picture() == before);
}

TEST_F(SlotDrag, AnAutomaticSaveDroppedOnTheBinStays) {
  StartDrag(103);
  ASSERT_TRUE(menu->dragging());
  Move({kBin.left + 10, kBin.top + 10});
  Frames(1);
  EXPECT_FALSE(menu->pointer_over_bin) << "the bin takes no automatic save";
  Release();
  EXPECT_EQ(Label(103), "auto");
  EXPECT_EQ(open_menus().size(), 1u) << "nothing is asked";
  EXPECT_EQ(menu->mode, kModeNormal);
  EXPECT_EQ(TakeSounds(sounds), (Sounds{"se003"}));
}

TEST_F(SlotDrag, NoDragStartsUnderAQuestion) {
  menu->apply_mode_to_slot(2, -1);  // normal mode: refused
  Command(*menu, kCommandDelete);
  menu->apply_mode_to_slot(1, -1);
  ASSERT_EQ(open_menus().size(), 2u);
  const POINT at = CellMiddle(2);
  Press({at.x - 150, at.y});
  Move({at.x - 120, at.y});
  Frames(2);
  EXPECT_FALSE(menu->dragging());
  EXPECT_EQ(menu->mode, kModeDelete);
  EXPECT_EQ(menu->target_slot, 1) << "the question still names what it deletes";
  Release();
}

TEST_F(SlotDrag, ATitleLabelTakenOutOfPlayByADragComesBack) {
  menu->close(false);
  Open(kSlotMenuExportSource);  // no mode tabs, and no title picture here: a title label
  Frames(2);
  ASSERT_FALSE(menu->has_mode_tabs);
  ASSERT_NE(menu->mode_tabs, nullptr);
  StartDrag(1);
  ASSERT_TRUE(menu->dragging());
  EXPECT_EQ(menu->mode_tabs->enabled, 0);
  DropAt(kNowhere);
  EXPECT_EQ(menu->mode_tabs->enabled, 1) << "not drawn inactive from now on";
}

TEST_F(SlotDrag, TheGhostFollowsThePointerAtHalfAlpha) {
  StartDrag(1);
  const POINT first{60, 200};
  Move(first);
  Frames(1);
  media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, "slot_drag_ghost.png");
  // The cell's thumbnail in the ghost: the cell's corner is the pointer plus the drag offset.
  const auto thumbnail_middle = [this](POINT pointer) {
    const auto& g = menu->geometry;
    return POINT{
        static_cast<LONG>(pointer.x + menu->drag_offset_x + g.thumbnail_x + g.thumbnail_width / 2),
        static_cast<LONG>(pointer.y + menu->drag_offset_y + g.thumbnail_y +
                          g.thumbnail_height / 2)};
  };
  const auto red = [](D3DCOLOR c) { return static_cast<int>((c >> 16) & 0xFF); };
  const POINT at = thumbnail_middle(first);
  EXPECT_NEAR(red(PixelAt(at.x, at.y)), 128, 6) << "red at half alpha over black";
  const POINT cell = CellMiddle(1);
  const auto& g = menu->geometry;
  EXPECT_GT(red(PixelAt(static_cast<LONG>(cell.x - g.cell_width / 2 + g.thumbnail_x + 10),
                        static_cast<LONG>(cell.y))),
            240)
      << "the cell itself stays in its grid";

  const POINT second{first.x + 40, first.y - 60};
  Move(second);
  Frames(1);
  const POINT moved = thumbnail_middle(second);
  EXPECT_NEAR(red(PixelAt(moved.x, moved.y)), 128, 6);
  EXPECT_EQ(red(PixelAt(at.x, at.y + 30)), 0) << "nothing is left where it was";
  Release();
}

}  // namespace
