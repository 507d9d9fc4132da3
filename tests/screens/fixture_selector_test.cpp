// The fixture selector over the sample's fixture items on the headless device: its rows and their
// marks, deciding, the remembered settings, the filter buttons and the pave switch, the guild's
// held item following the cursor, and its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/launch_settings.h"
#include "core/pointer_state.h"
#include "core/settings.h"
#include "menu2/cursor_appearance.h"
#include "menu2/image_source.h"
#include "menu2/shared_font.h"
#include "screens/fixture_selector.h"
#include "services/guild_hall.h"
#include "tests/screens/shop_fixture.h"

namespace screens_test {
namespace {

using orvane::usual::fixture_select_phase_t;
using orvane::usual::fixture_selector_t;

// The background picture is written in this one solid colour, so a pixel that still has it shows
// nothing was drawn there.
constexpr D3DCOLOR kBackgroundColour = 0xff605040;
// The two cups share the first number and differ only in the second, so a lookup has to compare
// the whole id to tell them apart.
constexpr item_id kCup{32, 0, 0}, kRareCup{32, 1, 0}, kShelf{33, 0, 0}, kWall{30, 0, 0};
constexpr item_id kMap{50, 0, 0};

// It stands at namespace scope because the captureless lambda in SetUp fills it. It outlives each
// test, so SetUp empties it.
std::vector<int32_t> held_items;

// A test stocks the user first, then opens a selector and drives its top page directly through the
// handlers. What the selector leaves behind is read from the user's dialog states and documents.
class FixtureSelectorTest : public ShopDevice {
 protected:
  void SetUp() override {
    ShopDevice::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked again here before the device's tables are used.
    if (IsSkipped() || HasFatalFailure()) return;
    using modes_test::ImageRecord;
    auto& table = images();
    table.push_back(ImageRecord(404, 300, 400, "fixture_test_back.png", -150, -200));
    for (uint32_t id : {32u, 72u, 112u, 152u})
      table.push_back(ImageRecord(id, 24, 24, "screens_button.png"));
    // The records above were appended with 404 before 32, so the table is put back into ascending
    // order of image_id.
    std::sort(table.begin(), table.end(),
              [](const auto& a, const auto& b) { return a.image_id < b.image_id; });
    WriteSolidPicture("fixture_test_back.png", 300, 400, kBackgroundColour);
    // The copy is taken before SetHeldItem is replaced, because TearDown puts this copy back.
    saved_guild_ = GuildHallServices();
    held_items.clear();
    GuildHallServices().SetHeldItem = [](int32_t item) {
      held_items.push_back(item);
      return true;
    };
  }
  void TearDown() override {
    GuildHallServices() = saved_guild_;
    ShopDevice::TearDown();
  }
  // Keeps total equal to free plus placed: Stock(kShelf, 0, 1) gives count 0, one rental and total
  // 1. The had mark is set even for 0 and 0, which makes an item that is known but neither held
  // nor placed.
  void Stock(item_id id, int32_t free, int32_t placed = 0) {
    orvane::usual::item_stock_t& stock = user->stock_for_write(id);
    stock.count = free;
    stock.rentals[0] = placed;
    stock.total = free + placed;
    stock.had = true;
  }
  fixture_selector_t* Open(item_id item = {}, int32_t pave = 0) {
    selector_ = new fixture_selector_t(item, pave);  // the process stack holds it
    return selector_;
  }
  // Looks the top phase up anew on each call. The cast is to a reference, so a top phase of
  // another type throws instead of giving null.
  fixture_select_phase_t& Page() const {
    return dynamic_cast<fixture_select_phase_t&>(*selector_->top_phase());
  }
  // 0 for a separator row, 0xffff for a row without entry.
  std::vector<uint32_t> Rows() const {
    std::vector<uint32_t> ids;
    for (const menu2::CMenu2Item& row : *Page().list) {
      const orvane::usual::itemdat_t* entry = Page().entry_of(row);
      // The null test has to come first, since the separator is read through the entry.
      ids.push_back(entry == nullptr ? 0xffffu : entry->separator != nullptr ? 0u : entry->item.id);
    }
    return ids;
  }
  // The index counts separator rows too, so it can be used as a row of the list as it is. An item
  // that is not listed gives -1.
  int32_t RowOf(item_id id) const {
    const std::vector<uint32_t> ids = Rows();
    const auto at = std::find(ids.begin(), ids.end(), id.bits());
    return at == ids.end() ? -1 : static_cast<int32_t>(at - ids.begin());
  }
  // Calls the page's handler directly with the button of this id, so no pointer position or hit
  // test is involved.
  void Press(int32_t id) { Page().on_button(true, Page().button(id)); }
  struct Member {
    const char* key;
    double number;
    bool flag = false;  // a boolean of the number
  };
  // An object of the members; without members, a number in place of the object.
  void SaveDocument(const std::vector<Member>& members) {
    orvane::j2b::value_t document;
    // A bare number is a stored document of the wrong type, which lets a test check that the page
    // then opens with its defaults.
    if (members.empty()) {
      document.set_number(1);
    } else {
      document.reset_type(orvane::j2b::type_object);
    }
    for (const Member& m : members) {
      orvane::j2b::value_t value;
      if (m.flag) {
        value.set_bool(m.number != 0 ? 1 : 0);
      } else {
        value.set_number(m.number);
      }
      document.set_member(m.key, value);
    }
    // Replaces whatever an earlier selector stored when it closed, so each case starts from
    // exactly these members.
    user->dialog_documents[MENUTYPE_FixtureSelector] =
        std::make_shared<orvane::j2b::value_t>(document);
  }

  fixture_selector_t* selector_ = nullptr;

 private:
  guild_hall_services saved_guild_{};
};

TEST_F(FixtureSelectorTest, WithoutFixtureItemsTheListIsEmptyAndDecidingRefuses) {
  Stock({10, 0, 0}, 5);  // a material only
  Open();
  fixture_select_phase_t& page = Page();
  EXPECT_TRUE(page.list->RowsEmpty());
  EXPECT_TRUE(page.detail.name_text().empty());
  // Drops anything played while opening, so the comparison below sees the refusal's sound alone.
  sounds.clear();
  const menu2::GridT cell{0, 0};
  page.on_decide(*page.list, true, &cell);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se003"}));
  EXPECT_EQ(selector_->top_phase().get(), &page) << "the page stays";
}

TEST_F(FixtureSelectorTest, RowsShowBothColoursGreyPlacedItemsAndTheRareMark) {
  Stock(kCup, 2);
  Stock(kRareCup, 1);
  Stock(kShelf, 0, 1);      // every one placed in the guild
  Stock({34, 0, 0}, 0, 0);  // neither held nor placed
  Open({}, 0);
  fixture_select_phase_t& page = Page();
  EXPECT_NE(RowOf(kCup), -1);
  EXPECT_NE(RowOf(kRareCup), -1);
  EXPECT_EQ(RowOf({34, 0, 0}), -1);
  const menu2::CMenu2Item& shelf = page.list->RowAt(static_cast<size_t>(RowOf(kShelf)));
  EXPECT_EQ(shelf.flags & 0x10u, 0x10u);
  EXPECT_EQ(shelf.colours[0], 0xff606060u);
  // The last five characters are the count, padded on the left. It is the free count of 0, not the
  // total of 1 that includes the placed shelf.
  EXPECT_EQ(shelf.text.substr(shelf.text.size() - 5), "    0");

  const std::vector<D3DCOLOR> pixels = DrawScreen(*selector_, "fixture_selector.png");
  const auto entry = [&](item_id id) {
    return page.entry_of(page.list->RowAt(static_cast<size_t>(RowOf(id))));
  };
  EXPECT_NE(entry(kRareCup)->rare_mark.source, nullptr) << "image 71 on the rare row";
  EXPECT_EQ(entry(kCup)->rare_mark.source, nullptr);
  const auto* icon = dynamic_cast<const orvane::image_source_t*>(entry(kCup)->icon.source.get());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->source.left, 1.0f) << "the icon's picture inset by one pixel";
  EXPECT_EQ(icon->source.top, 1.0f);
  const auto& picture = *icon->texture->engine_texture();
  // With one pixel cut from every side, a picture 64 pixels wide would be drawn from 1 to 63.
  EXPECT_EQ(icon->source.right, static_cast<float>(picture.imageWidth) - 1.0f);
  EXPECT_EQ(icon->source.bottom, static_cast<float>(picture.imageHeight) - 1.0f);
  const screen_point_t anchor = page.layout.detail_anchor;
  // The pixels lie row by row, 1024 to a row, so the index is y * 1024 + x.
  EXPECT_EQ(pixels[static_cast<size_t>(anchor.y + 150) * 1024 + static_cast<size_t>(anchor.x)],
            kBackgroundColour)
      << "the background below the detail panel";
}

TEST_F(FixtureSelectorTest, DecidingAnItemClosesWithItAndTheSwitchAndASeparatorDoesNot) {
  Stock(kCup, 2);
  Stock(kWall, 1);
  Open(kCup, 1);
  fixture_select_phase_t& page = Page();
  ASSERT_EQ(Rows().front(), 0u) << "a separator heads the number order";
  // The mask tests two bits at once: 0x100 has to be set and 0x8 has to be clear.
  EXPECT_EQ(page.list->RowAt(0).flags & 0x108u, 0x100u) << "a separator on top is flagged";
  const menu2::GridT separator{0, 0};
  // The 7 is a marker: finding 0 afterwards proves that deciding on the separator wrote the word
  // and did not just leave it alone.
  selector_->state_words[0] = 7;
  page.on_decide(*page.list, true, &separator);
  EXPECT_EQ(selector_->state_words[0], 0);
  EXPECT_EQ(selector_->top_phase().get(), &page);

  const menu2::GridT cup{0, RowOf(kCup)};
  AsInUpdate(selector_, [&] { page.on_decide(*page.list, true, &cup); });
  // Deciding has closed the selector, so its outcome is read from the user's state for this menu
  // and no longer through the page.
  const auto& state = user->dialog_states[MENUTYPE_FixtureSelector];
  EXPECT_FALSE(state.open);
  EXPECT_EQ(state.results[0], static_cast<int32_t>(kCup.bits()));
  EXPECT_EQ(state.results[1], 1) << "the pave switch";
}

TEST_F(FixtureSelectorTest, TheSettingsComeBackButTheColourFilter) {
  Stock(kCup, 2);
  Stock(kRareCup, 1);
  Stock(kWall, 1);
  Stock(kShelf, 1);
  struct Case {
    std::vector<Member> document;
    item_id item;
    int32_t sort, locate, style, color2;
    item_id on;   // the cursor's item; none: the row below
    int32_t row;  // -1: the first item row
    bool pave;
  };
  // In the second case locate 9 comes back as 3 and style -3 as 0. A saved item of 0 puts the
  // cursor on the first item row, while 65535, which matches no row, leaves it on row 0. In the
  // fourth case the item passed to Open wins over the saved 32. The last case stores a number
  // instead of an object and gets the defaults. Without a saved pave the switch is on.
  const Case cases[] = {
      // The colour filter is 0 on opening, so the four settings differ and the scroll stays 0.
      {{{"sort", 1},
        {"locate", 0},
        {"style", 0},
        {"color2", 1},
        {"scroll", 50},
        {"item", 32},
        {"pave", 0, true}},
       {},
       1,
       0,
       0,
       0,
       kCup,
       0,
       false},
      {{{"sort", 0}, {"locate", 9}, {"style", -3}, {"color2", 2}, {"item", 0}},
       {},
       0,
       3,
       0,
       0,
       {},
       -1,
       true},
      {{{"item", 65535}}, {}, 0, 0, 0, 0, {}, 0, true},
      {{{"item", 32}, {"pave", 0, true}}, kShelf, 0, 0, 0, 0, kShelf, 0, false},
      {{}, {}, 0, 0, 0, 0, {}, -1, true},
  };
  for (const Case& c : cases) {
    // The member counts 7, 5, 1, 2 and 0 all differ, so the count alone names the failing case.
    SCOPED_TRACE(c.document.size());
    SaveDocument(c.document);
    // The pave argument stays 0 throughout, so the expected switch comes from the document or the
    // default.
    Open(c.item, 0);
    fixture_select_phase_t& page = Page();
    EXPECT_EQ(page.sort, c.sort);
    EXPECT_EQ(page.filters.locate, c.locate);
    EXPECT_EQ(page.filters.style, c.style);
    EXPECT_EQ(page.filters.color2, c.color2);
    EXPECT_EQ(page.pave, c.pave);
    // Lets the list finish its deferred work first, so that the cursor and scroll read below are
    // settled.
    page.list->RunPendingPasses();
    // A separator at the head pushes the first item to row 1.
    const int32_t first_item = page.list->RowsEmpty() ? 0 : Rows().front() == 0 ? 1 : 0;
    const int32_t cursor = page.list->GetCursor().row;
    if (c.on.id != 0) {
      EXPECT_EQ(cursor, RowOf(c.on));
    } else {
      EXPECT_EQ(cursor, c.row < 0 ? first_item : c.row);
    }
    EXPECT_EQ(page.list->GetScroll().y, 0.0f);
    AsInUpdate(selector_, [&] { selector_->close(0); });
    // Clears the closed selector away before the next case opens its own.
    ReleaseAllProcesses();
  }
}

TEST_F(FixtureSelectorTest, ASavedSelectorOpensWhereItWas) {
  for (int16_t id = 30; id <= 38; ++id) Stock({id, 0, 0}, 1);
  Open();
  Press(2);  // name order
  Press(4);  // placement: neither flag
  // The last row is not where a fresh page would put the cursor, so finding it again shows that it
  // was remembered.
  Page().list->SetCursorRow(static_cast<int32_t>(Page().list->GetRowCount()) - 1);
  // Taken before the close, because Rows needs a live page.
  const uint32_t last = Rows().back();
  AsInUpdate(selector_, [&] { selector_->close(0); });
  ReleaseAllProcesses();
  const orvane::j2b::value_t* saved = user->dialog_documents[MENUTYPE_FixtureSelector].get();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(*saved->find_number("sort"), 1.0);
  EXPECT_EQ(*saved->find_number("locate"), 1.0);
  EXPECT_EQ(*saved->find_number("item"), static_cast<double>(last));

  Open();
  // Compares the item under the cursor, not the row number, so the check holds wherever the item
  // is listed.
  EXPECT_EQ(Rows()[static_cast<size_t>(Page().list->GetCursor().row)], last);
}

TEST_F(FixtureSelectorTest, TypeButtonsClearThePlacementFilterAndThePaveSwitchFollowsTheType) {
  Stock(kCup, 1);
  Stock(kWall, 1);
  Open({}, -1);
  fixture_select_phase_t& page = Page();
  struct Case {
    int32_t button, locate_after;
  };
  // Of these three buttons only 8 resets the placement filter to 0; 12 and 16 leave it at 2.
  for (const Case& c : {Case{8, 0}, Case{12, 2}, Case{16, 2}}) {
    // Each round returns to button 7 first, so the previous round's choice does not carry over.
    Press(7);
    Press(5);  // locate 2
    ASSERT_EQ(page.filters.locate, 2);
    sounds.clear();
    Press(c.button);
    EXPECT_EQ(page.filters.locate, c.locate_after) << c.button;
    EXPECT_EQ(sounds, (std::vector<std::string>{"se001"})) << c.button;
  }
  struct Pave {
    int32_t style_button;
    bool switches;
  };
  // Only after buttons 7 and 9 does button 32 change the switch. After the others it is disabled
  // and a press leaves the value as it was.
  const Pave paves[] = {{7, true},   {8, false},  {9, true},  {10, false},
                        {11, false}, {16, false}, {12, false}};
  for (const Pave& p : paves) {
    Press(p.style_button);
    // Read after the style button, so that only the effect of button 32 is compared.
    const bool before = page.pave;
    sounds.clear();
    Press(32);
    EXPECT_EQ(page.pave != before, p.switches) << p.style_button;
    EXPECT_EQ(page.button(32)->enabled != 0, p.switches) << p.style_button;
    EXPECT_EQ(sounds, (std::vector<std::string>{"se001"})) << "known even when nothing changed";
    EXPECT_EQ(selector_->state_words[1], page.pave ? 1 : 0);
  }
}

TEST_F(FixtureSelectorTest, AtEveryScreenSizeButtonsAndPointerStayOnTheCanvasWithTheDetailFont) {
  Stock(kCup, 1);
  // These globals are shared by the whole process and restored at the end of the test. The loop
  // therefore uses EXPECT only: a failing ASSERT would return early and leave the changed sizes to
  // later tests.
  const int32_t saved_width = LaunchSettings.ScreenWidth,
                saved_height = LaunchSettings.ScreenHeight;
  const double saved_scale = CanvasScale;
  const RECT saved_canvas = LetterboxRect;
  const int32_t saved_glide = Settings.CursorAutoMove;
  Settings.CursorAutoMove = 1;  // the pointer glides to CursorTarget
  struct Case {
    int32_t width, height;
  };
  const Case cases[] = {{1024, 576},  {1280, 720}, {1366, 768},  {1600, 900},
                        {1920, 1080}, {1024, 768}, {2560, 1080}, {3840, 2160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // The canvas as the start-up computes it: 1024 x 576 scaled to fit, centred.
    CanvasScale = std::min(c.width / 1024.0, c.height / 576.0);
    const auto canvas_width = static_cast<int32_t>(CanvasScale * 1024);
    const auto canvas_height = static_cast<int32_t>(CanvasScale * 576);
    // At 2560 x 1080 the scale is 1.875 and the canvas 1920 x 1080, so it runs from x 320 to 2240.
    // At 1024 x 768 the scale is 1 and it runs from y 96 to 672.
    LetterboxRect = {(c.width - canvas_width) / 2, (c.height - canvas_height) / 2,
                     (c.width + canvas_width) / 2, (c.height + canvas_height) / 2};
    LaunchSettings.ScreenWidth = c.width;
    LaunchSettings.ScreenHeight = c.height;
    Open();
    fixture_select_phase_t& page = Page();
    EXPECT_EQ(page.shared_font, GetSharedFont(static_cast<int32_t>(page.detail_font.pixel_size),
                                              kInterfaceFaceGothic, true))
        << "the page keeps the detail font's size";
    // Half a pixel of tolerance absorbs the rounding of the canvas to whole pixels.
    const auto inside = [](float x, float y) {
      return x >= static_cast<float>(LetterboxRect.left) - 0.5f &&
             x <= static_cast<float>(LetterboxRect.right) + 0.5f &&
             y >= static_cast<float>(LetterboxRect.top) - 0.5f &&
             y <= static_cast<float>(LetterboxRect.bottom) + 0.5f;
    };
    for (orvane::button_t& button : *page.buttons) {
      const auto [left, top, right, bottom] = button.bounds();
      EXPECT_TRUE(inside(left, top) && inside(right, bottom))
          << left << "," << top << " " << right << "," << bottom;
    }
    // Starts from a point off the screen, so a target of 0 or more proves that the input moved the
    // pointer.
    CursorTarget = {-1, -1};
    page.on_list_input(*page.list, menu2::INPUT_RIGHT, false, false);  // to the column buttons
    EXPECT_GE(CursorTarget.x, 0);
    EXPECT_TRUE(inside(static_cast<float>(CursorTarget.x), static_cast<float>(CursorTarget.y)))
        << CursorTarget.x << "," << CursorTarget.y;
    selector_->close(0);
  }
  LaunchSettings.ScreenWidth = saved_width;
  LaunchSettings.ScreenHeight = saved_height;
  CanvasScale = saved_scale;
  LetterboxRect = saved_canvas;
  Settings.CursorAutoMove = saved_glide;
}

// The list's cursor has the page's own colour whatever the menus' defaults are.
TEST_F(FixtureSelectorTest, TheListCursorHasThePagesColour) {
  Stock(kCup, 1);
  const auto saved = menu2::DefaultCursorColours;
  menu2::DefaultCursorColours = {0xff00ff00, 0x1000ff00, 0x0c00ff00};
  Open();
  // Restored straight after opening, before the ASSERT below could end the test with the green
  // defaults still in place.
  menu2::DefaultCursorColours = saved;
  const auto* cursor =
      dynamic_cast<const menu2::CStandardCursorAppearance*>(Page().list->cursorAppearance.get());
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->color(), 0x604040a0u);
}

TEST_F(FixtureSelectorTest, TheGuildHoldsTheItemUnderTheCursor) {
  Stock(kCup, 1);
  Stock(kShelf, 1);
  Open(kCup, 0);
  // Opening alone has to report an item already; calling back() on an empty vector would be
  // undefined.
  ASSERT_FALSE(held_items.empty());
  EXPECT_EQ(held_items.back(), static_cast<int32_t>(kCup.bits()));
  fixture_select_phase_t& page = Page();
  // Moving the cursor has to reach the guild at once, since no update or drawing runs before the
  // check.
  page.list->SetCursorRow(RowOf(kShelf));
  EXPECT_EQ(held_items.back(), static_cast<int32_t>(kShelf.bits()));
  EXPECT_FALSE(page.detail.name_text().empty());
}

}  // namespace
}  // namespace screens_test
