// The script manager: calls by name with typed results, the error lines with their traceback, the
// error count, print's output, refused binary chunks, the global manager's creation and the states
// made ahead for it.
#include "script/lua_scripter.h"

#include <lua.hpp>

#include <chrono>
#include <thread>

#include "script/script_vars.h"
#include "script_test_support.h"

namespace {

using ScripterTest = ScriptTest;

TEST_F(ScripterTest, MissingFunctionIsLoggedAndLeavesTheStack) {
  LuaFixtureState s;
  ASSERT_TRUE(s.Run("t = {}"));
  const int height = lua_gettop(s.lua.state);
  for (const char* name : {"t", "nothing"}) {
    output_.clear();
    EXPECT_FALSE(CallScriptFunction(s.lua, name, nullptr, nullptr, 0));
    EXPECT_NE(output_.find(std::string("script\\LuaScript : calling function<") + name +
                           "> : the function not found."),
              std::string::npos)
        << output_;
    EXPECT_EQ(ScriptErrorCount(), 1);
    EXPECT_EQ(lua_gettop(s.lua.state), height);
  }
}

TEST_F(ScripterTest, ArgumentsAndResultsKeepTheirKinds) {
  LuaFixtureState s;
  ASSERT_TRUE(s.Run("function f(a, b, c, d) return d, c, b, {}, a end"));
  const ScriptVariants args = {ScriptVariant::Boolean(true), ScriptVariant::Number(2.5),
                               ScriptVariant::String("x"), ScriptVariant{}};
  ScriptVariants results;
  ASSERT_TRUE(CallScriptFunction(s.lua, "f", &args, &results, 7));
  ASSERT_EQ(results.size(), 7u);
  EXPECT_EQ(results[0].kind, ScriptVariant::kNil);
  EXPECT_EQ(results[1].text, "x");
  EXPECT_EQ(results[2].number, 2.5);
  EXPECT_EQ(results[3].kind, ScriptVariant::kNil);  // a table reads as nil
  EXPECT_TRUE(results[4].boolean);
  EXPECT_EQ(results[5].kind, ScriptVariant::kNil);  // padded
  EXPECT_EQ(results[6].kind, ScriptVariant::kNil);
}

TEST_F(ScripterTest, RuntimeErrorLineCarriesTheTraceback) {
  LuaFixtureState s;
  ASSERT_TRUE(s.Run("function f() error('boom') end"));
  EXPECT_FALSE(CallScriptFunction(s.lua, "f", nullptr, nullptr, 0));
  EXPECT_NE(output_.find("script\\LuaScript : calling function<f> : SCRIPT RUNTIME ERROR : [string "
                         "\"test\"]:1: boom"),
            std::string::npos)
      << output_;
  EXPECT_NE(output_.find("stack traceback:"), std::string::npos);
  EXPECT_EQ(ScriptErrorCount(), 1);
}

TEST_F(ScripterTest, CompileAndRunErrorsOfAChunk) {
  LuaFixtureState s;
  EXPECT_FALSE(s.Run("function ("));
  EXPECT_NE(output_.find("script\\LuaScript : loading buffer : SCRIPT SYNTAX ERROR : "),
            std::string::npos);
  EXPECT_FALSE(s.Run("error('x')"));
  EXPECT_NE(output_.find("script\\LuaScript : executing buffer : SCRIPT RUNTIME ERROR : "),
            std::string::npos);
  EXPECT_EQ(ScriptErrorCount(), 1);  // every load starts the count again
  EXPECT_TRUE(s.Run("y = 1"));
  EXPECT_EQ(ScriptErrorCount(), 0);
}

TEST_F(ScripterTest, NestedErrorFailsASuccessfulOuterCall) {
  WriteScript("_global", "function outer() ok = _include('nested_bad') return 7 end");
  WriteScript("nested_bad", "error('inside')");
  ASSERT_TRUE(CreateScriptManager());
  ScriptVariants results;
  EXPECT_FALSE(CallScriptFunction(ScriptManager()->lua, "outer", nullptr, &results, 1));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].number, 7);
  EXPECT_NE(output_.find("executing buffer : SCRIPT RUNTIME ERROR"), std::string::npos);
  DestroyScriptManager();
}

TEST_F(ScripterTest, BinaryChunkIsRefused) {
  LuaFixtureState s;
  const std::string chunk = "\x1bLua\x51 anything";
  EXPECT_FALSE(LoadScriptBuffer(s.lua, chunk.data(), chunk.size(), "script\\bin.scb"));
  EXPECT_NE(output_.find("error: LoadScript: binary chunk refused. script\\bin.scb"),
            std::string::npos);
}

TEST_F(ScripterTest, PrintWritesTabsAfterAllButTheFirst) {
  LuaFixtureState s;
  output_.clear();
  ASSERT_TRUE(s.Run("print(1, 2, 3)"));
  EXPECT_EQ(output_, "12\t3\t\n");
}

TEST_F(ScripterTest, GlobalManagerLoadsGlobalAndCallsReload) {
  WriteScript("_global",
              "reloads = (reloads or 0) + 1 function reload() SetVar('Reloaded', reloads) end");
  SetScriptVar("Kept", 1);
  ASSERT_TRUE(CreateScriptManager());
  CLuaScripter* manager = ScriptManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(GetScriptVar("Reloaded"), 1);
  EXPECT_TRUE(CreateScriptManager());  // an existing manager is kept as it is
  EXPECT_EQ(ScriptManager(), manager);
  EXPECT_EQ(GetScriptVar("Reloaded"), 1);
  DestroyScriptManager();
  EXPECT_EQ(ScriptManager(), nullptr);
  EXPECT_FALSE(HasScriptVar("Kept"));
}

// A state made ahead is the same as one made at the call: the script API, `print` and the
// traceback are there, and each state is its own.
TEST_F(ScripterTest, StatesMadeAheadAreTakenOnceEachAndWorkAsNewOnes) {
  StartLuaStatesAhead(2);
  {
    LuaFixtureState first, second;
    EXPECT_EQ(LuaStatesAheadReady(), 0u);
    for (LuaFixtureState* s : {&first, &second}) {
      ASSERT_NE(s->lua.state, nullptr);
      EXPECT_EQ(s->Text("type(SetVar)"), "function");
      ASSERT_TRUE(s->Run("function f() error('boom') end"));
      output_.clear();
      EXPECT_FALSE(CallScriptFunction(s->lua, "f", nullptr, nullptr, 0));
      EXPECT_NE(output_.find("stack traceback:"), std::string::npos) << output_;
    }
    ASSERT_TRUE(first.Run("only_here = 1"));
    EXPECT_EQ(second.Text("type(only_here)"), "nil");
    // None left: the next state is made at the call.
    LuaFixtureState third;
    EXPECT_EQ(third.Text("type(SetVar)"), "function");
  }
  StopLuaStatesAhead();
}

// States not taken when the game ends are closed (the leak checker sees any left), the worker
// ends, and a state is still made without one.
TEST_F(ScripterTest, StatesNotTakenAreClosedAtTheStop) {
  StartLuaStatesAhead(3);
  for (int tries = 0; tries < 5000 && LuaStatesAheadReady() < 1; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  StopLuaStatesAhead();
  EXPECT_EQ(LuaStatesAheadReady(), 0u);
  LuaFixtureState made;
  EXPECT_EQ(made.Text("type(SetVar)"), "function");
  StopLuaStatesAhead();  // a second stop, with no worker, changes nothing
}

}  // namespace
