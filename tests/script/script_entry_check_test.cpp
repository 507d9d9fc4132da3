// Whether a module can be entered is read from its compiled code: its top level must define its
// jump and loop functions under its own name, and nothing of it runs while it is checked.
#include "script/script_entry_check.h"

#include "script/script_vars.h"
#include "tests/script/script_test_support.h"

namespace {

class ScriptEntryCheckTest : public ScriptTest {
 protected:
  void TearDown() override {
    ClearScriptVars();
    ScriptTest::TearDown();
  }
};

TEST_F(ScriptEntryCheckTest, TheTopLevelMustDefineJumpAndLoop) {
  struct Case {
    const char* what;
    const char* source;
    bool enterable;
  };
  const Case cases[] = {
      {"both as function statements",
       "function _mod_jump_(label) end\nfunction _mod_loop_(label) return nil end\n", true},
      {"one assigned, inside a block",
       "function _mod_jump_(label) end\nif true then _mod_loop_ = function() end end\n", true},
      {"no loop", "function _mod_jump_(label) end\n", false},
      {"a loop only a call would define",
       "function _mod_jump_(label) end\nfunction later() function _mod_loop_() end end\n", false},
      {"a local loop", "function _mod_jump_(label) end\nlocal function _mod_loop_() end\n", false},
      {"another module's functions",
       "function _other_jump_(label) end\nfunction _other_loop_(label) end\n", false},
      {"no script", "this is no script", false},
  };
  for (const Case& c : cases) {
    WriteScript("mod", c.source);
    EXPECT_EQ(CanEnterScript("mod"), c.enterable) << c.what;
  }
  EXPECT_FALSE(CanEnterScript("absent"));
  EXPECT_FALSE(CanEnterScript("..\\mod"));
}

// A module whose top level would change the game and then fail: checking it runs none of it.
TEST_F(ScriptEntryCheckTest, NothingOfTheModuleRuns) {
  WriteScript("busy",
              "SetVar('V', 77)\n"
              "error('ran')\n"
              "function _busy_jump_(label) end\n"
              "function _busy_loop_(label) return nil end\n");
  ScriptErrorCount() = 3;
  EXPECT_TRUE(CanEnterScript("busy"));
  EXPECT_EQ(GetScriptVar("V"), 0);
  EXPECT_EQ(ScriptErrorCount(), 3) << "the live count stays";
}

}  // namespace
