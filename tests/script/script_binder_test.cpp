// The binder on rows of the test's own: what each parameter type receives, what each result type
// returns, numbers given as text, user values of the runtime's byte types, and bodies that throw.
#include "script/script_binder.h"
#include "script/script_byte_args.h"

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

const uint8_t kBytes[4] = {1, 2, 3, 4};

bool Append(std::vector<uint8_t>* buffer) {
  if (buffer == nullptr) return false;
  buffer->push_back(7);
  return true;
}

ScriptBytes Advance(const ScriptBytes* bytes) {
  if (bytes == nullptr || bytes->at == nullptr || bytes->at == bytes->end) return {};
  return {bytes->at + 1, bytes->end};
}

double Offset(const ScriptBytes* bytes) {
  return bytes != nullptr && bytes->at != nullptr ? bytes->at - kBytes : -1;
}

constexpr ScriptRow kRows[] = {
    ScriptFunction<"Receive", Receive>,
    ScriptFunction<"NoText", []() -> const char* { return nullptr; }>,
    ScriptFunction<"Unsigned", [] { return uint32_t{4294967295u}; }>,
    ScriptFunction<"Half", [] { return 0.5f; }>,
    ScriptFunction<"Throws", Throws>,
    ScriptFunction<"ThrowsOther", [] { throw 7; }>,
    ScriptFunction<"Append", Append>,
    ScriptFunction<"Advance", Advance>,
    ScriptFunction<"Offset", Offset>,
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

TEST_F(ScriptBinderTest, ByteUserValuesAndNil) {
  lua_State* L = s_.lua.state;
  std::vector<uint8_t> buffer;
  ScriptBytes start{kBytes, kBytes + sizeof kBytes};
  tolua_pushusertype(L, &buffer, "std::vector<BYTE>");
  lua_setglobal(L, "buffer");
  tolua_pushusertype(L, &start, "LPCBYTE");
  lua_setglobal(L, "start");

  EXPECT_TRUE(s_.Eval("Append(buffer)")[0].boolean);
  EXPECT_EQ(buffer, std::vector<uint8_t>{7});
  EXPECT_FALSE(s_.Eval("Append(nil)")[0].boolean);
  // Each call makes a new position the collector frees; nil and a position at the end give none.
  EXPECT_EQ(s_.Number("Offset(Advance(Advance(start)))"), 2);
  EXPECT_EQ(s_.Number("Offset(Advance(nil))"), -1);
  EXPECT_EQ(s_.Number("Offset(nil)"), -1);
  ASSERT_TRUE(s_.Run("collectgarbage('collect')"));
  // The other byte type, a number or a table is refused with the function's error.
  for (const char* call : {"Append(start)", "Append(1)", "Offset(buffer)", "Offset({})"}) {
    output_.clear();
    EXPECT_FALSE(s_.Run(call)) << call;
  }
  EXPECT_EQ(buffer.size(), 1u);
}

}  // namespace
