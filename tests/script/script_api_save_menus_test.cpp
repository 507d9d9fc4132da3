// The slot-menu and take-over script functions: what each hands to the save menus' table (faked
// here) and what the script gets back.
#include <cstdint>
#include <string>
#include <vector>

#include "script_test_support.h"
#include "services/save_menus.h"

namespace {

// Every call the fake entries saw, as "name(argument)", and the answer they all give.
std::vector<std::string> saveMenuCalls;
bool answer = false;

bool Record(const std::string& call) {
  saveMenuCalls.push_back(call);
  return answer;
}

class SaveMenuScriptFunctionsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    saved_ = SaveMenusServices();
    saveMenuCalls.clear();
    save_menus_services& t = SaveMenusServices();
    t.open_save_menu = [](int32_t a) { return Record("save(" + std::to_string(a) + ")"); };
    t.open_load_menu = [](int32_t a) { return Record("load(" + std::to_string(a) + ")"); };
    t.open_import_menu = [] { return Record("import()"); };
    t.open_export_menu = [] { return Record("export()"); };
    t.check_takeover_version = [](uint32_t minimum) {
      return Record("check(" + std::to_string(minimum) + ")");
    };
  }
  void TearDown() override {
    SaveMenusServices() = saved_;
    ScriptTest::TearDown();
  }

  save_menus_services saved_;
  LuaFixtureState s_;
};

// Menus opened by a script are marked as such (1); the checks ask for 1.00 and 1.03; each function
// gives the table's answer back, whichever it is.
TEST_F(SaveMenuScriptFunctionsTest, EachFunctionAsksItsEntryAndReturnsTheAnswer) {
  struct Case {
    const char* call;
    const char* reached;
  };
  const Case cases[] = {
      {"_SaveMenu()", "save(1)"},
      {"_LoadMenu()", "load(1)"},
      {"_ImportMenu()", "import()"},
      {"_ExportMenu()", "export()"},
      {"_IsAvailableImport()", "check(16777216)"},  // 0x01000000
      {"_IsAvailableExport()", "check(16973824)"},  // 0x01030000
  };
  for (const Case& c : cases) {
    for (bool given : {true, false}) {
      answer = given;
      saveMenuCalls.clear();
      EXPECT_EQ(s_.Text("tostring(" + std::string(c.call) + ")"), given ? "true" : "false")
          << c.call;
      EXPECT_EQ(saveMenuCalls, std::vector<std::string>{c.reached}) << c.call;
    }
  }
}

// An argument none of them takes raises the script error before anything is opened or asked.
TEST_F(SaveMenuScriptFunctionsTest, AnArgumentIsRefusedBeforeTheTableIsReached) {
  for (const char* name : {"_SaveMenu", "_LoadMenu", "_ImportMenu", "_ExportMenu",
                           "_IsAvailableImport", "_IsAvailableExport"}) {
    EXPECT_FALSE(s_.Run(std::string(name) + "(1)")) << name;
  }
  EXPECT_TRUE(saveMenuCalls.empty());
}

}  // namespace
