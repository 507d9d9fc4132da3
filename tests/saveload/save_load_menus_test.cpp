// The save and load menus as the player meets them: which cells can be chosen, what choosing one
// asks and does, the outcome reaching only a menu that still exists, the mode tabs switching
// between the two with their permissions, and the openers' rule for menus a script opened.
#include <memory>
#include <string>
#include <vector>

#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"
#include "saveload/load_menu.h"
#include "saveload/menu_operations.h"
#include "saveload/message_box.h"
#include "saveload/save_data.h"
#include "saveload/save_menu.h"
#include "saveload/system_menu.h"
#include "scenario/switches.h"
#include "tests/saveload/slot_screen_fixture.h"

namespace slot_screen_test {
namespace {

constexpr int32_t kLoadSwitch = 0;
constexpr int32_t kSaveSwitch = 1;

class SaveLoadMenus : public SlotScreenFixture {
 protected:
  void SetUp() override {
    SlotScreenFixture::SetUp();
    SetSystemFlag(kLoadSwitch, true);
    SetSystemFlag(kSaveSwitch, true);
    CurrentSaveData() = save_test::MakeSave("now");  // what a save writes
  }
  void TearDown() override {
    SetSystemFlag(kLoadSwitch, true);
    SetSystemFlag(kSaveSwitch, true);
    SlotScreenFixture::TearDown();
  }

  template <typename Menu>
  static std::shared_ptr<Menu> OpenMenu(bool closable, int32_t page = -1) {
    auto menu = std::make_shared<Menu>(closable, page);
    open_menus().push_back(menu);
    return menu;
  }
  // The newest menu of the layer as a `Menu`, or null.
  template <typename Menu>
  static Menu* Top() {
    return open_menus().empty() ? nullptr : dynamic_cast<Menu*>(open_menus().back().get());
  }
  // The text rows of the newest box, before its buttons; empty when the newest menu is no box.
  static std::vector<std::string> TopBoxLines() {
    std::vector<std::string> lines;
    const messagebox_t* box = Top<messagebox_t>();
    for (size_t row = 0;
         box != nullptr && row < box->menu->GetRowCount() && box->menu->RowAt(row).value == 0;
         ++row)
      lines.push_back(box->menu->RowAt(row).text);
    return lines;
  }
  static std::vector<std::string> Sjis(std::initializer_list<const char*> lines) {
    std::vector<std::string> texts;
    for (const char* line : lines) texts.emplace_back(SjisText(line));
    return texts;
  }
  // The cell record of the slot, its page shown.
  static const save_load_menu_t::slot_cell_t* CellOf(save_load_menu_t& menu, int32_t slot) {
    menu.show_page(slot / kSlotsPerPage);
    for (const auto& cell : menu.cells)
      if (cell.slot == slot) return &cell;
    return nullptr;
  }
  static int32_t OpenMenuCount() { return static_cast<int32_t>(open_menus().size()); }
};

// The save menu offers every regular slot; an empty one is written at once with the notice, a used
// one asks before it is overwritten. It has no automatic page.
TEST_F(SaveLoadMenus, EverySaveSlotCanBeChosenAndAUsedOneAsks) {
  WriteSaves(1, 3);
  auto menu = OpenMenu<save_menu_t>(true);
  EXPECT_EQ(menu->page_count, 10u);
  for (int32_t slot = 0; slot < kOrdinarySlotCount; ++slot) {
    const auto* cell = CellOf(*menu, slot);
    ASSERT_NE(cell, nullptr) << slot;
    EXPECT_TRUE(cell->choosable) << slot;
  }

  menu->choose_slot(2);
  EXPECT_EQ(menu->target_slot, 2) << "marked while the question stands";
  ASSERT_EQ(TopBoxLines(),
            Sjis({"   『now』を", "003『save』に", "上書き保存します。よろしいですか？"}));
  Top<messagebox_t>()->finish(IDNO);
  EXPECT_EQ(menu->target_slot, -1) << "a no takes the mark off and keeps the menu";
  EXPECT_EQ(Top<save_menu_t>(), menu.get());

  menu->choose_slot(7);
  EXPECT_TRUE(SlotTable()[7].exists) << "an empty slot is written without a question";
  EXPECT_EQ(TopBoxLines(), Sjis({"ゲームデータを保存しました。"}));
  EXPECT_EQ(OpenMenuCount(), 1) << "the menu closed after the save";
}

// In the load menu an empty automatic slot is offered and loaded without a question; an empty
// regular one is grey, yet asks with an empty name. Both end in the load failure box, and the mark
// goes.
TEST_F(SaveLoadMenus, EmptySlotsOfTheLoadMenuEndInTheFailureBox) {
  WriteSaves(1, 1);
  auto menu = OpenMenu<load_menu_t>(true);
  EXPECT_EQ(menu->page_count, 11u);
  EXPECT_TRUE(CellOf(*menu, 1)->choosable);
  EXPECT_FALSE(CellOf(*menu, 3)->choosable);
  for (int32_t slot = kFirstAutoSlot; slot <= kLastAutoSlot; ++slot)
    EXPECT_TRUE(CellOf(*menu, slot)->choosable) << slot;

  sounds.clear();
  menu->choose_slot(104);
  EXPECT_EQ(TopBoxLines(), Sjis({"ゲームデータのロードに失敗しました。"}));
  EXPECT_EQ(sounds, std::vector<std::string>{"se003"}) << "no question before it";
  EXPECT_EQ(menu->pending_slot, -1);
  Top<messagebox_t>()->finish(IDOK);

  menu->choose_slot(3);
  EXPECT_EQ(menu->pending_slot, 3);
  ASSERT_EQ(TopBoxLines(), Sjis({"『』を", "ロードします。よろしいですか？"}));
  Top<messagebox_t>()->finish(IDYES);
  EXPECT_EQ(TopBoxLines(), Sjis({"ゲームデータのロードに失敗しました。"}));
  EXPECT_EQ(menu->pending_slot, -1);
  EXPECT_EQ(OpenMenuCount(), 2) << "the load menu stays under the box";
}

// A menu the player opened from the system menu closes it too after a save; one a script opened
// closes alone.
TEST_F(SaveLoadMenus, ASaveClosesTheScriptsMenuAlone) {
  struct Case {
    bool fromScript;
    int32_t slot;       // empty, so that the save asks nothing
    int32_t menusLeft;  // the notice, and the system menu when it stays
  };
  for (const Case c : {Case{false, 5, 1}, Case{true, 6, 2}}) {
    ASSERT_TRUE(open_system_menu());
    if (c.fromScript) {
      ASSERT_TRUE(open_save_menu(true));
    } else {
      ASSERT_TRUE(open_slot_menu_over_system_menu(true));
    }
    Top<save_menu_t>()->choose_slot(c.slot);
    EXPECT_EQ(OpenMenuCount(), c.menusLeft) << c.fromScript;
    EXPECT_EQ(TopBoxLines(), Sjis({"ゲームデータを保存しました。"})) << c.fromScript;
    close_all_menus();
  }
}

// The answer to a question can come when the menu that asked has gone: the save is made, and
// nothing of the menu is touched.
TEST_F(SaveLoadMenus, AnAnswerAfterTheMenuHasGoneReachesNoMenu) {
  WriteSaves(1, 1);
  {
    auto menu = OpenMenu<save_menu_t>(false);
    menu->choose_slot(1);
    menu->close(false);
  }
  ASSERT_EQ(OpenMenuCount(), 1);
  Top<messagebox_t>()->finish(IDYES);
  EXPECT_EQ(std::string(HeaderText(SlotTable()[1].header.label)), "now");
  EXPECT_EQ(TopBoxLines(), Sjis({"ゲームデータを保存しました。"}));
}

// Switching keeps the page: the load menu's automatic page gives the save menu the last regular
// page shown.
TEST_F(SaveLoadMenus, SwitchingFromTheAutoPageLandsOnTheLastRegularPage) {
  auto load = OpenMenu<load_menu_t>(true);
  load->show_page(3);
  load->show_page(kAutoPage);
  sounds.clear();
  ASSERT_TRUE(load->switch_menu(kSlotMenuSave, 0, true));
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"});
  ASSERT_EQ(OpenMenuCount(), 1) << "the load menu gave its place";
  save_menu_t* save = Top<save_menu_t>();
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->current_page, 3);
  EXPECT_TRUE(save->closable);

  ASSERT_TRUE(save->switch_menu(kSlotMenuLoad, 0, false));
  EXPECT_EQ(Top<load_menu_t>()->current_page, 3);
}

// The mode tabs: the other menu's tab switches while that is allowed, and a permission taken away
// since the menu was built refuses with its notice, as the version check refuses the import menu;
// the own tab leaves a mode, and refuses in mode 0.
TEST_F(SaveLoadMenus, TheModeTabsSwitchOnlyWhileTheOtherMenuIsAllowed) {
  auto load = OpenMenu<load_menu_t>(true);
  ASSERT_TRUE(load->has_mode_tabs);
  const menu2::GridT saveTab{0, 0}, loadTab{0, 1};

  sounds.clear();
  load->on_mode_tab_select(*load->mode_tabs, true, &loadTab);
  EXPECT_EQ(sounds, std::vector<std::string>{"se003"});
  ASSERT_TRUE(load->set_mode(-1, 3, false));  // deleting
  sounds.clear();
  load->on_mode_tab_select(*load->mode_tabs, true, &loadTab);
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"});
  EXPECT_EQ(load->mode, 0) << "the own tab leaves the mode";
  EXPECT_EQ(load->caption, load->default_caption());

  SetSystemFlag(kSaveSwitch, false);
  sounds.clear();
  load->on_mode_tab_select(*load->mode_tabs, true, &saveTab);
  EXPECT_EQ(TopBoxLines(), Sjis({"セーブ禁止です。"}));
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"});
  Top<messagebox_t>()->finish(IDOK);
  EXPECT_EQ(Top<load_menu_t>(), load.get()) << "the load menu stays as it was";

  sounds.clear();
  EXPECT_FALSE(load->switch_menu(kSlotMenuImport, 0, true)) << "no earlier game installed here";
  EXPECT_FALSE(TopBoxLines().empty()) << "the version check's refusal";
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"});
  Top<messagebox_t>()->finish(IDOK);
  EXPECT_FALSE(load->switch_menu(kSlotMenuSave, 0, false));
  EXPECT_EQ(Top<load_menu_t>(), load.get()) << "without notice, nothing shown";

  SetSystemFlag(kSaveSwitch, true);
  load->on_mode_tab_select(*load->mode_tabs, true, &saveTab);
  EXPECT_NE(Top<save_menu_t>(), nullptr);
  EXPECT_EQ(OpenMenuCount(), 1);
}

// A slot menu that a script opened keeps every other slot menu out and stays through the close
// keys; the scenario's reset closes it by its kind.
TEST_F(SaveLoadMenus, AScriptsSlotMenuKeepsTheOthersOut) {
  ASSERT_TRUE(open_save_menu(true));
  EXPECT_TRUE(is_slot_menu_open());
  EXPECT_FALSE(open_save_menu(false));
  EXPECT_FALSE(open_load_menu(false));
  EXPECT_FALSE(open_load_menu(true));
  EXPECT_TRUE(open_system_menu());
  EXPECT_TRUE(close_menus(false));
  ASSERT_EQ(OpenMenuCount(), 1);
  EXPECT_FALSE(close_script_load_menu());
  EXPECT_TRUE(close_script_save_menu());
  EXPECT_FALSE(is_slot_menu_open());

  ASSERT_TRUE(open_load_menu(false));
  EXPECT_TRUE(open_save_menu(false)) << "the player's menus do not keep each other out";
}

}  // namespace
}  // namespace slot_screen_test
