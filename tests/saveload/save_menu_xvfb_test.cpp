// The save and load menus in the whole program on a virtual display, driven by xdotool as a player
// would: in the sample's scene, past its save point, F6 opens the system menu, Return its "セーブ"
// row and a click on slot 3 saves there (the notice closed with Return); then F6, Down and Return
// open the load menu, whose cell of slot 3 shows its thumbnail, a click on it asks and "Y" loads
// it: the scene resumes at the page it was saved on. The menus are kept in artefacts/ as
// save_menu.png and load_menu.png. A save left in slot 3 by an earlier run is overwritten after
// its question.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "core/process.h"
#include "platform/win32/messages.h"
#include "saveload/load_menu.h"
#include "saveload/menu_layer.h"
#include "saveload/message_box.h"
#include "saveload/save_menu.h"
#include "saveload/slot_table.h"
#include "saveload/system_menu.h"
#include "scenario/message_page_reveal.h"
#include "scenario/replay.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "tests/scenario/program_on_display.h"

namespace {

constexpr int32_t kSlot = 3;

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
  kDone
};

// The newest menu of the layer as a `Menu`, or null.
template <typename Menu>
Menu* TopMenu() {
  return open_menus().empty() ? nullptr : dynamic_cast<Menu*>(open_menus().back().get());
}

// The scene past its save point, its page shown whole and no menu over it.
bool SceneWaitsPastItsSavePoint() {
  const char* label = GetCurrentScriptLabel();
  return IsTopProcess("Script") && open_menus().empty() && !IsReplaying() && label != nullptr &&
         std::string(label) == "later" && GetScriptVar("ScenePage") >= 3 && IsRevealDone();
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(150)) {}

  int32_t savedPage = -1;
  bool saveMenuShown = false;
  bool saved = false;
  bool thumbnailShown = false;
  bool asked = false;
  int32_t resumedPage = -1;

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
        step_ = kDone;
        return;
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

  uint64_t timeBefore_ = 0;
  std::string heldKey_;

  // The pointer onto the middle of the slot's cell (pages fill their left column first).
  std::string MoveToCell(const save_load_menu_t& menu) const {
    const slot_screen_geometry_t& g = menu.geometry;
    const int32_t column = kSlot % kSlotsPerPage / menu.rows_per_page;
    const int32_t row = kSlot % menu.rows_per_page;
    return display_test::MoveToClient(
        window_, static_cast<int>(g.grid_x + g.cell_width * (static_cast<float>(column) + 0.5f)),
        static_cast<int>(g.grid_y + g.cell_height * (static_cast<float>(row) + 0.5f)));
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
}

}  // namespace
