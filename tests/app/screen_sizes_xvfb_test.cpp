// The sample's screens at the window sizes the launcher offers beside the default and in full
// screen, each held against the same screen at the default 1024 x 576: the battle's pause, the
// status menu's ITEMS list and the shop's SELL page each scrolled to their last row, the slot
// screen, the staff roll at a fixed time and the pot's count window. A screen is compared as a grid
// of blocks of the canvas (the back buffer's letterboxed 1024 x 576 area, whatever its scale), the
// slot screen by its cells and plate: at any size they show what they show at the default size.
// Pictures in artefacts/:
// screen_sizes_<screen>_<width>x<height>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/process.h"
#include "gamedata/resolved_item.h"
#include "media/sound/music.h"
#include "menu2/ui_window_list.h"
#include "modes/menu_selector_phase.h"
#include "platform/registry/registry.h"
#include "saveload/menu_operations.h"
#include "scenario/staff_roll_process.h"
#include "screens/item_selector_phase_l2.h"
#include "screens/shop_menu.h"
#include "screens/status_menu.h"
#include "screens/synthetic_selector.h"
#include "tests/battle/battle_on_display.h"
#include "tests/saveload/save_menu_on_display.h"

namespace {

using namespace orvane::usual;

constexpr int kSecond = display_test::StepPlayer<int>::kFramesPerSecond;

// The canvas as a grid of blocks of 16 x 16 canvas units, each the mean of its pixels' summed
// channels (0 to 765).
constexpr int kBlock = 16, kColumns = 1024 / kBlock, kRows = 576 / kBlock;
using Blocks = std::vector<double>;

// The mean of a rectangle of the back buffer's pixels (x0, y0 inside, x1, y1 outside).
double Mean(const std::vector<D3DCOLOR>& pixels, int x0, int y0, int x1, int y1) {
  const auto width = static_cast<int>(TheD3DApplication->presentParameters.BackBufferWidth);
  double sum = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const D3DCOLOR c = pixels[static_cast<size_t>(y) * width + x];
      sum += (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF);
    }
  }
  return sum / std::max(1, (x1 - x0) * (y1 - y0));
}

Blocks CanvasBlocks() {
  const std::vector<D3DCOLOR> pixels = display_test::BackBufferPixels();
  const RECT canvas = LetterboxRect;
  const double scale = (canvas.right - canvas.left) / 1024.0;
  const auto at = [scale](LONG origin, int block) {
    return origin + static_cast<int>(block * kBlock * scale);
  };
  Blocks blocks;
  for (int by = 0; by < kRows; ++by)
    for (int bx = 0; bx < kColumns; ++bx)
      blocks.push_back(Mean(pixels, at(canvas.left, bx), at(canvas.top, by),
                            at(canvas.left, bx + 1), at(canvas.top, by + 1)));
  return blocks;
}

// The slot screen lays its frame out by rules of its own at each scale: its picture is the mean of
// each cell of the page and of the command plate, wherever the screen put them.
Blocks SlotScreenBlocks(const save_load_menu_t& menu) {
  const std::vector<D3DCOLOR> pixels = display_test::BackBufferPixels();
  const auto inside = [&pixels](float x, float y, float width, float height) {
    return Mean(pixels, static_cast<int>(x) + 2, static_cast<int>(y) + 2,
                static_cast<int>(x + width) - 2, static_cast<int>(y + height) - 2);
  };
  const slot_screen_geometry_t& g = menu.geometry;
  Blocks blocks;
  for (int32_t slot = 0; slot < kSlotsPerPage; ++slot)
    blocks.push_back(
        inside(g.grid_x + g.cell_width * static_cast<float>(slot / menu.rows_per_page),
               g.grid_y + g.cell_height * static_cast<float>(slot % menu.rows_per_page),
               g.cell_width, g.cell_height));
  const menu2::CMenu2& plate = *menu.command_bar;
  blocks.push_back(inside(plate.x, plate.y, plate.size.x, plate.size.y));
  return blocks;
}

// Whether a block of one picture is like none of the blocks at and around its place in the other:
// letters and frames drawn at another scale land a few units away, never elsewhere or not at all.
bool UnlikeAround(const Blocks& one, const Blocks& other, int at, int columns) {
  const int rows = static_cast<int>(one.size()) / columns;
  const int bx = at % columns, by = at / columns;
  for (int y = std::max(by - 1, 0); y <= std::min(by + 1, rows - 1); ++y)
    for (int x = std::max(bx - 1, 0); x <= std::min(bx + 1, columns - 1); ++x)
      if (std::abs(one[static_cast<size_t>(at)] - other[static_cast<size_t>(y * columns + x)]) <=
          60)
        return false;
  return true;
}

// The blocks of either of two pictures (grids of `columns` blocks a row) unlike the other's.
int UnlikeBlocks(const Blocks& one, const Blocks& other, int columns) {
  if (one.size() != other.size()) return static_cast<int>(std::max(one.size(), other.size()));
  int unlike = 0;
  for (int at = 0; at < static_cast<int>(one.size()); ++at)
    unlike +=
        UnlikeAround(one, other, at, columns) || UnlikeAround(other, one, at, columns) ? 1 : 0;
  return unlike;
}

// The mean of the blocks of the canvas's right and bottom edges, a tenth of its width and height.
double EdgeMean(const Blocks& blocks) {
  double sum = 0;
  int count = 0;
  for (int by = 0; by < kRows; ++by) {
    for (int bx = 0; bx < kColumns; ++bx) {
      if (bx < kColumns * 9 / 10 && by < kRows * 9 / 10) continue;
      sum += blocks[static_cast<size_t>(by * kColumns + bx)];
      ++count;
    }
  }
  return sum / count;
}

// The copper ingot, which the pot's first opening gives the materials of.
constexpr orvane::item_id kIngot{11, 0, 0};

struct Size {
  int width, height;
  bool fullScreen;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// The staff roll's time, in milliseconds of its music, at which it is pictured: its top line,
// the largest letters, in the middle of the screen.
constexpr double kRollShownAt = 7000;

enum StepId {
  kLeaveTitle,
  kStatus,
  kItems,
  kShop,
  kShopNotice,
  kSell,
  kSynth,
  kSynthNotice,
  kRecipes,
  kCountWindow,
  kSynthClosed,
  kSlots,
  kSlotsShown,
  kSlotsClosed,
  kRoll,
  kRollShown,
  kFight,
  kUnpaused,
  kPause,
  kPauseUp,
  kPaused,
  kDone
};

// What a run at one size saw: each screen's blocks, and the canvas's edges before and during the
// pause.
struct Seen {
  std::map<std::string, Blocks> pictures;
  double unpausedEdge = -1, pausedEdge = -1;
};

class Player : public display_test::FightPlayer<StepId> {
 public:
  explicit Player(const Size& size)
      : FightPlayer(kLeaveTitle, kDone, std::chrono::seconds(240)), size_(size) {}

  Seen seen;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("status", "top");
        step_ = kStatus;
        return;
      case kStatus: {
        auto* menu = dynamic_cast<status_menu_t*>(FindProcess("status_menu"));
        if (menu == nullptr) return;
        if (menu->current_page() == nullptr || menu->current_page()->group != 1)
          menu->select_group(1);
        if (!ToLastRow(menu->current_page())) return;
        menu_ = menu;
        step_ = kItems;
        return;
      }
      case kItems:
        if (!Settled("items")) return;
        CloseMenu(kShop);
        return;
      case kShop:
        if (!IsTopProcess("Script")) return;
        ScenarioServices().ExecScript("shop", "top");
        step_ = kShopNotice;
        return;
      case kShopNotice: ClickNotice(kSell); return;
      case kSell: {
        auto* shop = dynamic_cast<shop_menu_t*>(FindProcess("shop_menu"));
        if (shop == nullptr) return;
        if (menu_ == nullptr) {
          shop->select_group(1);
          if (!ToLastRow(shop->current_page())) return;
          menu_ = shop;
        }
        if (!Settled("sell")) return;
        CloseMenu(kSynth);
        return;
      }
      case kSynth:
        if (!IsTopProcess("Script")) return;
        ScenarioServices().ExecScript("synth", "top");
        step_ = kSynthNotice;
        return;
      case kSynthNotice: ClickNotice(kRecipes); return;
      case kRecipes: {
        auto* selector = dynamic_cast<synthetic_selector_t*>(FindProcess("synthetic_selector"));
        if (selector == nullptr || ++waitFrames_ < kSecond) return;
        waitFrames_ = 0;
        menu_ = selector;
        if (!ToIngot(selector->current_page())) {
          step_ = kDone;
          return;
        }
        Act("key Return", kCountWindow);
        return;
      }
      case kCountWindow:
        if (menu_->open_prompts.empty() || !Settled("count")) return;
        Act("key Escape", kSynthClosed);
        return;
      case kSynthClosed:
        if (!menu_->open_prompts.empty()) return;
        CloseMenu(kSlots);
        return;
      case kSlots:
        if (!IsTopProcess("Script")) return;
        open_load_menu(true);
        step_ = kSlotsShown;
        return;
      case kSlotsShown: {
        const save_load_menu_t* menu = display_test::TopMenu<save_load_menu_t>();
        if (menu == nullptr || menu->command_bar == nullptr || !Settled("slots")) return;
        seen.pictures["slots"] = SlotScreenBlocks(*menu);
        close_all_menus();
        step_ = kSlotsClosed;
        return;
      }
      case kSlotsClosed:
        if (!open_menus().empty()) return;
        StaffRollMusicClock = FrozenRollClock;
        BeginStaffRoll("ending", true);
        step_ = kRoll;
        return;
      case kRoll:
        if (!Settled("roll")) return;
        if (auto* roll = dynamic_cast<CStaffProcess*>(FindProcess("Staffroll")))
          roll->finished = true;
        step_ = kRollShown;
        return;
      case kRollShown:
        if (FindProcess("Staffroll") != nullptr) return;
        step_ = kFight;
        return;
      // The fight last: the program closes from its pause.
      case kFight:
        if (!FightStarted()) return;
        display_test::FirstEnemy(*display_test::RunningBattle())->controller.reset();
        WaitFrames(kSecond);
        step_ = kUnpaused;
        return;
      case kUnpaused:
        seen.unpausedEdge = EdgeMean(CanvasBlocks());
        step_ = kPause;
        return;
      case kPause: Act("keydown Escape", kPauseUp); return;
      case kPauseUp: Act("keyup Escape", kPaused); return;
      case kPaused:
        if (!Settled("pause")) return;
        seen.pausedEdge = EdgeMean(seen.pictures["pause"]);
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  void Finish() override {
    StaffRollMusicClock = GetMusicElapsed;
    menu_ = nullptr;
  }

  // Puts the list of a page on its last row, scrolled to it as the wheel or the keys leave it;
  // false while the page has no rows yet.
  static bool ToLastRow(const std::shared_ptr<bs_phase_t>& page) {
    auto* lists = dynamic_cast<menu_selector_phase_t*>(page.get());
    if (lists == nullptr || lists->list == nullptr || lists->list->GetRowCount() == 0) return false;
    lists->list->SetCursorRow(static_cast<int32_t>(lists->list->GetRowCount()) - 1);
    lists->list->ScrollToCursor();
    return true;
  }

  // Puts the recipe list's cursor on the copper ingot; false without its row.
  static bool ToIngot(const std::shared_ptr<bs_phase_t>& page) {
    auto* recipes = dynamic_cast<item_selector_phase_l2_t*>(page.get());
    if (recipes == nullptr) return false;
    int32_t row = 0;
    for (const menu2::CMenu2Item& item : *recipes->list) {
      const itemdat_t* entry = recipes->entry_of(item);
      if (entry != nullptr && orvane::id_of(entry->item) == kIngot) {
        recipes->list->SetCursorRow(row);
        return true;
      }
      ++row;
    }
    return false;
  }

  // A notice of what the first opening gives, clicked away once it has stood half a second.
  void ClickNotice(StepId next) {
    if (UiWindow_List().empty() || ++waitFrames_ < kSecond / 2) return;
    waitFrames_ = 0;
    menu_ = nullptr;
    Act(display_test::MoveToClient(window_, (LetterboxRect.left + LetterboxRect.right) / 2,
                                   (LetterboxRect.top + LetterboxRect.bottom) / 2) +
            " click 1",
        next);
  }

  void CloseMenu(StepId next) {
    menu_->close(0);
    menu_ = nullptr;
    step_ = next;
  }

  // Keeps the screen's picture once two frames in a row drew the same canvas, or after two
  // seconds as it then stands (a fight's figures never stand still); true once kept.
  bool Settled(const std::string& screen) {
    Blocks now = CanvasBlocks();
    const bool same = now == settling_;
    settling_ = std::move(now);
    if (!same && ++settlingFrames_ < 2 * kSecond) return false;
    settlingFrames_ = 0;
    seen.pictures[screen] = std::move(settling_);
    settling_.clear();
    display_test::SaveScreenshotAs(
        CORVALIS_ARTEFACT_DIR, ("screen_sizes_" + screen + "_" + size_.Name() + ".png").c_str());
    return true;
  }

  // The roll's clock held at kRollShownAt: the music's time is what is left to it after the
  // roll's own advance.
  static uint32_t FrozenRollClock() {
    const auto* roll = dynamic_cast<CStaffProcess*>(FindProcess("Staffroll"));
    if (roll == nullptr || roll->rolls.empty()) return 0;
    return static_cast<uint32_t>(std::max(0.0, kRollShownAt - roll->rolls.front()->advance));
  }

  const Size size_;
  orvane::usual::dialog_t* menu_ = nullptr;  // the process stack holds it until it closes
  Blocks settling_;
  int settlingFrames_ = 0;
  int waitFrames_ = 0;
};

// Plays the screens at the size, set as the launcher's settings page sets it.
Seen PlayAt(const Size& size) {
  EXPECT_TRUE(RegWriteDword("main", "ScreenWidth", static_cast<DWORD>(size.width)));
  EXPECT_TRUE(RegWriteDword("main", "ScreenHeight", static_cast<DWORD>(size.height)));
  EXPECT_TRUE(RegWriteDword("main", "RefreshRate", 0));
  EXPECT_TRUE(RegWriteDword("main", "Fullscreen", size.fullScreen ? 1 : 0));
  EXPECT_TRUE(RegWriteDword("main", "CursorAutoMove", 0));
  Player player(size);
  display_test::PlayToTheEnd(player);
  return player.seen;
}

TEST(ScreenSizesOnDisplayTest, EveryScreenShowsAtEachSizeWhatItShowsAtTheDefaultSize) {
  SKIP_WITHOUT_DISPLAY();
  const Seen base = PlayAt({1024, 576, false});
  ASSERT_EQ(base.pictures.size(), 6u) << "the default size's screens";
  // The pause dims the whole canvas, its edges too.
  const double baseDim = base.pausedEdge / base.unpausedEdge;
  EXPECT_LT(baseDim, 0.8);
  for (const Size& size : {Size{1152, 648, false}, Size{1920, 1080, true}}) {
    SCOPED_TRACE(size.Name());
    const Seen player = PlayAt(size);
    EXPECT_NEAR(player.pausedEdge / player.unpausedEdge, baseDim, 0.15)
        << "the pause dims the canvas's edges as at the default size";
    for (const auto& [screen, blocks] : base.pictures) {
      const auto shown = player.pictures.find(screen);
      ASSERT_NE(shown, player.pictures.end()) << screen;
      // The slot screen's cells and plate are a row of their own, each to be drawn whole.
      const bool canvas = blocks.size() == static_cast<size_t>(kColumns * kRows);
      const int unlike =
          UnlikeBlocks(shown->second, blocks, canvas ? kColumns : static_cast<int>(blocks.size()));
      EXPECT_LE(unlike, canvas ? kColumns * kRows / 50 : 0) << screen;
    }
  }
}

}  // namespace
