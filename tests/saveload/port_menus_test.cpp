// The import and export menus: which cells each lets the player choose, a take-over through the
// import menu, an export from the source menu into a slot of the earlier game, and answers that
// arrive after their menu has gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/version.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog_template.h"
#include "saveload/export_menus.h"
#include "saveload/import_menu.h"
#include "saveload/install_saveload_services.h"
#include "saveload/menu_operations.h"
#include "saveload/message_box.h"
#include "saveload/save_file.h"
#include "script/lua_scripter.h"
#include "script/script_stack.h"
#include "tests/core/program_file_fixture.h"
#include "tests/saveload/slot_screen_fixture.h"

namespace {

using save_test::Bytes;
using save_test::DiskPath;
using save_test::ReadDisk;
using variables_t = std::vector<std::pair<const char*, int32_t>>;

class PortMenus : public slot_screen_test::SlotScreenFixture {
 protected:
  // The earlier game installed in version 1.03, as the machine's settings record it; the run finds
  // it once, at its first check.
  static void SetUpTestSuite() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(std::getenv("HOME")) / "earlier-game";
    save_test::WriteDisk((folder / "corvalis.exe").string(),
                         program_file_fixture::ProgramFile(
                             program_file_fixture::VersionInfo({1, 3, 0, 7}, u"Corvalis")));
    std::string location;
    for (char c : platform::ToGamePath(folder.string()) + "\\") {
      location += c;
      if (c == '\\') location += c;
    }
    const std::string machine = platform::RegistryMachineFilePath();
    fs::create_directories(fs::path(machine).parent_path());
    std::ofstream(machine) << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                              "CurrentVersion\\Uninstall\\Corvalis_is1]\n"
                              "\"InstallLocation\"=\""
                           << location << "\"\n";
  }

  void SetUp() override {
    SlotScreenFixture::SetUp();
    earlierFolder_ = std::filesystem::path(EarlierDisk(0)).parent_path();
    std::filesystem::remove_all(earlierFolder_);
    std::filesystem::create_directories(earlierFolder_);
  }
  void TearDown() override {
    SlotScreenFixture::TearDown();
    std::filesystem::remove_all(earlierFolder_);
  }

  static std::string EarlierDisk(int32_t slot) {
    return DiskPath(SlotFileName(PathKey::kEarlierSave, slot));
  }

  // A save under the key (this game's or the earlier game's) made with the variables.
  static void WriteSaveWith(PathKey key, int32_t slot, const char* label,
                            const variables_t& variables) {
    ClearScriptVars();
    for (const auto& [name, value] : variables) SetScriptVar(name, value);
    ASSERT_TRUE(WriteSaveFile(SlotFileName(key, slot), save_test::MakeSave(label)));
    ClearScriptVars();
    ForgetSlotTable();
  }

  // The newest menu on the stack.
  template <typename Menu>
  static Menu* Top() {
    return open_menus().empty() ? nullptr : dynamic_cast<Menu*>(open_menus().back().get());
  }
  // The text of the newest box, its rows joined by CR LF as it was given.
  static std::string BoxText() {
    const auto* box = Top<messagebox_t>();
    if (box == nullptr) return {};
    std::string text;
    for (size_t row = 0; row < box->menu->GetRowCount(); ++row) {
      if (box->menu->RowAt(row).value != 0) break;  // the buttons
      if (!text.empty()) text += "\r\n";
      text += box->menu->RowAt(row).text;
    }
    return text;
  }
  static void Answer(int32_t result) {
    auto* box = Top<messagebox_t>();
    ASSERT_NE(box, nullptr);
    box->finish(result);
  }

  // Whether each cell built so far can be chosen, by slot.
  static std::map<int32_t, bool> Choosable(const save_load_menu_t& menu) {
    std::map<int32_t, bool> choosable;
    for (const auto& cell : menu.cells) choosable[cell.slot] = cell.choosable;
    return choosable;
  }

  std::filesystem::path earlierFolder_;
};

TEST_F(PortMenus, EachMenuLetsThePlayerChooseOnlyTheSavesThatMayCross) {
  // The earlier game's saves count the continue bit 0 and guild rank 10; this game's the continue
  // bit 1 and guild rank 16. Difficulty must not be negative; absent variables count as 0.
  const struct {
    variables_t variables;
    bool earlier, own;
  } saves[] = {
      {{{"ContinueFlag", 1}}, true, false},
      {{{"ContinueFlag", 2}}, false, true},
      {{{"GuildRank", 9}}, false, false},
      {{{"GuildRank", 10}}, true, false},
      {{{"GuildRank", 15}}, true, false},
      {{{"GuildRank", 16}}, true, true},
      {{{"GuildRank", 16}, {"Difficulty", -1}}, false, false},
      {{{"ContinueFlag", 3}, {"Difficulty", 2}}, true, true},
  };
  std::map<int32_t, bool> earlier, own, destination;
  for (int32_t slot = 0; slot < 10; ++slot) {
    const bool written = slot < static_cast<int32_t>(std::size(saves));
    if (written) {
      WriteSaveWith(PathKey::kEarlierSave, slot, "earlier", saves[slot].variables);
      WriteSaveWith(PathKey::kSave, slot, "own", saves[slot].variables);
    }
    earlier[slot] = written && saves[slot].earlier;
    own[slot] = written && saves[slot].own;
    destination[slot] = true;  // with a save or without
  }

  ASSERT_TRUE(open_import_menu());
  EXPECT_EQ(Choosable(*Top<direct_import_menu_t>()), earlier);
  close_all_menus();
  ASSERT_TRUE(open_export_menu());
  EXPECT_EQ(Choosable(*Top<export_src_menu_t>()), own);
  close_all_menus();
  open_menus().push_back(std::make_shared<export_dest_menu_t>(false, 0, 0, nullptr, 1));
  EXPECT_EQ(Choosable(*Top<export_dest_menu_t>()), destination);
}

// The take-over restarts this game's "start" script at "transfer"; the scenario's reset closes the
// menus through the save menus' services.
class PortMenusWithScripts : public PortMenus {
 protected:
  void SetUp() override {
    PortMenus::SetUp();
    InstallSaveLoadServices();
    WriteScript("_global", "function reload() end");
    WriteScript("start",
                "function _start_exist_(label) return true end\n"
                "function _start_jump_(label) end\n"
                "function _start_loop_(label) return nil end\n");
  }
  void TearDown() override {
    DestroyScriptManager();
    PortMenus::TearDown();
  }
};

TEST_F(PortMenusWithScripts, ATakeOverAsksThenStartsThisGameFromTheEarlierSave) {
  WriteSaveWith(PathKey::kEarlierSave, 2, "earlier", {{"GuildRank", 10}, {"V", 7}});
  save_test::WriteDisk(EarlierDisk(3), Bytes{'Z', 'F', 1, 0});
  ASSERT_TRUE(open_import_menu());
  auto* menu = Top<direct_import_menu_t>();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->closable) << "a script's menu";
  EXPECT_EQ(menu->caption, SjisText("『Corvalis』から引き継ぐデータを選んでください"));

  menu->choose_slot(3);  // shown as empty, chosen all the same
  EXPECT_EQ(menu->pending_slot, 3);
  EXPECT_EQ(BoxText(), SjisText("『Corvalis』のデータを\r\n引き継ぎます。よろしいですか？"));
  Answer(IDYES);
  EXPECT_EQ(BoxText(), SjisText("ゲームデータのロードに失敗しました。"));
  Answer(IDOK);
  ASSERT_EQ(Top<direct_import_menu_t>(), menu) << "a failed take-over keeps the menu";
  EXPECT_EQ(menu->pending_slot, -1);

  menu->choose_slot(2);
  Answer(IDYES);
  EXPECT_EQ(GetScriptVar("V"), 7);
  EXPECT_STREQ(GetCurrentScriptName(), "start");
  EXPECT_STREQ(GetCurrentScriptLabel(), "transfer");
  EXPECT_TRUE(open_menus().empty()) << "the restart closes every menu";
}

TEST_F(PortMenus, AnExportAsksBeforeOverwritingAndGoesBackToTheSourceWhenDone) {
  WriteSaveWith(PathKey::kSave, 12, "mine", {{"GuildRank", 16}});
  WriteSaveWith(PathKey::kSave, 13, "not yet", {{"GuildRank", 15}});
  WriteSaveWith(PathKey::kEarlierSave, 0, "old", {});
  const Bytes old = ReadDisk(EarlierDisk(0));
  ASSERT_TRUE(open_export_menu());
  ASSERT_NE(Top<export_src_menu_t>(), nullptr);
  EXPECT_EQ(Top<export_src_menu_t>()->caption,
            SjisText("『Corvalis』へ引き継がせるデータを選んでください"));
  EXPECT_EQ(Top<export_src_menu_t>()->current_page, 1) << "the newest save's page";

  Top<export_src_menu_t>()->choose_slot(13);
  EXPECT_EQ(sounds, std::vector<std::string>{"se003"}) << "a source that may not cross";
  Top<export_src_menu_t>()->choose_slot(12);
  auto* destination = Top<export_dest_menu_t>();
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(destination->export_source, 12);
  EXPECT_EQ(destination->current_page, 1);
  EXPECT_EQ(destination->caption,
            SjisText("『Corvalis』へ引き継がせるデータの保存先を選んでください"));

  sounds.clear();
  destination->choose_slot(0);
  EXPECT_EQ(
      BoxText(),
      std::string(SjisText("『")) + GetProductName() +
          SjisText("』の引き継ぎデータを\r\n001『old』に\r\n上書き保存します。よろしいですか？"));
  Answer(IDNO);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se002"})) << "the box itself is silent";
  EXPECT_EQ(Top<export_dest_menu_t>(), destination);
  EXPECT_EQ(ReadDisk(EarlierDisk(0)), old);

  destination->choose_slot(0);
  Answer(IDYES);
  SaveData exported;
  ASSERT_TRUE(ReadSaveFile(SlotFileName(PathKey::kEarlierSave, 0), &exported));
  EXPECT_EQ(HeaderText(exported.header.script), "start");
  EXPECT_EQ(HeaderText(exported.header.title), "transfer");
  EXPECT_EQ(BoxText(), SjisText("ゲームデータを保存しました。"));
  sounds.clear();
  Answer(IDOK);
  ASSERT_NE(Top<export_src_menu_t>(), nullptr) << "back to the source menu";
  EXPECT_EQ(Top<export_src_menu_t>()->current_page, 1);
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"});

  // An empty slot is written without a question.
  Top<export_src_menu_t>()->choose_slot(12);
  Top<export_dest_menu_t>()->choose_slot(5);
  EXPECT_EQ(BoxText(), SjisText("ゲームデータを保存しました。"));
  EXPECT_TRUE(std::filesystem::exists(EarlierDisk(5)));
}

TEST_F(PortMenus, CancelsGoBackAStepAndARefusedDestinationGoesBackToTheSource) {
  WriteSaveWith(PathKey::kSave, 12, "mine", {{"ContinueFlag", 2}});
  ASSERT_TRUE(open_import_menu());
  Top<direct_import_menu_t>()->choose_slot(-1);
  EXPECT_TRUE(open_menus().empty());

  ASSERT_TRUE(open_export_menu());
  const auto to_destination = [] {
    Top<export_src_menu_t>()->choose_slot(12);
    ASSERT_NE(Top<export_dest_menu_t>(), nullptr);
  };
  to_destination();
  sounds.clear();
  Top<export_dest_menu_t>()->choose_slot(-1);
  ASSERT_NE(Top<export_src_menu_t>(), nullptr);
  EXPECT_EQ(Top<export_src_menu_t>()->current_page, 1) << "on the same page";
  EXPECT_TRUE(sounds.empty());

  to_destination();
  sounds.clear();
  Top<export_dest_menu_t>()->choose_slot(100);
  EXPECT_NE(Top<export_src_menu_t>(), nullptr) << "no automatic slot of the earlier game";
  EXPECT_EQ(sounds, std::vector<std::string>{"se003"});

  to_destination();
  WriteSaveWith(PathKey::kSave, 12, "mine", {});  // no longer allowed to cross
  Top<export_dest_menu_t>()->choose_slot(0);
  EXPECT_NE(Top<export_src_menu_t>(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(EarlierDisk(0)));

  Top<export_src_menu_t>()->choose_slot(-1);
  EXPECT_TRUE(open_menus().empty());
}

TEST_F(PortMenus, AnswersThatArriveAfterTheirMenuHasGoneDoNothing) {
  WriteSaveWith(PathKey::kSave, 12, "mine", {{"GuildRank", 16}});
  WriteSaveWith(PathKey::kEarlierSave, 0, "old", {});
  const Bytes old = ReadDisk(EarlierDisk(0));
  // The box the destination menu opened for the slot, the menu itself gone.
  const auto destination_asking_for = [](int32_t slot) {
    const auto destination = std::make_shared<export_dest_menu_t>(false, 0, 0, nullptr, 12);
    open_menus().push_back(destination);
    destination->choose_slot(slot);
    const std::shared_ptr<toplevel_menu_t> box = open_menus().back();
    destination->close(false);
    return box;
  };

  auto box = destination_asking_for(0);
  sounds.clear();
  dynamic_cast<messagebox_t&>(*box).finish(IDYES);
  EXPECT_EQ(ReadDisk(EarlierDisk(0)), old) << "nothing exported";
  EXPECT_TRUE(open_menus().empty());
  EXPECT_TRUE(sounds.empty());

  box = destination_asking_for(5);  // an empty slot: the "done" notice at once
  dynamic_cast<messagebox_t&>(*box).finish(IDOK);
  EXPECT_TRUE(open_menus().empty()) << "no source menu comes back";
}

}  // namespace
