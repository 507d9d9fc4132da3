// The status page's item moves and equipment list in the whole program on a virtual display, opened
// as the sample's "status" module opens the menu and driven by xdotool as a player would: a press
// on the remedy in the owned grid, a move beyond the drag distance and a release over battle slot 1
// put it there; the weapon row opens the equipment list, where a click on the second row equips the
// dagger; Escape closes the list, a second Escape the menu, and the module logs slot 1 and the
// weapon. Pictures in artefacts/: status_equip_on_display_dropped.png and _list.png. Buttons are
// held for a few frames: the game reads their state once a frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "core/process.h"
#include "gamedata/item_display_name.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "platform/text/cp932.h"
#include "platform/win32/debug_output.h"
#include "screens/equip_phase.h"
#include "screens/status_menu.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"

namespace {

using namespace orvane::usual;

constexpr orvane::item_id kRemedy{42, 0, 0}, kDagger{2, 0, 0};

// The steps run from top to bottom. Most name the step to go on with when they act, so a new step
// must be linked in by its predecessor as well as listed here.
enum StepId {
  kLeaveTitle,
  kWaitMenu,
  kPointRemedy,
  kPress,
  kNudge,
  kOverSlot,
  kRelease,
  kDropped,
  kPointWeapon,
  kPressWeapon,
  kReleaseWeapon,
  kList,
  kPressRow,
  kReleaseRow,
  kEquipped,
  kReleaseEscape,
  kSecondEscape,
  kReleaseSecond,
  kClosed,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) {
    // The sink captures this, so the destructor has to remove it before the log string is gone.
    SetDebugOutputSink([this](std::string_view text) { log += text; });
  }
  ~Player() override { SetDebugOutputSink({}); }

  // These results are read after the program has ended. Their defaults all fail the expectations,
  // so a run that stops early cannot pass.
  bool slot_shows_remedy = false, list_opened = false, list_closed = false;
  orvane::item_id slot_after_drop{}, weapon_after_click{};
  size_t list_rows = 0;
  int pictures = 0;
  std::string log;

 private:
  // Does at most one step per call. Returning without changing step_ tries the same step again
  // later, which is how the waiting steps work; input is sent in one step and its effect read in a
  // later one.
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("status", "top");
        step_ = kWaitMenu;
        return;
      case kWaitMenu:
        if (CloseScriptNotice()) return;
        menu_ = dynamic_cast<status_menu_t*>(FindProcess("status_menu"));
        // StatusPage reads menu_ and stores its find in status_, so the null check must come
        // first. Later steps use both pointers unchecked.
        if (menu_ == nullptr || StatusPage() == nullptr) return;
        step_ = kPointRemedy;
        WaitFrames(20);
        return;
      case kPointRemedy: {
        const status_show_t::food_t* remedy = Grid(kRemedy);
        // Without the remedy there is nothing to drag; the run ends here and the default results
        // make the test fail.
        if (remedy == nullptr) {
          step_ = kDone;
          return;
        }
        // Keeps a copy of the position, because the nudge after the press starts from the same
        // point.
        from_ = remedy->centre;
        MoveTo(from_.x, from_.y, kPress);
        return;
      }
      case kPress:
        Act("mousedown 1", kNudge);
        WaitFrames(3);
        return;
      case kNudge:
        // Beyond the system drag distance of 4 pixels.
        MoveTo(from_.x + 10, from_.y, kOverSlot);
        WaitFrames(3);
        return;
      case kOverSlot: {
        // Slots are counted from 0, so this is the second one.
        const auto slot = status_->panel.slots[1]->centre;
        MoveTo(slot.x, slot.y, kRelease);
        WaitFrames(3);
        return;
      }
      case kRelease:
        Act("mouseup 1", kDropped);
        WaitFrames(10);
        return;
      case kDropped:
        // Checks the drop in two places: the player's own data, and the panel's slot with its item
        // and icon.
        slot_after_drop = current_user()->itemslots[1];
        slot_shows_remedy = orvane::id_of(status_->panel.slots[1]->item) == kRemedy &&
                            status_->panel.slots[1]->icon != nullptr;
        Picture("status_equip_on_display_dropped.png");
        step_ = kPointWeapon;
        return;
      case kPointWeapon: {
        const auto [left, top, right, bottom] = status_->weapon_button->bounds();
        MoveTo((left + right) / 2, (top + bottom) / 2, kPressWeapon);
        return;
      }
      case kPressWeapon:
        Act("mousedown 1", kReleaseWeapon);
        WaitFrames(3);
        return;
      case kReleaseWeapon:
        Act("mouseup 1", kList);
        WaitFrames(20);
        return;
      case kList: {
        // The cast gives null both when no sub phase is open and when it is of another type, and
        // either ends the run.
        auto* equip = dynamic_cast<equip_phase_t*>(status_->sub_phase.get());
        list_opened = equip != nullptr;
        if (equip == nullptr) {
          step_ = kDone;
          return;
        }
        list_rows = equip->list.list->GetRowCount();
        Picture("status_equip_on_display_list.png");
        // The cell is column 0, row 1, the second row, where the dagger is expected.
        const menu2::CellRect cell = equip->list.list->GetCellRect({0, 1});
        MoveTo((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2, kPressRow);
        return;
      }
      case kPressRow:
        Act("mousedown 1", kReleaseRow);
        WaitFrames(3);
        return;
      case kReleaseRow:
        Act("mouseup 1", kEquipped);
        WaitFrames(10);
        return;
      case kEquipped:
        // Read before any Escape is sent, so the weapon is known to come from the click and not
        // from closing the list.
        weapon_after_click = orvane::id_of(current_user()->units.at(RACE_Player1)->equips[0]);
        Act("keydown Escape", kReleaseEscape);
        WaitFrames(3);
        return;
      case kReleaseEscape:
        Act("keyup Escape", kSecondEscape);
        WaitFrames(5);
        return;
      case kSecondEscape:
        // Looks between the two Escapes: the list must be gone while the menu is still there.
        list_closed = status_->sub_phase == nullptr && FindProcess("status_menu") != nullptr;
        Act("keydown Escape", kReleaseSecond);
        WaitFrames(3);
        return;
      case kReleaseSecond: Act("keyup Escape", kClosed); return;
      case kClosed:
        // The pointers are dropped once the menu process is gone, since they would dangle. The
        // step then repeats until the module has logged the weapon, so that the log is complete
        // before the run ends.
        if (FindProcess("status_menu") != nullptr) return;
        menu_ = nullptr;
        status_ = nullptr;
        if (log.find("status: weapon: ") == std::string::npos) return;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  // Counts only pictures that were really saved, so a failed screenshot shows up in the final
  // count.
  void Picture(const char* name) {
    if (display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name)) ++pictures;
  }
  // Fractions are cut off for the pointer, so a centre at 412.5 becomes 412.
  void MoveTo(float x, float y, StepId next) {
    Act(display_test::MoveToClient(window_, static_cast<int>(x), static_cast<int>(y)), next);
  }
  // Stores the page in status_ as well as returning it. menu_ must not be null.
  status_menu_phase_t* StatusPage() {
    for (const auto& page : menu_->all_pages())
      if (auto* status = dynamic_cast<status_menu_phase_t*>(page.get())) return status_ = status;
    return nullptr;
  }
  // The entry still belongs to the panel, so the pointer is for use within the current step only.
  const status_show_t::food_t* Grid(orvane::item_id id) const {
    for (const auto& entry : status_->panel.list)
      if (orvane::id_of(entry->item) == id) return entry.get();
    return nullptr;
  }

  void Finish() override {
    menu_ = nullptr;
    status_ = nullptr;
  }

  status_menu_t* menu_ = nullptr;
  status_menu_phase_t* status_ = nullptr;
  orvane::screen_point_t from_{};
};

TEST(StatusEquipOnDisplayTest, ADragFillsSlotOneAndTheWeaponListEquipsTheDagger) {
  SKIP_WITHOUT_DISPLAY();
  // The final 0 keeps a driver already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  // Steps that give up also go to kDone, so this alone does not prove success; the checks below
  // do.
  EXPECT_EQ(player.step_, kDone);
  EXPECT_EQ(player.slot_after_drop, kRemedy);
  EXPECT_TRUE(player.slot_shows_remedy);
  EXPECT_TRUE(player.list_opened);
  EXPECT_EQ(player.list_rows, 2u) << "the sword and the dagger";
  EXPECT_EQ(player.weapon_after_click, kDagger);
  EXPECT_TRUE(player.list_closed) << "the first Escape only closes the list";
  EXPECT_EQ(player.pictures, 2);
  EXPECT_NE(player.log.find("status: slot 1: " + std::to_string(kRemedy.bits())),
            std::string::npos);
  // As the log has it: converted from the game's text.
  const std::string dagger = Cp932ToUtf8(orvane::item_name(orvane::resolve_item(kDagger)));
  // With an empty name the search below would match any logged weapon, so the name is checked
  // first.
  ASSERT_FALSE(dagger.empty());
  EXPECT_NE(player.log.find("status: weapon: " + dagger), std::string::npos);
}

}  // namespace
