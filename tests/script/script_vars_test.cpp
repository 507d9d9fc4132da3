// Script variables: untyped slots read either way, the "SCR " block's round trip, and blocks that
// are refused without touching the variables.
#include "script/script_vars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class ScriptVarsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearScriptVars(); }
  void TearDown() override { ClearScriptVars(); }
};

TEST_F(ScriptVarsTest, SlotsAreReadWhateverWroteThem) {
  SetScriptVarF("f", 1.5);
  EXPECT_EQ(GetScriptVar("f"), 0);  // low word of 1.5's bits
  SetScriptVar("i", 1);
  EXPECT_EQ(GetScriptVarF("i"), 4.9406564584124654e-324);  // the smallest denormal
  SetScriptVar("m", -1);
  EXPECT_EQ(GetScriptVar("m"), -1);
  EXPECT_EQ(ScriptVariables().at("m").high, 0u);
  SetScriptVar("result", 5);
  EXPECT_FALSE(HasScriptVar("Result"));
  EXPECT_EQ(GetScriptVar("absent"), 0);
  EXPECT_EQ(GetScriptVarF("absent"), 0.0);
}

TEST_F(ScriptVarsTest, EmptyTableSavesOnlyTheVersion) {
  std::vector<uint8_t> block = {0xAA};  // the block is appended after what the buffer holds
  ASSERT_TRUE(SaveScriptVars(block));
  ASSERT_EQ(block.size(), 1u + 35u);
  EXPECT_EQ(std::memcmp(block.data() + 1, "SCR \x01\0\0\0\x23\0\0\0ProductVersion\0", 27), 0);
}

TEST_F(ScriptVarsTest, BlockRoundTripsInNameOrder) {
  SetScriptVar("b", -7);
  SetScriptVarF("a", 2.25);
  SetScriptVarPair("c", 0x11223344, 0x55667788);
  std::vector<uint8_t> block;
  SaveScriptVars(block);
  const ScriptVarTable saved = ScriptVariables();
  EXPECT_EQ(block[12], 'P');  // "ProductVersion" sorts before the lower-case names
  ClearScriptVars();
  ASSERT_TRUE(Script::SetData(block.data(), block.size(), ScriptVariables()));
  ASSERT_EQ(ScriptVariables().size(), saved.size());
  EXPECT_EQ(GetScriptVar("b"), -7);
  EXPECT_EQ(GetScriptVarF("a"), 2.25);
  EXPECT_EQ(ScriptVariables().at("c").high, 0x55667788u);
}

TEST_F(ScriptVarsTest, HeaderOnlyBlockGivesAnEmptyTable) {
  SetScriptVar("x", 1);
  const uint8_t block[12] = {'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0};
  ScriptVarTable table = ScriptVariables();
  EXPECT_TRUE(Script::SetData(block, sizeof block, table));
  EXPECT_TRUE(table.empty());
}

TEST_F(ScriptVarsTest, CorruptBlocksLeaveTheVariablesUntouched) {
  SetScriptVar("keep", 42);
  std::vector<uint8_t> good;
  SaveScriptVars(good);
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
  };
  std::vector<uint8_t> badMagic = good;
  badMagic[0] = 'X';
  std::vector<uint8_t> sizeBeyond = good;
  sizeBeyond[8] += 1;
  std::vector<uint8_t> noTerminator = {'S', 'C', 'R', ' ', 1, 0, 0, 0, 15, 0, 0, 0, 'a', 'b', 'c'};
  std::vector<uint8_t> shortSlot = {'S', 'C', 'R', ' ', 1, 0, 0, 0, 17, 0, 0, 0, 'a', 0, 1, 2, 3};
  std::vector<uint8_t> sizeBelowHeader = {'S', 'C', 'R', ' ', 1, 0, 0, 0, 4, 0, 0, 0};
  const Case cases[] = {{"wrong magic", badMagic},
                        {"size beyond the bytes", sizeBeyond},
                        {"name without its 0", noTerminator},
                        {"slot cut short", shortSlot},
                        {"size below the header", sizeBelowHeader},
                        {"shorter than a header", {'S', 'C', 'R', ' '}}};
  for (const Case& c : cases) {
    EXPECT_FALSE(Script::SetData(c.block.data(), c.block.size(), ScriptVariables())) << c.what;
    EXPECT_EQ(GetScriptVar("keep"), 42) << c.what;
  }
}

}  // namespace
