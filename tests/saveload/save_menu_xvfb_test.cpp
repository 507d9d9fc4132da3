// The save and load menus in the whole program on a virtual display, driven by xdotool as a player
// would: in the sample's scene, past its save point, F6 opens the system menu, Return its "セーブ"
// row and a click on slot 3 saves there (the notice closed with Return); then F6, Down and Return
// open the load menu, whose cell of slot 3 shows its thumbnail, a click on it asks and "Y" loads
// it: the scene resumes at the page it was saved on. Then the save menu once more: a click on "移動",
// on slot 3 and on slot 4 moves the save, a click on "削除", on slot 4 and "Y" deletes it, and the
// empty cells look as they did before. The menus are kept in artefacts/ as save_menu.png,
// load_menu.png and save_menu_after_delete.png. A save left in slot 3 by an earlier run is
// overwritten after its question.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "core/process.h"
#include "media/device/d3d_application.h"
#include "platform/win32/messages.h"
#include "saveload/load_menu.h"
#include "saveload/menu_layer.h"
#include "saveload/message_box.h"
#include "saveload/save_menu.h"
#include "saveload/slot_screen_modes.h"
#include "saveload/slot_table.h"
#include "saveload/system_menu.h"
#include "scenario/message_page_reveal.h"
#include "scenario/replay.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/saveload/save_menu_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

constexpr int32_t kSlot = 3;
constexpr int32_t kMovedTo = 4;
// The right column of the first page is left empty by the run: the numbers and labels of its
// cells are compared before and after the deletion, but for the cell under the grid's cursor.
constexpr int32_t kFirstEmptySlot = 5, kLastEmptySlot = 9;

enum StepId {
  kFindWindow,
  kOpenForSave,
  kSaveRow,
  kReleaseSaveKey,
  kSaveMenuShown,
  kPressSaveCell,
  kReleaseSaveCell,
  kSaved,
  kReleaseYOnSave,
  kLoadRow,
  kReleaseLoadKey,
  kLoadMenuShown,
  kPressLoadCell,
  kReleaseLoadCell,
  kQuestion,
  kReleaseY,
  kResumed,
  kSaveRowAgain,
  kReleaseSaveKeyAgain,
  kSaveMenuAgain,
  kPictureBefore,
  kPressCommand,
  kReleaseCommand,
  kCommandStep,
  kPressCell,
  kReleaseCell,
  kDeleteQuestion,
  kReleaseYOnDelete,
  kDeleted,
  kPictureAfter,
  kDone
};

using display_test::TopMenu;

// The scene past its save point, its page shown whole and no menu over it.
bool SceneWaitsPastItsSavePoint() {
  const char* label = GetCurrentScriptLabel();
  return IsTopProcess("Script") && open_menus().empty() && !IsReplaying() && label != nullptr &&
         std::string(label) == "later" && GetScriptVar("ScenePage") >= 3 && IsRevealDone();
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(240)) {}

  int32_t savedPage = -1;
  bool saveMenuShown = false;
  bool saved = false;
  bool thumbnailShown = false;
  bool asked = false;
  int32_t resumedPage = -1;
  bool moveAnswered = false;
  bool moved = false;
  bool deleteAnswered = false;
  bool deleted = false;
  bool emptyCellsUnchanged = false;

 private:
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kOpenForSave;
        return;
      case kOpenForSave:
        if (IsTopProcess("Title")) {
          PassTitle();
          return;
        }
        if (!SceneWaitsPastItsSavePoint()) return;
        savedPage = GetScriptVar("ScenePage");  // the scene waits while the menus are open
        LoadSlotHeaders();
        timeBefore_ = SlotTable()[kSlot].time;  // an earlier run's save asks to be overwritten
        Act(display_test::MoveToClient(window_, 5, 5) + " key F6", kSaveRow);
        return;
      // "セーブ" is the system menu's first row. The pointer stays away, so that only the keys move
      // the cursor: Up or Down until it stands on the row, then Return.
      case kSaveRow: ToRow(0, kReleaseSaveKey); return;
      case kReleaseSaveKey:
        Act("keyup " + heldKey_, heldKey_ == "Return" ? kSaveMenuShown : kSaveRow);
        return;
      case kSaveMenuShown: {
        const save_menu_t* menu = TopMenu<save_menu_t>();
        if (menu == nullptr) return;
        saveMenuShown = true;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "save_menu");
        Act(MoveToCell(*menu), kPressSaveCell);
        return;
      }
      case kPressSaveCell: Act("mousedown 1", kReleaseSaveCell); return;
      case kReleaseSaveCell: Act("mouseup 1", kSaved); return;
      case kSaved: {  // its notice is closed on the way
        const messagebox_t* box = TopMenu<messagebox_t>();
        if (box != nullptr && !box->ok_only) {
          Act("keydown y", kReleaseYOnSave);
          return;
        }
        if (!open_menus().empty() || SlotTable()[kSlot].time == timeBefore_) return;
        saved = true;
        Act(display_test::MoveToClient(window_, 5, 5) + " key F6", kLoadRow);
        return;
      }
      case kReleaseYOnSave: Act("keyup y", kSaved); return;
      // "ロード" is the second row.
      case kLoadRow: ToRow(1, kReleaseLoadKey); return;
      case kReleaseLoadKey:
        Act("keyup " + heldKey_, heldKey_ == "Return" ? kLoadMenuShown : kLoadRow);
        return;
      case kLoadMenuShown: {  // on the page of the newest save, slot 3's
        const load_menu_t* menu = TopMenu<load_menu_t>();
        if (menu == nullptr) return;
        for (const auto& cell : menu->cells)
          if (cell.slot == kSlot && cell.has_data && cell.thumbnail) thumbnailShown = true;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "load_menu");
        Act(MoveToCell(*menu), kPressLoadCell);
        return;
      }
      case kPressLoadCell: Act("mousedown 1", kReleaseLoadCell); return;
      case kReleaseLoadCell: Act("mouseup 1", kQuestion); return;
      case kQuestion: {
        const messagebox_t* box = TopMenu<messagebox_t>();
        if (box == nullptr || box->ok_only) return;
        asked = true;
        Act("keydown y", kReleaseY);
        return;
      }
      case kReleaseY: Act("keyup y", kResumed); return;
      case kResumed:
        if (!SceneWaitsPastItsSavePoint()) return;
        resumedPage = GetScriptVar("ScenePage");
        Act(display_test::MoveToClient(window_, 5, 5) + " key F6", kSaveRowAgain);
        return;
      case kSaveRowAgain: ToRow(0, kReleaseSaveKeyAgain); return;
      case kReleaseSaveKeyAgain:
        Act("keyup " + heldKey_, heldKey_ == "Return" ? kSaveMenuAgain : kSaveRowAgain);
        return;
      case kSaveMenuAgain:
        if (TopMenu<save_menu_t>() == nullptr) return;
        WaitFrames(10);  // the page drawn whole
        step_ = kPictureBefore;
        return;
      case kPictureBefore: {
        save_menu_t* menu = TopMenu<save_menu_t>();
        if (menu == nullptr || !Settled(*menu)) return;
        emptyCells_ = settling_;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "save_menu_before_move");
        PlayCommand(*menu, kModeMoveSource);
        return;
      }
      case kPressCommand: Act("mousedown 1", kReleaseCommand); return;
      case kReleaseCommand: Act("mouseup 1", kCommandStep); return;
      case kCommandStep: TakeCommandsStep(); return;
      case kPressCell: Act("mousedown 1", kReleaseCell); return;
      case kReleaseCell: Act("mouseup 1", afterCell_); return;
      case kDeleteQuestion: {
        const messagebox_t* box = TopMenu<messagebox_t>();
        if (box == nullptr || box->ok_only) return;
        Act("keydown y", kReleaseYOnDelete);
        return;
      }
      case kReleaseYOnDelete: Act("keyup y", kDeleted); return;
      case kDeleted: {
        save_menu_t* menu = TopMenu<save_menu_t>();
        LoadSlotHeaders();
        if (menu == nullptr || SlotTable()[kMovedTo].exists) return;
        deleted = true;
        PlayCommand(*menu, kModeDelete);  // "削除" again ends the deletions
        return;
      }
      case kPictureAfter: {
        save_menu_t* menu = TopMenu<save_menu_t>();
        if (menu == nullptr || !Settled(*menu)) return;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "save_menu_after_delete");
        emptyCellsUnchanged = SameCells(emptyCells_, settling_);
        step_ = kDone;
        return;
      }
      case kDone: return;
    }
  }

  // Once the system menu shows: the key that brings its cursor nearer the row goes down (held over a
  // few frames, as the menus read the keyboard's state once a frame), or Return on the row.
  void ToRow(int32_t row, StepId release) {
    system_menu_t* menu = TopMenu<system_menu_t>();
    if (menu == nullptr) return;
    const int32_t at = menu->menu->GetCursor().row;
    heldKey_ = at < row ? "Down" : at > row ? "Up" : "Return";
    Act("keydown " + heldKey_, release);
  }

  // The slot screen's commands, each step once the mode it leads to shows: "移動", slot 3, slot 4;
  // then "削除" and slot 4, whose question comes next; once it is deleted, "削除" again.
  void TakeCommandsStep() {
    save_menu_t* menu = TopMenu<save_menu_t>();
    if (menu == nullptr) return;
    LoadSlotHeaders();
    const auto& slots = SlotTable();
    if (menu->mode == kModeMoveSource && !moveAnswered) {
      moveAnswered = true;
      ClickCell(*menu, kSlot, kCommandStep);
    } else if (menu->mode == kModeMoveDestination && menu->source_slot == kSlot) {
      ClickCell(*menu, kMovedTo, kCommandStep);
    } else if (menu->mode == kModeMoveSource && slots[kMovedTo].exists && !slots[kSlot].exists) {
      moved = true;
      PlayCommand(*menu, kModeDelete);
    } else if (menu->mode == kModeDelete && !deleted) {
      deleteAnswered = true;
      ClickCell(*menu, kMovedTo, kDeleteQuestion);
    } else if (menu->mode == kModeDelete && deleted) {
      // The click that ends the deletions may come in the frame after the question closed, whose
      // input the question took: once more each second.
      if (++idleFrames_ % kFramesPerSecond == 0) PlayCommand(*menu, kModeDelete);
      if (idleFrames_ > 600) GiveUp();
    } else if (menu->mode == kModeNormal && deleted) {
      WaitFrames(10);  // the page drawn whole
      step_ = kPictureAfter;
    } else if (++idleFrames_ > 600) {
      GiveUp();
    }
  }

  void ClickCell(const save_load_menu_t& menu, int32_t slot, StepId after) {
    afterCell_ = after;
    Act(MoveToCell(menu, slot), kPressCell);
  }

  // The pointer onto the command's row of the command bar, then a click.
  void PlayCommand(const save_load_menu_t& menu, int32_t command) {
    const menu2::CellRect rect = menu.command_bar->GetCellRect({0, command - 1});
    Act(display_test::MoveToClient(window_, static_cast<int>((rect.left + rect.right) / 2),
                                   static_cast<int>((rect.top + rect.bottom) / 2)),
        kPressCommand);
  }

  // Whether the empty cells' picture (kept in settling_) is the same in two frames in a row: a page
  // still coming in, or a frame drawn while the menus change, is not judged. After two seconds the
  // last picture is taken as it is.
  bool Settled(save_load_menu_t& menu) {
    std::map<int32_t, std::vector<D3DCOLOR>> now = EmptyCellsPicture(menu);
    const bool settled = !now.empty() && now == settling_;
    settling_ = std::move(now);
    if (settled || ++settlingFrames_ > 2 * kFramesPerSecond) {
      settlingFrames_ = 0;
      return true;
    }
    return false;
  }

  // The number and label band of each empty cell of the first page's right column but the one
  // under the grid's cursor, read from the back buffer, by slot.
  static std::map<int32_t, std::vector<D3DCOLOR>> EmptyCellsPicture(save_load_menu_t& menu) {
    IDirect3DDevice9* device = TheD3DApplication != nullptr ? TheD3DApplication->device : nullptr;
    menu2::CMenu2* grid = menu.current_grid();
    IDirect3DSurface9* back = nullptr;
    if (device == nullptr || grid == nullptr ||
        FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) || back == nullptr)
      return {};
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    const std::vector<D3DCOLOR> picture = headless_device::ReadPixels(device, back);
    back->Release();
    const auto band = static_cast<size_t>(menu.geometry.cell_height / 3);
    std::map<int32_t, std::vector<D3DCOLOR>> cells;
    for (int32_t slot = kFirstEmptySlot; slot <= kLastEmptySlot; ++slot) {
      const menu2::GridT cell{slot / menu.rows_per_page, slot % menu.rows_per_page};
      if (cell == grid->GetCursor()) continue;
      const menu2::CellRect rect = grid->GetCellRect(cell);
      std::vector<D3DCOLOR>& pixels = cells[slot];
      for (auto y = static_cast<size_t>(rect.top); y < static_cast<size_t>(rect.top) + band; ++y)
        for (auto x = static_cast<size_t>(rect.left); x < static_cast<size_t>(rect.right); ++x)
          pixels.push_back(picture[y * desc.Width + x] & 0xFFFFFF);
    }
    return cells;
  }

  // Whether the cells seen both times look the same, and at least three were.
  static bool SameCells(const std::map<int32_t, std::vector<D3DCOLOR>>& before,
                        const std::map<int32_t, std::vector<D3DCOLOR>>& after) {
    int compared = 0;
    for (const auto& [slot, pixels] : before) {
      const auto seen = after.find(slot);
      if (seen == after.end()) continue;
      if (seen->second != pixels) return false;
      ++compared;
    }
    return compared >= 3;
  }

  uint64_t timeBefore_ = 0;
  std::string heldKey_;
  std::map<int32_t, std::vector<D3DCOLOR>> emptyCells_;
  std::map<int32_t, std::vector<D3DCOLOR>> settling_;
  int settlingFrames_ = 0;
  StepId afterCell_ = kCommandStep;
  int idleFrames_ = 0;

  std::string MoveToCell(const save_load_menu_t& menu, int32_t slot = kSlot) const {
    return display_test::MoveToCell(window_, menu, slot);
  }
};

TEST(SaveMenuOnDisplayTest, SaveIntoSlotThreeThenLoadItBack) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  EXPECT_TRUE(player.saveMenuShown);
  EXPECT_TRUE(player.saved);
  EXPECT_TRUE(player.thumbnailShown);
  EXPECT_TRUE(player.asked);
  EXPECT_GE(player.savedPage, 3);
  EXPECT_EQ(player.resumedPage, player.savedPage) << "the scene resumes at the saved page";
  EXPECT_TRUE(player.moveAnswered) << "a click on 移動 starts a move";
  EXPECT_TRUE(player.moved) << "the save moved from slot 3 to slot 4";
  EXPECT_TRUE(player.deleteAnswered) << "a click on 削除 starts a deletion";
  EXPECT_TRUE(player.deleted);
  EXPECT_TRUE(player.emptyCellsUnchanged)
      << "the empty cells look as before the move and the deletion (save_menu_before_move.png, "
         "save_menu_after_delete.png)";
}

}  // namespace
