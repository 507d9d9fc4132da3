// The notices the sample shows where its scene ends, one after another as each closes: the quest
// result, the harvest and the title selector. Nothing is missing there, so no lacks notice opens
// and the lack list stays empty. The notices' openers are played by the test.
#include <fstream>
#include <iterator>

#include "tests/gamedata/script_api_tables.h"

namespace gamedata_test {
namespace {

class SceneEndNoticesScriptTest : public ScriptApiTables {
 protected:
  void SetUp() override {
    ScriptApiTables::SetUp();
    Run("MENUTYPE_QuestResult, MENUTYPE_HarvestResult = 6, 7 "
        "MENUTYPE_TitleSelector, MENUTYPE_Lacks = 9, 10 "
        "vars, opened = {}, {} "
        "function GetVar(name) return vars[name] or 0 end "
        "function SetVar(name, value) vars[name] = value end "
        "function trace(module, what) end "
        "function get_menu_state_(kind) return nil end "
        "function add_quest_reward(quest) return true end "
        "function set_ginf_i_(code, index, value) return true end "
        "function get_uinf_s_(race, code, index) return '' end "
        "local function opener(name) return function() opened[#opened + 1] = name return true "
        "end end "
        "show_quest_result_ = opener('quest result') "
        "show_harvest_result_ = opener('harvest') "
        "show_lacks_ = opener('lacks') "
        "show_title_selector_ = opener('title selector')");
    std::ifstream in(CORVALIS_SAMPLE_SCRIPTS "/notices.scb", std::ios::binary);
    Run(std::string(std::istreambuf_iterator<char>(in), {}));
  }
};

TEST_F(SceneEndNoticesScriptTest, EachNoticeOpensOnceAndNoneListsLacks) {
  Run("SetVar('NoticeStep', 0)");
  int shown = 0;
  while (Bool("show_next_notice()") && shown < 10) ++shown;
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(Text("table.concat(opened, ', ')"), "quest result, harvest, title selector");
  EXPECT_TRUE(Player().lacks.empty()) << Player().lacks.size() << " lacks left pending";
}

}  // namespace
}  // namespace gamedata_test
