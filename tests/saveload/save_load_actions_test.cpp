// The save and load actions as the player meets them: what asks and what does not, the voices,
// sounds, boxes and result in their order, a "no" that changes nothing, failures reported, and the
// main window's slot commands and quick buttons reaching them with their own arguments.
#include "saveload/save_load_actions.h"

#include <set>
#include <string>
#include <vector>

#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"
#include "saveload/install_saveload_services.h"
#include "saveload/message_box.h"
#include "saveload/save_capture.h"
#include "saveload/save_write.h"
#include "scenario/scenario_process.h"
#include "script/lua_scripter.h"
#include "script/script_stack.h"
#include "services/save_menus.h"
#include "shell/window/accelerators.h"
#include "shell/window/menu_commands.h"
#include "tests/saveload/menu_layer_fixture.h"
#include "tests/saveload/save_fixture.h"

namespace save_test {
namespace {

constexpr const char* kAllHooks[] = {"voice_pre_save", "voice_pre_save_no_ask", "voice_post_save",
                                     "voice_pre_load", "voice_pre_load_no_ask", "voice_post_load"};

// The menu layer's window, input and sound listener, set up beside the save folder.
class MenuLayer : public menu_layer_test::MenuLayerFixture {
 public:
  using MenuLayerFixture::SetUp;
  using MenuLayerFixture::TearDown;
  void TestBody() override {}
};

class SaveLoadActions : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    layer_.SetUp();
    savedMenus_ = SaveMenusServices();
    InstallSaveLoadServices();
    // Sounds and hooks go into one list, so that their order shows.
    menu_sound_output = [this](const char* name) { events_.emplace_back(name); };
    SetDebugOutputSink([this](std::string_view text) {
      log_ += text;
      if (text.starts_with("voice_")) events_.emplace_back(text);
    });
    for (const char* name : {"_cmdlist", "_variable", "_macro", "_global"}) WriteScript(name, "");
    WriteScript("story",
                "function _story_exist_(label) return true end\n"
                "function _story_jump_(label) end\n"
                "function _story_loop_(label) return nil end\n");
    WriteHooks(std::set<std::string>(std::begin(kAllHooks), std::end(kAllHooks)));
  }
  void TearDown() override {
    layer_.TearDown();
    DestroyScriptManager();
    SaveMenusServices() = savedMenus_;
    SaveFixture::TearDown();
  }

  // A "system" script that answers the given hook labels (each prints its label) and no others.
  void WriteHooks(const std::set<std::string>& answered) {
    std::string table;
    for (const std::string& label : answered) table += "[\"" + label + "\"] = true, ";
    WriteScript("system", "local answered = {" + table +
                              "}\n"
                              "function _system_jump_(label)\n"
                              "  if not answered[label] then error('no hook ' .. label) end\n"
                              "  print(label)\n"
                              "end\n"
                              "function _system_loop_(label) return 'r', nil, nil end\n");
  }

  // A save point named `label` with the variable "V" set to v, which the next save writes.
  static void SavePoint(const char* label, int32_t v = 1) {
    ASSERT_TRUE(ExecScript("story", "top"));
    SetScriptVar("V", v);
    ASSERT_EQ(PushGameData(label, nullptr, false), 0);
  }

  saveload_result_callback Recorder() {
    return
        [this](SAVELOAD_RESULT result) { events_.push_back("result " + std::to_string(result)); };
  }

  // The newest box of the layer, or null when the newest menu is none.
  static messagebox_t* TopBox() {
    if (open_menus().empty()) return nullptr;
    return dynamic_cast<messagebox_t*>(open_menus().back().get());
  }
  // The box's text lines (the rows before its buttons).
  static std::vector<std::string> Lines(const messagebox_t& box) {
    std::vector<std::string> lines;
    for (size_t row = 0; row < box.menu->GetRowCount() && box.menu->RowAt(row).value == 0; ++row)
      lines.push_back(box.menu->RowAt(row).text);
    return lines;
  }
  static std::vector<std::string> Sjis(std::initializer_list<const char*> lines) {
    std::vector<std::string> texts;
    for (const char* line : lines) texts.emplace_back(SjisText(line));
    return texts;
  }
  static std::string SlotLabel(int32_t slot) {
    SaveSlotInfo info;
    ReadSaveSlotInfo(SlotFileName(PathKey::kSave, slot), &info);
    return std::string(HeaderText(info.header.label));
  }
  std::vector<std::string> TakeEvents() { return std::exchange(events_, {}); }

  using Events = std::vector<std::string>;
  MenuLayer layer_;
  save_menus_services savedMenus_;
  Events events_;
};

TEST_F(SaveLoadActions, AConfirmedOverwriteAsksThenSavesAndNotifies) {
  WriteSlot(4, "old");
  SavePoint("new");
  SaveAndNotify(4, 0, true, 0, 0, Recorder());
  EXPECT_EQ(TakeEvents(), (Events{"voice_pre_save", "se001"}));
  messagebox_t* question = TopBox();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(Lines(*question),
            Sjis({"   『new』を", "005『old』に", "上書き保存します。よろしいですか？"}));
  EXPECT_TRUE(question->silent && !question->ok_only && question->closable);
  EXPECT_EQ(SlotLabel(4), "old") << "nothing written before the answer";

  question->finish(IDYES);
  EXPECT_EQ(TakeEvents(), (Events{"result 0", "voice_post_save"}));
  EXPECT_EQ(SlotLabel(4), "new");
  ASSERT_EQ(open_menus().size(), 1u);
  EXPECT_EQ(Lines(*TopBox()), Sjis({"ゲームデータを保存しました。"})) << "notice 0 tells of a save";
  EXPECT_TRUE(TopBox()->ok_only && TopBox()->closable);
  EXPECT_TRUE(boxes_.empty()) << "the save itself shows no box of its own";
}

TEST_F(SaveLoadActions, WhatSavesAtOnceWithoutAQuestion) {
  struct Case {
    const char* what;
    int32_t slot;
    bool used;
    int32_t ask;
  };
  for (const Case& c : {Case{"an empty slot", 3, false, 0}, Case{"ask -1 over a save", 3, true, -1},
                        Case{"an automatic slot", 100, true, 1}}) {
    if (c.used) WriteSlot(c.slot, "old");
    ForgetSlotTable();
    SavePoint("new");
    TakeEvents();
    SaveAndNotify(c.slot, 0, false, c.ask, 0, Recorder());
    EXPECT_EQ(TakeEvents(), (Events{"voice_pre_save_no_ask", "result 0", "voice_post_save"}))
        << c.what;
    EXPECT_EQ(SlotLabel(c.slot), "new") << c.what;
    ASSERT_EQ(open_menus().size(), 1u) << c.what;
    EXPECT_EQ(Lines(*TopBox()), Sjis({"ゲームデータを保存しました。"})) << c.what;
    EXPECT_FALSE(TopBox()->closable) << c.what;
    close_all_menus();
  }
}

// The save screen's result closes every menu as the notice opens: the notice stands on the layer
// those menus stood on, over its picture of the scene, not on a new layer whose picture would be
// the last frame, closed menus and all.
TEST_F(SaveLoadActions, TheNoticeOfASaveThatClosesTheMenusKeepsTheirLayer) {
  SavePoint("new");
  open_menus().push_back(std::make_shared<messagebox_t>(true, "menu", nullptr, MB_OK, nullptr));
  const toplevel_t* layer = open_menus().back()->layer.get();
  SaveAndNotify(3, 0, true, 0, 0, [](SAVELOAD_RESULT) { close_menus(true); });
  ASSERT_EQ(open_menus().size(), 1u);
  EXPECT_EQ(Lines(*TopBox()), Sjis({"ゲームデータを保存しました。"}));
  EXPECT_EQ(TopBox()->layer.get(), layer);
}

TEST_F(SaveLoadActions, QuickSaveShowsNothingButAFailure) {
  WriteSlot(0, "old");
  SavePoint("new");
  EXPECT_FALSE(do_slot_command(kFirstSaveCommand, -1, -1));
  EXPECT_EQ(TakeEvents(), (Events{"voice_pre_save_no_ask", "voice_post_save"}));
  EXPECT_EQ(SlotLabel(0), "new");
  EXPECT_TRUE(open_menus().empty()) << "neither question nor notice";

  WriteHooks({});
  do_slot_command(kFirstSaveCommand, -1, -1);
  EXPECT_EQ(TakeEvents(), (Events{"se001"})) << "without its hook, se001 stands for the voice";

  CurrentSaveData() = SaveData{};  // no save point: nothing can be written
  do_slot_command(kFirstSaveCommand, -1, -1);
  EXPECT_EQ(TakeEvents(), (Events{"se003"}));
  ASSERT_EQ(open_menus().size(), 1u);
  EXPECT_EQ(Lines(*TopBox()), Sjis({"ゲームデータの保存に失敗しました。"}));
  EXPECT_FALSE(TopBox()->closable) << "a window command's box";
}

TEST_F(SaveLoadActions, AConfirmedLoadRestoresTheGameWithoutANoticeAtNoticeZero) {
  SavePoint("saved", 5);
  ASSERT_EQ(SaveGameData(kFirstSaveCommand + 7, false, false), 0);
  SavePoint("live", 9);
  TakeEvents();
  LoadAndNotify(7, 0, true, 0, 0, Recorder(), false);
  EXPECT_EQ(TakeEvents(), (Events{"voice_pre_load", "se001"}));
  ASSERT_NE(TopBox(), nullptr);
  EXPECT_EQ(Lines(*TopBox()), Sjis({"『saved』を", "ロードします。よろしいですか？"}));
  EXPECT_TRUE(TopBox()->silent);

  TopBox()->finish(IDYES);
  EXPECT_EQ(TakeEvents(), (Events{"result 0", "voice_post_load"}));
  EXPECT_EQ(GetScriptVar("V"), 5);
  EXPECT_TRUE(open_menus().empty()) << "no notice for a load at notice 0";

  LoadAndNotify(7, 0, false, -1, 1, Recorder(), false);
  EXPECT_EQ(TakeEvents(), (Events{"voice_pre_load_no_ask", "result 0", "voice_post_load"}));
  ASSERT_EQ(open_menus().size(), 1u);
  EXPECT_EQ(Lines(*TopBox()), Sjis({"ゲームデータをロードしました。"})) << "notice 1 tells";
}

TEST_F(SaveLoadActions, LoadingWhatIsNotThereFailsIntoTheWarning) {
  SavePoint("live", 9);
  TakeEvents();
  LoadAndNotify(2, 0, true, 0, 0, Recorder(), false);
  ASSERT_NE(TopBox(), nullptr);
  EXPECT_EQ(Lines(*TopBox()), Sjis({"『』を", "ロードします。よろしいですか？"}))
      << "an empty slot asks with an empty name";
  TopBox()->finish(IDYES);
  EXPECT_EQ(TakeEvents(), (Events{"voice_pre_load", "se001", "result 1", "se003"}));
  ASSERT_EQ(open_menus().size(), 1u);
  EXPECT_EQ(Lines(*TopBox()), Sjis({"ゲームデータのロードに失敗しました。"}));
  EXPECT_TRUE(TopBox()->closable);
  close_all_menus();

  LoadAndNotify(100, 0, false, 1, 0, Recorder(), false);
  EXPECT_EQ(TakeEvents(), (Events{"voice_pre_load_no_ask", "result 1", "se003"}))
      << "an automatic slot never asks";
  EXPECT_EQ(Lines(*TopBox()), Sjis({"ゲームデータのロードに失敗しました。"}));
  EXPECT_EQ(GetScriptVar("V"), 9) << "the game goes on as it was";
}

TEST_F(SaveLoadActions, NoChangesNothing) {
  WriteSlot(6, "old");
  SavePoint("new", 9);
  TakeEvents();
  SaveAndNotify(6, 0, true, 0, 0, Recorder());
  TopBox()->finish(IDNO);
  EXPECT_EQ(TakeEvents(), (Events{"voice_pre_save", "se001", "result -1", "se002"}));
  EXPECT_EQ(SlotLabel(6), "old");

  LoadAndNotify(6, 0, true, 0, 0, Recorder(), false);
  TopBox()->finish(IDNO);
  EXPECT_EQ(TakeEvents(), (Events{"voice_pre_load", "se001", "result -1", "se002"}));
  EXPECT_EQ(GetScriptVar("V"), 9);

  LoadAndNotify(6, 0, true, 0, 0, Recorder(), true);
  EXPECT_EQ(Lines(*TopBox()), Sjis({"『Corvalis』のデータを", "引き継ぎます。よろしいですか？"}))
      << "a take-over names the earlier game";
  TopBox()->finish(IDNO);
  EXPECT_TRUE(open_menus().empty());
}

TEST_F(SaveLoadActions, AnIdNeitherSaveNorLoadOnlyRefuses) {
  for (int32_t id : {0, kFirstLoadCommand - 1, kFirstLoadCommand + kSaveSlotCount,
                     kFirstSaveCommand + kSaveSlotCount}) {
    EXPECT_FALSE(do_slot_command(id, 0, 0)) << id;
    EXPECT_EQ(TakeEvents(), (Events{"se003"})) << id;
    EXPECT_TRUE(open_menus().empty()) << id;
  }
  EXPECT_TRUE(do_slot_command(kFirstLoadCommand + 109, -1, -1)) << "a load id";
}

// A number outside the slot table is never read as an entry: it saves or loads nothing and says so.
TEST_F(SaveLoadActions, ANumberThatIsNoSlotFailsIntoTheWarning) {
  SavePoint("new");
  TakeEvents();
  for (int32_t slot : {-1, kSaveSlotCount}) {
    SaveAndNotify(slot, 0, true, 0, 0, Recorder());
    EXPECT_EQ(TakeEvents(), (Events{"voice_pre_save_no_ask", "result 4", "se003"})) << slot;
    ASSERT_NE(TopBox(), nullptr) << slot;
    EXPECT_EQ(Lines(*TopBox()), Sjis({"ゲームデータの保存に失敗しました。"})) << slot;
    close_all_menus();
  }
}

// The main window's menu items and quick commands, and the scenario's quick buttons through the
// same service, with the arguments each passes.
TEST_F(SaveLoadActions, TheWindowsCommandsReachTheActions) {
  WriteSlot(0, "quick");
  WriteSlot(4, "old");
  SavePoint("new");
  struct Case {
    const char* what;
    WPARAM command;
    Events events;
    const char* box;  // the first line of the box left open, null for none
  };
  const Case cases[] = {
      {"menu click on a save", MAKEWPARAM(40404, 0), {"voice_pre_save", "se001"}, "   『new』を"},
      {"posted, asking",
       MAKEWPARAM(40404, kSlotCommandAsk),
       {"voice_pre_save", "se001"},
       "   『new』を"},
      {"posted, not asking",
       MAKEWPARAM(40404, kSlotCommandNoAsk),
       {"voice_pre_save_no_ask", "voice_post_save"},
       "ゲームデータを保存しました。"},
      {"quick save",
       MAKEWPARAM(kCmdQuickSave, 1),
       {"voice_pre_save_no_ask", "voice_post_save"},
       nullptr},
      {"quick load", MAKEWPARAM(kCmdQuickLoad, 1), {"voice_pre_load", "se001"}, "『new』を"},
      {"menu click on a load", MAKEWPARAM(40204, 0), {"voice_pre_load", "se001"}, "『new』を"},
  };
  for (const Case& c : cases) {
    RunMenuCommand(MainWindow, c.command, 0);
    EXPECT_EQ(TakeEvents(), c.events) << c.what;
    if (c.box == nullptr) {
      EXPECT_TRUE(open_menus().empty()) << c.what;
      continue;
    }
    ASSERT_NE(TopBox(), nullptr) << c.what;
    EXPECT_EQ(Lines(*TopBox()).front(), SjisText(c.box)) << c.what;
    EXPECT_FALSE(TopBox()->closable) << c.what;
    close_all_menus();
  }
  EXPECT_EQ(SlotLabel(0), "new") << "the quick save went to slot 0";
}

}  // namespace
}  // namespace save_test
