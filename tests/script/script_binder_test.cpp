// The binder on rows of the test's own: what each parameter type receives, what each result type
// returns, numbers given as text, and bodies that throw.
#include "script/script_binder.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "script_test_support.h"

namespace {

// The text is copied: the script's string is the runtime's and may be collected once the call returns.
struct Received {
  std::optional<std::string> text;
  int32_t signedValue;
  uint32_t unsignedValue;
  double real;
  bool flag;
};
Received g_received;

void Receive(const char* text, int32_t s, uint32_t u, double d, bool b) {
  g_received = {text ? std::optional<std::string>(text) : std::nullopt, s, u, d, b};
}

int32_t Throws() { throw std::runtime_error("boom"); }

constexpr ScriptRow kRows[] = {
    ScriptFunction<"Receive", Receive>,
    ScriptFunction<"NoText", []() -> const char* { return nullptr; }>,
    ScriptFunction<"Unsigned", [] { return uint32_t{4294967295u}; }>,
    ScriptFunction<"Half", [] { return 0.5f; }>,
    ScriptFunction<"Throws", Throws>,
    ScriptFunction<"ThrowsOther", [] { throw 7; }>,
};

class ScriptBinderTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    lua_pushvalue(s_.lua.state, LUA_GLOBALSINDEX);
    RegisterScriptRows(s_.lua.state, kRows);
    lua_pop(s_.lua.state, 1);
  }
  LuaFixtureState s_;
};

TEST_F(ScriptBinderTest, ArgumentsArriveConverted) {
  EXPECT_STREQ(kRows[0].argTypes, "snnnb");
  ASSERT_TRUE(s_.Run("Receive('a', -2.9, -1, 0.25, true)"));
  EXPECT_EQ(g_received.text, "a");
  EXPECT_EQ(g_received.signedValue, -2);
  EXPECT_EQ(g_received.unsignedValue, 4294967295u);
  EXPECT_EQ(g_received.real, 0.25);
  EXPECT_TRUE(g_received.flag);
  // nil is no text and false; numbers given as text pass the runtime's check and are converted.
  ASSERT_TRUE(s_.Run("Receive(nil, '7.5', '8', '1e3', nil)"));
  EXPECT_EQ(g_received.text, std::nullopt);
  EXPECT_EQ(g_received.signedValue, 7);
  EXPECT_EQ(g_received.unsignedValue, 8u);
  EXPECT_EQ(g_received.real, 1000);
  EXPECT_FALSE(g_received.flag);
  ASSERT_TRUE(s_.Run("Receive(12, 3e10, 4294967296 + 5, 0, false)"));
  EXPECT_EQ(g_received.text, "12");
  EXPECT_EQ(g_received.signedValue, INT32_MIN);
  EXPECT_EQ(g_received.unsignedValue, 5u);
}

TEST_F(ScriptBinderTest, ResultsAndFailedBodies) {
  EXPECT_EQ(s_.Eval("NoText()")[0].kind, ScriptVariant::kNil);
  EXPECT_EQ(s_.Number("Unsigned()"), 4294967295.0);
  EXPECT_EQ(s_.Number("Half()"), 0.5);
  EXPECT_EQ(s_.Number("select('#', Receive('', 1, 1, 1, true))"), 0);
  // A body that throws is logged and its function returns no value; the script goes on.
  EXPECT_EQ(s_.Number("select('#', Throws())"), 0);
  EXPECT_NE(output_.find("error: Throws: boom"), std::string::npos) << output_;
  EXPECT_EQ(s_.Number("select('#', ThrowsOther())"), 0);
  EXPECT_NE(output_.find("error: ThrowsOther"), std::string::npos) << output_;
}

}  // namespace
