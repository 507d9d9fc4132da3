// The sample's screens at the window sizes the launcher offers beside the default and in full
// screen, each held against the same screen at the default 1024 x 576: the battle's pause, the
// status menu's ITEMS list and the shop's SELL page each wheeled to their last row after a click on
// their tab, the slot screen, the staff roll at a fixed time and the pot's count window over the
// copper ingot's row, asked for with Return. A screen is compared as a grid of blocks of the canvas
// (the back buffer's letterboxed 1024 x 576 area, whatever its scale); the slot screen's cells and
// plate, which lay out by rules of their own, and the two lists and the count window, each also as
// a grid of parts of its own: at any size they show what they show at the default size.
// Pictures in artefacts/: screen_sizes_<screen>_<width>x<height>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/process.h"
#include "gamedata/resolved_item.h"
#include "media/sound/music.h"
#include "menu2/buttons.h"
#include "menu2/buttons_highlight.h"
#include "menu2/cursor_appearance.h"
#include "menu2/ui_window_list.h"
#include "modes/book_phase.h"
#include "modes/book_style_dialog.h"
#include "modes/button_key.h"
#include "modes/menu_selector_phase.h"
#include "platform/registry/registry.h"
#include "saveload/menu_operations.h"
#include "scenario/staff_roll_process.h"
#include "screens/item_selector_phase_l2.h"
#include "tests/battle/battle_on_display.h"
#include "tests/saveload/save_menu_on_display.h"

namespace {

using namespace orvane::usual;

constexpr int kSecond = display_test::StepPlayer<int>::kFramesPerSecond;

// The canvas as a grid of blocks of 16 x 16 canvas units, each the mean of its pixels' summed
// channels (0 to 765).
constexpr int kBlock = 16, kColumns = 1024 / kBlock, kRows = 576 / kBlock;
using Blocks = std::vector<double>;

// The mean of a rectangle of the back buffer's pixels (x0, y0 inside, x1, y1 outside), held to the
// back buffer.
double Mean(const std::vector<D3DCOLOR>& pixels, int x0, int y0, int x1, int y1) {
  const auto width = static_cast<int>(TheD3DApplication->presentParameters.BackBufferWidth);
  const int height = static_cast<int>(pixels.size()) / std::max(width, 1);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, width), y1 = std::min(y1, height);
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

// A box the screen lays out by rules of its own at each scale, as a grid of kParts x kParts parts of
// its own (a cut box loses some of its parts); the grids of several boxes stand one under the
// other, kParts parts a row.
constexpr int kParts = 4;
struct Box {
  float x, y, width, height;
};
Blocks PartsOf(const std::vector<Box>& boxes) {
  const std::vector<D3DCOLOR> pixels = display_test::BackBufferPixels();
  const auto at = [](float origin, float length, int part) {
    return static_cast<int>(origin + length * static_cast<float>(part) / kParts);
  };
  Blocks blocks;
  for (Box box : boxes) {
    // Inside the frame line round it.
    box = {box.x + 2, box.y + 2, box.width - 4, box.height - 4};
    for (int py = 0; py < kParts; ++py)
      for (int px = 0; px < kParts; ++px)
        blocks.push_back(Mean(pixels, at(box.x, box.width, px), at(box.y, box.height, py),
                              at(box.x, box.width, px + 1), at(box.y, box.height, py + 1)));
  }
  return blocks;
}

Box BoxOf(const menu2::CMenu2& menu) { return {menu.x, menu.y, menu.size.x, menu.size.y}; }

// The slot screen's picture: each cell of the page and the command plate, wherever the screen put
// them.
Blocks SlotScreenBlocks(const save_load_menu_t& menu) {
  const slot_screen_geometry_t& g = menu.geometry;
  std::vector<Box> boxes;
  for (int32_t slot = 0; slot < kSlotsPerPage; ++slot)
    boxes.push_back({g.grid_x + g.cell_width * static_cast<float>(slot / menu.rows_per_page),
                     g.grid_y + g.cell_height * static_cast<float>(slot % menu.rows_per_page),
                     g.cell_width, g.cell_height});
  boxes.push_back(BoxOf(*menu.command_bar));
  return PartsOf(boxes);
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
  kOpen,
  kNotice,
  kItemsTab,
  kItemsEnd,
  kSellTab,
  kSellEnd,
  kPointIngot,
  kDecideIngot,
  kCountWindow,
  kCountClosed,
  kClosed,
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

// A book screen of the sample, opened as its module opens it ("top"): the module's process, whether
// its first opening shows a notice of what it gives, and the player's first step in it.
struct Visit {
  const char* module;
  const char* process;
  bool notice;
  StepId first;
};
constexpr Visit kVisits[] = {
    {"status", "status_menu", true, kItemsTab},
    {"shop", "shop_menu", true, kSellTab},
    {"synth", "synthetic_selector", true, kPointIngot},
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
      : FightPlayer(kOpen, kDone, std::chrono::seconds(240)), size_(size) {}

  Seen seen;

 private:
  void Step() override {
    switch (step_) {
      // Each book screen in turn: its ITEMS or SELL list wheeled to its last row, or the pot's
      // count window over the copper ingot's row; Escape closes it.
      case kOpen:
        OpenModule(Visiting().module, "top", Visiting().notice ? kNotice : Visiting().first);
        return;
      case kNotice: ClickNotice(Visiting().first); return;
      case kItemsTab:
      case kSellTab: ClickGroupTab(1, step_ == kItemsTab ? kItemsEnd : kSellEnd); return;
      case kItemsEnd:
      case kSellEnd: {
        const std::string screen = step_ == kItemsEnd ? "items" : "sell";
        if (!WheeledToLastRow() || !Settled(screen)) return;
        seen.pictures[screen + " list"] = PartsOf({BoxOf(*PageList())});
        Keys({"Escape"}, kClosed);
        return;
      }
      case kPointIngot: PointAtIngot(); return;
      case kDecideIngot: Keys({"Return"}, kCountWindow); return;
      case kCountWindow:
        if (Book() == nullptr || Book()->open_prompts.empty() || !Settled("count")) return;
        seen.pictures["count window"] = PartsOf({BoxOf(*Book()->open_prompts.back().menu)});
        Keys({"Escape"}, kCountClosed);
        return;
      case kCountClosed:
        if (Book() != nullptr && !Book()->open_prompts.empty()) return;
        Keys({"Escape"}, kClosed);
        return;
      case kClosed:
        if (Book() != nullptr) {
          // An Escape taken while the screen still ignored it (a prompt just closed) is given again
          // after a second.
          if (++waitFrames_ < kSecond) return;
          waitFrames_ = 0;
          Keys({"Escape"}, kClosed);
          return;
        }
        waitFrames_ = 0;
        step_ = ++visit_ < std::size(kVisits) ? kOpen : kSlots;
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

  void Finish() override { StaffRollMusicClock = GetMusicElapsed; }

  const Visit& Visiting() const { return kVisits[visit_]; }

  // The screen being visited while its process runs; the process stack holds it until it closes.
  book_style_dialog_t* Book() const {
    return dynamic_cast<book_style_dialog_t*>(FindProcess(Visiting().process));
  }

  // The list of the screen's current page; null while it has no rows yet.
  menu2::CMenu2* PageList() const {
    book_style_dialog_t* book = Book();
    auto* page = book != nullptr ? dynamic_cast<menu_selector_phase_t*>(book->current_page().get())
                                 : nullptr;
    if (page == nullptr || page->list == nullptr || page->list->GetRowCount() == 0) return nullptr;
    return page->list.get();
  }

  // A click on the screen's tab of the group, moved to and clicked in one go as a player clicks,
  // once the screen has stood half a second.
  void ClickGroupTab(int32_t group, StepId next) {
    book_style_dialog_t* book = Book();
    const auto page = book != nullptr ? book->current_page() : nullptr;
    if (page == nullptr || ++waitFrames_ < kSecond / 2) return;
    waitFrames_ = 0;
    for (orvane::button_t& button : *page->buttons) {
      const auto* tab = key_as<bs_phase_t::group_data_t>(button.key);
      if (tab == nullptr || tab->group != group) continue;
      const auto [left, top, right, bottom] = button.bounds();
      Act(display_test::MoveToMiddle(window_, left, top, right, bottom) + " click 1", next);
      return;
    }
    ADD_FAILURE() << Visiting().process << " shows no tab of group " << group;
    GiveUp();
  }

  // The wheel turned toward the player a notch a step over the list's cursor row, as a player
  // scrolls to a list's end; true once the cursor is on the last row.
  bool WheeledToLastRow() {
    menu2::CMenu2* list = PageList();
    if (list == nullptr) return false;
    if (list->GetCursor().row == static_cast<int32_t>(list->GetRowCount()) - 1) {
      notches_ = 0;
      return true;
    }
    if (notches_++ == 0) {
      const menu2::CellRect cell = list->GetCellRect(list->GetCursor());
      Act(display_test::MoveToMiddle(window_, cell.left, cell.top, cell.right, cell.bottom), step_);
    } else if (notches_ <= kMostNotches) {
      Act("click 5", step_);
    } else {
      ADD_FAILURE() << Visiting().process << "'s list is not at its end after " << kMostNotches
                    << " notches";
      GiveUp();
    }
    return false;
  }

  // The pointer onto the copper ingot's recipe once the selector has stood a second.
  void PointAtIngot() {
    auto* recipes = Book() != nullptr
                        ? dynamic_cast<item_selector_phase_l2_t*>(Book()->current_page().get())
                        : nullptr;
    if (recipes == nullptr || ++waitFrames_ < kSecond) return;
    waitFrames_ = 0;
    int32_t row = 0;
    for (const menu2::CMenu2Item& item : *recipes->list) {
      const itemdat_t* entry = recipes->entry_of(item);
      if (entry != nullptr && orvane::id_of(entry->item) == kIngot) {
        const menu2::CellRect cell = recipes->list->GetCellRect({0, row});
        Act(display_test::MoveToMiddle(window_, cell.left, cell.top, cell.right, cell.bottom),
            kDecideIngot);
        return;
      }
      ++row;
    }
    ADD_FAILURE() << "the pot lists no copper ingot";
    GiveUp();
  }

  // A notice of what the first opening gives, clicked away once it has stood half a second.
  void ClickNotice(StepId next) {
    if (UiWindow_List().empty() || ++waitFrames_ < kSecond / 2) return;
    waitFrames_ = 0;
    Act(display_test::MoveToClient(window_, (LetterboxRect.left + LetterboxRect.right) / 2,
                                   (LetterboxRect.top + LetterboxRect.bottom) / 2) +
            " click 1",
        next);
  }

  // Keeps the screen's picture once two frames in a row drew the same canvas, or after two
  // seconds as it then stands (a fight's figures never stand still); true once kept. The cursors'
  // and hover highlights' pulses are held at their peak meanwhile, so that a picture taken at the
  // two seconds shows them as strong at every size.
  bool Settled(const std::string& screen) {
    HoldPulsesAtTheirPeak();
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

  static void HoldPulsesAtTheirPeak() {
    menu2::GetAdvancables().Walk(true, [](menu2::CAdvancable* advancable) {
      if (auto* cursor = dynamic_cast<menu2::CStandardCursorAppearance*>(advancable))
        cursor->time = 0.0;
      return false;
    });
    orvane::restart_hover_highlight();
  }

  // The roll's clock held at kRollShownAt: the music's time is what is left to it after the
  // roll's own advance.
  static uint32_t FrozenRollClock() {
    const auto* roll = dynamic_cast<CStaffProcess*>(FindProcess("Staffroll"));
    if (roll == nullptr || roll->rolls.empty()) return 0;
    return static_cast<uint32_t>(std::max(0.0, kRollShownAt - roll->rolls.front()->advance));
  }

  // More notches than any of the sample's lists has rows.
  static constexpr int kMostNotches = 40;

  const Size size_;
  size_t visit_ = 0;
  int notches_ = 0;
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
  ASSERT_EQ(base.pictures.size(), 9u) << "the default size's screens";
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
      // The slot screen's cells and plate, the lists and the count window are grids of their own,
      // each to be drawn whole.
      const bool canvas = blocks.size() == static_cast<size_t>(kColumns * kRows);
      const int unlike = UnlikeBlocks(shown->second, blocks, canvas ? kColumns : kParts);
      EXPECT_LE(unlike, canvas ? kColumns * kRows / 50 : 0) << screen;
    }
  }
}

}  // namespace
