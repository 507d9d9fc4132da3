// The script API: argument errors as scripts see them, integer conversions, constants, the
// variable, chance and bit functions, includes and the interim online answers.
#include "script/script_api.h"

#include <cmath>
#include <set>
#include <utility>

#include "script/script_binder.h"

#include "core/canvas.h"
#include "core/launch_settings.h"
#include "core/login_state.h"
#include "script/script_vars.h"
#include "script_test_support.h"

namespace {

// Script variables are kept outside the Lua state, so a new state does not empty them. They are
// cleared on both sides of each test, so that none sees another's values.
class ScriptApiTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ClearScriptVars();
  }
  void TearDown() override {
    ClearScriptVars();
    ScriptTest::TearDown();
  }
  // The error message a call raises, as a script catching it sees it.
  std::string ErrorOf(const std::string& call) {
    // A failing pcall returns false and then the message; select(2, ...) drops the flag and keeps
    // the message. The call is wrapped in a function so that the error is raised inside pcall.
    return s_.Text("select(2, pcall(function() " + call + " end))");
  }
  LuaFixtureState s_;
};

TEST_F(ScriptApiTest, ArgumentErrorsNameTheArgumentAndTypes) {
  struct Case {
    const char* call;
    const char* message;
  };
  // Arguments count from 1. A missing argument is reported as '[no object]' found, and a surplus
  // one as '[no object]' expected, at the position just past the last one allowed.
  const Case cases[] = {
      {"GetVar({})",
       "error in function 'GetVar'.\n     argument #1 is 'table'; 'string' expected.\n"},
      {"GetVar()",
       "error in function 'GetVar'.\n     argument #1 is '[no object]'; 'string' expected.\n"},
      {"GetVar('a', 'b')",
       "error in function 'GetVar'.\n     argument #2 is 'string'; '[no object]' expected.\n"},
      {"SetVar('a', 'x')",
       "error in function 'SetVar'.\n     argument #2 is 'string'; 'number' expected.\n"},
      {"_bitrshift(1, 1, 5)",
       "error in function '_bitrshift'.\n     argument #3 is 'number'; 'boolean' expected.\n"},
      {"IsLogin(1)",
       "error in function 'IsLogin'.\n     argument #1 is 'number'; '[no object]' expected.\n"},
      {"NaN(1)",
       "error in function 'NaN'.\n     argument #1 is 'number'; '[no object]' expected.\n"},
  };
  // Lua puts the calling line's position before the runtime's text.
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.call);
    const std::string expected = std::string("[string \"test\"]:1: ") + c.message;
    EXPECT_EQ(error, expected) << c.call;
  }
}

// The twenty steps in order: actions at both ends, the families between them, and every row in
// the state once the registration has run.
TEST_F(ScriptApiTest, RegistrationWalksEveryRowInStepOrder) {
  // Each row pairs a name with its argument types, one letter per argument: s for string, n for
  // number, b for boolean. The rows are compared by position, so the order matters and the second
  // IsLogin has to stay.
  const std::pair<const char*, const char*> functions[] = {
      {"GetVar", "s"},          {"GetVarF", "s"},          {"SetVar", "sn"},
      {"SetVarF", "sn"},        {"HasVar", "s"},           {"_include", "s"},
      {"_getregistry", "s"},    {"_setregistry", "sn"},    {"_random", "nn"},
      {"_frandom", "nn"},       {"_clearlot", ""},         {"_setlot", "nn"},
      {"_getlot", ""},          {"_bitand", "nn"},         {"_bitor", "nn"},
      {"_bitxor", "nn"},        {"_bitlshift", "nn"},      {"_bitrshift", "nnb"},
      {"_complement", "n"},     {"_ClientWidth", ""},      {"_ClientHeight", ""},
      {"_ClientWidthBase", ""}, {"_ClientHeightBase", ""}, {"_VisualWidth", ""},
      {"_VisualHeight", ""},    {"_GetVersion", ""},       {"_IsExist", "s"},
      {"_GetLoginParam", "s"},  {"IsLogin", ""},           {"IsDebug", ""},
      {"IsLogin", ""},          {"_DispDebugMsg", "s"},    {"RequestGameServer", "ss"},
      {"_SetCancelLabel", "s"}, {"_GetCancelLabel", ""},   {"_IsCancelInput", ""},
      {"_FromStartScript", ""}, {"_QuitGame", "b"},        {"_IsHSceneSkip", ""},
      {"_OpenConfig", ""},      {"_ChangeScreen", ""},
  };
  struct Family {
    size_t step;  // counted from 1
    const char* first;
    const char* last;  // null: the step holds further families after the listed rows
    size_t count;
  };
  // Steps left out here must either be actions or have an empty row list. That leaves 13, 15, 17
  // and 19 as the empty ones.
  const Family families[] = {
      {4, "GetVar", nullptr, std::size(functions)},
      {5, "GINFID_SIZE", "ITEM_EXTERNAL_MAX", 364},
      {6, "QuietNaN", "QuietNaN", 1},
      {8, "SKILL_SIZE", "SKILL_NONE", 2},
      // The screen openers, nothing installed.
      {9, "show_quest_result_", "show_status_", 12},
      {10, "MLUA_H", "MLUA_H", 1},
      {11, "NaN", "NaN", 1},
      {12, "T_SIZE", "DIR_L", 46},
      {14, "GUILD_H", "GUILD_H", 1},
      {16, "GLDRSL_NONE", "TAG_Camera", 23},
  };
  const auto steps = ScriptApiSteps();
  // This has to stop the test on failure, because the loops below index up to steps[19].
  ASSERT_EQ(steps.size(), 20u);
  for (size_t action : {1, 2, 3, 7, 18, 20}) {
    EXPECT_TRUE(steps[action - 1].action != nullptr && steps[action - 1].rows == nullptr) << action;
  }
  size_t familySteps = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].rows == nullptr) continue;
    ++familySteps;
    const auto rows = steps[i].rows();
    const Family* family = nullptr;
    // Keeps the entry whose step matches i + 1, since i counts from 0 and the table from 1.
    // Without a match family stays null and the step must have no rows.
    for (const Family& f : families) family = f.step == i + 1 ? &f : family;
    if (family == nullptr) {
      EXPECT_TRUE(rows.empty()) << "step " << i + 1 << " has no family yet";
      continue;
    }
    EXPECT_STREQ(rows.front().name, family->first);
    if (family->last == nullptr) {
      // Stopping here when rows are too few also protects the later loop, which reads one scenario
      // row for every entry of functions.
      ASSERT_GE(rows.size(), family->count) << "step " << i + 1;
      continue;
    }
    ASSERT_EQ(rows.size(), family->count) << "step " << i + 1;
    EXPECT_STREQ(rows.back().name, family->last);
  }
  // The 14 steps with rows and the 6 actions checked above account for all 20.
  EXPECT_EQ(familySteps, 14u);

  const auto scenario = steps[3].rows();
  for (size_t i = 0; i < std::size(functions); ++i) {
    EXPECT_STREQ(scenario[i].name, functions[i].first);
    EXPECT_STREQ(scenario[i].argTypes, functions[i].second) << functions[i].first;
  }

  // The fixture's state has already been through registration, so each row can be looked up as a
  // global. Every lookup pushes one value and the pop at the end of the loop removes it, which
  // keeps the stack level over hundreds of rows.
  lua_State* L = s_.lua.state;
  for (const ScriptApiStep& step : steps) {
    if (step.rows == nullptr) continue;
    for (const ScriptRow& row : step.rows()) {
      lua_getglobal(L, row.name);
      switch (row.kind) {
        case ScriptRow::kFunction:
          // A name listed twice, such as IsLogin, has only one global, so both of its rows must
          // hold the same function.
          EXPECT_EQ(lua_tocfunction(L, -1), row.function) << row.name;
          break;
        case ScriptRow::kConstant: EXPECT_EQ(lua_tonumber(L, -1), row.value) << row.name; break;
        // Only the type is checked, not the value. QuietNaN, for one, would fail an equality check
        // even when correct, because a NaN differs from itself.
        case ScriptRow::kVariable: EXPECT_TRUE(lua_isnumber(L, -1)) << row.name; break;
      }
      lua_pop(L, 1);
    }
  }
}

// Each function refuses an argument of the wrong type and one too many, naming itself; the body
// is never reached.
TEST_F(ScriptApiTest, EveryFunctionChecksItsArguments) {
  auto typeName = [](char letter) {
    return letter == 's' ? "string" : letter == 'n' ? "number" : "boolean";
  };
  for (const ScriptRow& row : ScenarioSystemAndUtilityRows()) {
    const std::string types = row.argTypes;
    std::string args;
    // Each valid argument ends in a comma, so the surplus 2 can follow directly. The types "nnb"
    // give (1, 1, true, 2), with the error at argument #4; no types give (2), with the error at
    // #1.
    for (char letter : types) args += letter == 's' ? "'x', " : letter == 'n' ? "1, " : "true, ";
    const std::string head =
        std::string("[string \"test\"]:1: error in function '") + row.name + "'.\n";
    EXPECT_EQ(ErrorOf(std::string(row.name) + "(" + args + "2)"),
              head + "     argument #" + std::to_string(types.size() + 1) +
                  " is 'number'; '[no object]' expected.\n");
    // A function without parameters has no type to get wrong, and typeName needs a first letter.
    if (types.empty()) continue;
    // A table fits none of the three types. Where more arguments are due they are missing here as
    // well, yet #1 is the one reported, so the check goes from left to right and stops at the
    // first mismatch.
    EXPECT_EQ(ErrorOf(std::string(row.name) + "({})"),
              head + "     argument #1 is 'table'; '" + typeName(types[0]) + "' expected.\n");
  }
}

TEST_F(ScriptApiTest, ArgumentErrorIsLoggedByTheCallingFunction) {
  ASSERT_TRUE(s_.Run("function f() GetVar() end"));
  // Nothing in the script catches the error here, so it ends the call. The logged line names both
  // functions: f as the one called from outside, GetVar as the one that refused its arguments.
  EXPECT_FALSE(CallScriptFunction(s_.lua, "f", nullptr, nullptr, 0));
  EXPECT_NE(output_.find("calling function<f> : SCRIPT RUNTIME ERROR : [string \"test\"]:1: error "
                         "in function 'GetVar'."),
            std::string::npos)
      << output_;
}

TEST_F(ScriptApiTest, AcceptedArgumentsAndIntegerParts) {
  SetScriptVar("1", 9);
  EXPECT_EQ(s_.Number("GetVar(1)"), 9);  // the number becomes the text "1"
  // An explicit nil is accepted where a string is expected and reads as 0, whereas GetVar() with
  // no argument at all is an error.
  EXPECT_EQ(s_.Number("GetVar(nil)"), 0);
  // SetVar drops the fraction toward zero, so 2.9 becomes 2 and -2.9 becomes -2, not -3. The text
  // '12' is accepted as a number, and SetVarF keeps its fraction.
  ASSERT_TRUE(s_.Run("SetVar('p', 2.9) SetVar('n', -2.9) SetVar('s', '12') SetVarF('f', 0.5)"));
  EXPECT_EQ(GetScriptVar("p"), 2);
  EXPECT_EQ(GetScriptVar("n"), -2);
  EXPECT_EQ(GetScriptVar("s"), 12);
  EXPECT_EQ(s_.Number("GetVarF('f')"), 0.5);
  EXPECT_TRUE(s_.Eval("HasVar('p')")[0].boolean);
  // Variable names are case-sensitive: only the lower-case 'p' was set.
  EXPECT_FALSE(s_.Eval("HasVar('P')")[0].boolean);
}

TEST_F(ScriptApiTest, BitOperations) {
  struct Case {
    const char* expression;
    double value;
  };
  // Operands are 32-bit signed integers. With true the right shift copies the sign bit, so -1
  // stays -1; with false or nil it fills with zeros and gives 2147483647. A shift count uses its
  // low five bits, so 33 shifts by 1. 3000000000 does not fit and becomes -2147483648, where
  // wrapping around would have given -1294967296.
  const Case cases[] = {
      {"_bitrshift(-1, 1, true)", -1},
      {"_bitrshift(-1, 1, false)", 2147483647},
      {"_bitrshift(-1, 1, nil)", 2147483647},
      {"_bitlshift(1, 33)", 2},
      {"_bitlshift(-1, 31)", -2147483648.0},
      {"_bitand(3000000000, 1)", 0},
      {"_bitand(3000000000, -1)", -2147483648.0},
      {"_bitor(1, 6)", 7},
      {"_bitxor(5, 3)", 6},
      {"_complement(0)", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(s_.Number(c.expression), c.value) << c.expression;
}

// Small ranges must give every value of the range, wide ones stay within their bounds; equal
// bounds n draw the shared generator's value modulo n, so a negative n gives 0 .. |n| - 1.
TEST_F(ScriptApiTest, RandomCoversItsRange) {
  struct Case {
    const char* expression;
    double low, high;
  };
  // Bounds may come in either order, as 3, 1 shows. Equal bounds do not return the bound itself:
  // 5, 5 gives 0 to 4, and 0, 0 gives 0, so a zero modulus has to be handled apart.
  const Case small[] = {
      {"_random(3, 1)", 1, 3},     {"_random(5, 5)", 0, 4},   {"_random(0, 0)", 0, 0},
      {"_random(-5, -2)", -5, -2}, {"_random(-3, -3)", 0, 2}, {"_random(-1, -1)", 0, 0},
  };
  for (const Case& c : small) {
    std::set<double> seen;
    // The largest range here has five values, so with a fair draw the chance that 400 tries miss
    // one is negligible.
    for (int i = 0; i < 400; ++i) seen.insert(s_.Number(c.expression));
    std::set<double> expected;
    for (double v = c.low; v <= c.high; ++v) expected.insert(v);
    // Comparing whole sets catches a value never drawn as well as one outside the range or with a
    // fraction.
    EXPECT_EQ(seen, expected) << c.expression;
  }
  // These reach the integer limits. The first range holds 2^32 values, a span too large for 32
  // bits, and the last has a bound whose absolute value, 2147483648, does not fit a signed 32-bit
  // integer.
  const Case wide[] = {
      {"_random(-2147483648, 2147483647)", -2147483648.0, 2147483647},
      {"_random(0, 2147483647)", 0, 2147483647},
      {"_random(-2147483648, -2147483648)", 0, 2147483647},
  };
  for (const Case& c : wide) {
    for (int i = 0; i < 200; ++i) {
      const double v = s_.Number(c.expression);
      ASSERT_TRUE(v >= c.low && v <= c.high && v == std::floor(v)) << c.expression << " gave " << v;
    }
  }
  for (int i = 0; i < 200; ++i) {
    // Equal bounds work as in _random, giving a value from 0 up to the bound and not the bound
    // itself. Unlike _random, the upper end is excluded.
    const double same = s_.Number("_frandom(2, 2)");
    ASSERT_TRUE(same >= 0 && same < 2) << same;
    const double between = s_.Number("_frandom(-1, 3)");
    ASSERT_TRUE(between >= -1 && between < 3) << between;
  }
}

TEST_F(ScriptApiTest, LotteryDrawsByWeight) {
  // With no lots entered the draw answers -1, which a script cannot tell from a lot numbered -1.
  EXPECT_EQ(s_.Number("_getlot()"), -1);
  // The first argument is the value drawn, the second its weight. All the weight lies on 9, so 7
  // must never come up.
  ASSERT_TRUE(s_.Run("_clearlot() _setlot(7, 0) _setlot(9, 5)"));
  for (int i = 0; i < 50; ++i) ASSERT_EQ(s_.Number("_getlot()"), 9);
  ASSERT_TRUE(s_.Run("_clearlot()"));
  EXPECT_EQ(s_.Number("_getlot()"), -1);
  // A negative weight adds no chance of being drawn, so a list with nothing else in it answers as
  // an empty one does.
  ASSERT_TRUE(s_.Run("_setlot(1, -3)"));
  EXPECT_EQ(s_.Number("_getlot()"), -1);
  ASSERT_TRUE(s_.Run("_clearlot()"));
}

TEST_F(ScriptApiTest, ConstantsAndNaN) {
  struct Case {
    const char* name;
    double value;
  };
  // "None" is not one value throughout: it is 0 for GINF_None, ITEM_None and SKILL_NONE but -1 for
  // EQUIPTYPE_None and DIR_NONE. MONEY_MAX is beyond 32 bits, yet a Lua number, being a double,
  // holds it exactly.
  const Case cases[] = {{"GINF_None", 0},
                        {"ITEM_None", 0},
                        {"EQUIPTYPE_None", -1},
                        {"BTLDIR_UNKNOWN", -1},
                        {"DIR_NONE", -1},
                        {"MONEY_MAX", 999999999999.0},
                        {"ORACLE_DropUp_L", 65559},
                        {"GINFID_SIZE", 2147483647},
                        {"T_PI4", 26},
                        {"TAG_Camera", -20},
                        {"GLDRSL_DEBUG", 99},
                        {"MLUA_H", 1},
                        {"SKILL_NONE", 0},
                        {"GUILD_H", 1},
                        {"KIND_Decor_End", 340}};
  for (const Case& c : cases) EXPECT_EQ(s_.Number(c.name), c.value) << c.name;
  EXPECT_TRUE(s_.Eval("QuietNaN ~= QuietNaN")[0].boolean);
  EXPECT_TRUE(std::isnan(s_.Number("NaN()")));
}

TEST_F(ScriptApiTest, UtilityAnswers) {
  EXPECT_EQ(s_.Number("_ClientWidthBase()"), 1024);
  EXPECT_EQ(s_.Number("_ClientHeightBase()"), 576);
  // Unlike the base size, this follows LetterboxRect, so it relies on the rectangle still being
  // 1024 wide when the test runs.
  EXPECT_EQ(s_.Number("_VisualWidth()"), 1024);
  EXPECT_FALSE(s_.Eval("IsLogin()")[0].boolean);
  EXPECT_FALSE(s_.Eval("IsDebug()")[0].boolean);
  EXPECT_EQ(s_.Eval("_GetLoginParam('nickname')")[0].kind, ScriptVariant::kNil);
  EXPECT_EQ(s_.Eval("RequestGameServer('info', 'a=1')")[0].text, "");
  // The backslashes are escaped twice, once for C++ and once for Lua, so the function receives
  // Z:\no\such.file.
  EXPECT_FALSE(s_.Eval("_IsExist('Z:\\\\no\\\\such.file')")[0].boolean);
  ASSERT_TRUE(s_.Run("_DispDebugMsg('hello from a script')"));
  EXPECT_NE(output_.find("hello from a script"), std::string::npos);
}

TEST_F(ScriptApiTest, ScreenAndLoginFunctionsAnswerTheShellsValues) {
  LaunchSettings.ScreenWidth = 1280;
  LaunchSettings.ScreenHeight = 1024;
  // The visible size is the rectangle's extent: 1280 - 0 wide and 872 - 152 = 720 high. The height
  // differs from the screen's 1024, so the two pairs of functions cannot be confused unnoticed.
  LetterboxRect = RECT{0, 152, 1280, 872};
  LoginSucceeded = true;
  // The script asks for 'TOKEN', which matches neither key exactly. The lookup ignores case, and
  // the value listed first is the answer.
  LoginValues = {{"token", "abc"}, {"Token", "def"}};
  EXPECT_EQ(s_.Number("_ClientWidth()"), 1280);
  EXPECT_EQ(s_.Number("_ClientHeight()"), 1024);
  EXPECT_EQ(s_.Number("_VisualWidth()"), 1280);
  EXPECT_EQ(s_.Number("_VisualHeight()"), 720);
  EXPECT_TRUE(s_.Eval("IsLogin()")[0].boolean);
  EXPECT_EQ(s_.Eval("_GetLoginParam('TOKEN')")[0].text, "abc");
  // These are globals that other tests read at their defaults, so they are put back by hand. The
  // checks above use EXPECT, which carries on after a failure, so a wrong value does not skip the
  // reset.
  LaunchSettings = LaunchSettingsRecord{};
  LetterboxRect = RECT{0, 0, 1024, 576};
  LoginSucceeded = false;
  LoginValues.clear();
}

TEST_F(ScriptApiTest, IncludeRunsAScriptOnce) {
  // The manager loads _global and calls its reload when created, so both must exist first.
  WriteScript("_global", "function reload() end");
  WriteScript("api_inc", "included = (included or 0) + 1");
  ASSERT_TRUE(CreateScriptManager());
  LuaHolder& lua = ScriptManager()->lua;
  const std::string chunk =
      "a = _include('api_inc') b = _include('api_inc') c = _include('api_none') d = _include(nil)";
  // The load succeeds although 'api_none' is missing and the last include gets nil: both just
  // return false, and the chunk runs on to its end.
  ASSERT_TRUE(LoadScriptBuffer(lua, chunk.data(), chunk.size(), "t")) << output_;
  ScriptVariants r;
  const std::string get = "function g() return a, b, c, d, included end";
  ASSERT_TRUE(LoadScriptBuffer(lua, get.data(), get.size(), "t"));
  // The chunk left its answers in globals, and g hands them back in the order a, b, c, d,
  // included. The last is 1, not 2, because the second include returned true without running the
  // script again.
  ASSERT_TRUE(CallScriptFunction(lua, "g", nullptr, &r, 5));
  EXPECT_TRUE(r[0].boolean);
  EXPECT_TRUE(r[1].boolean);
  EXPECT_FALSE(r[2].boolean);
  EXPECT_FALSE(r[3].boolean);
  EXPECT_EQ(r[4].number, 1);
  EXPECT_NE(output_.find("error: LoadScript: script is not found. "), std::string::npos);
  DestroyScriptManager();
}

TEST_F(ScriptApiTest, RegistryValuesKeepTheirBits) {
  // 4294967295 has all 32 bits set. The bits are stored as they are and read back as a signed
  // integer, hence -1.
  ASSERT_TRUE(s_.Run("_setregistry('ScriptTestValue', 4294967295)"));
  EXPECT_EQ(s_.Number("_getregistry('ScriptTestValue')"), -1);
  // A value that does not exist reads as 0 and raises no error, so a script cannot tell it from a
  // stored 0.
  EXPECT_EQ(s_.Number("_getregistry('NoSuchValue')"), 0);
}

}  // namespace
