// The sample's synthesis script over the player data's script functions: what the selector chose
// is made from the stock, the exact materials taken first; short materials go to the lacks and
// take nothing; rare and failed syntheses and an item the pot has no rates for are told in the
// notice. The pot's rates and its check are played by the test.
#include <fstream>
#include <iterator>

#include "tests/gamedata/script_api_tables.h"

namespace gamedata_test {
namespace {

constexpr orvane::item_id kMadeRare{300, 1, 0};

class SynthesisScriptTest : public ScriptApiTables {
 protected:
  void SetUp() override {
    ScriptApiTables::SetUp();
    std::ifstream in(CORVALIS_SAMPLE_SCRIPTS "/synth.scb", std::ios::binary);
    Run(std::string(std::istreambuf_iterator<char>(in), {}));
    Run("vars, notices, lacks_shown = {}, {}, 0 "
        "function GetVar(name) return vars[name] or 0 end "
        "function SetVar(name, value) vars[name] = value end "
        "function trace(module, what) end "
        "function _Message(text) notices[#notices + 1] = text end "
        "function show_lacks_() lacks_shown = lacks_shown + 1 return true end "
        "MENUTYPE_SyntheticSelector = 8 rate = 90");
    Run("function GLD_GetAlhemyPer(item) return rate end");
  }
  // The selector closed on `syntheses` of kMade, 3 pieces each; the pot's check gives `successes`
  // of them, `rare` of those rare.
  void Choose(int32_t syntheses, int32_t successes, int32_t rare) {
    Player().dialog_states[8] = {false, {static_cast<int32_t>(kMade.bits()), 3, syntheses, 0}};
    Run("function GLD_CheckAlchemy(item, count) checked = count SetVar('Result', " +
        std::to_string(successes) + ") SetVar('Code', " + std::to_string(rare) + ") return " +
        (rare > 0 ? Key(kMadeRare) : "item") + " end");
  }
  void Hold(std::initializer_list<std::pair<orvane::item_id, int32_t>> stock) {
    for (const auto& [item, count] : stock) Player().add_item_count(item, count);
  }
  int32_t Free(orvane::item_id item) { return Player().stock(item).count; }
  std::string Notice() { return Text("notices[#notices] or ''"); }
};

TEST_F(SynthesisScriptTest, TheChoiceIsMadeFromTheExactMaterialsFirst) {
  struct Case {
    int32_t exactA, plusA, rareA;  // the free pieces of material A's variants
    int32_t leftA, leftPlusA, leftRareA;
  } cases[] = {
      {10, 5, 5, 6, 5, 5},  // the exact pieces cover the 4 needed
      {1, 5, 5, 0, 2, 5},   // 1 exact, then the plus level before the rare colour
      {0, 1, 5, 0, 0, 2},   // the rare colour last
  };
  for (const Case& c : cases) {
    Player().items.clear();
    Hold({{kMaterialA, c.exactA},
          {kMaterialAPlus, c.plusA},
          {kMaterialARare, c.rareA},
          {kMaterialB, 2}});
    Choose(2, 2, 0);
    EXPECT_TRUE(Bool("perform_synthesis()"));
    EXPECT_EQ(Number("checked"), 2);
    EXPECT_EQ(Free(kMaterialA), c.leftA);
    EXPECT_EQ(Free(kMaterialAPlus), c.leftPlusA);
    EXPECT_EQ(Free(kMaterialARare), c.leftRareA);
    EXPECT_EQ(Free(kMaterialB), 0);
    EXPECT_EQ(Player().stock(kMade).total, 6) << "two syntheses of three";
    EXPECT_EQ(Notice().find("made"), 0u) << Notice();
    EXPECT_EQ(Notice().find('\n'), std::string::npos) << "one line: " << Notice();
  }
}

TEST_F(SynthesisScriptTest, ShortMaterialsAreListedAsLacksAndNothingIsTaken) {
  Hold({{kMaterialA, 2}, {kMaterialARare, 1}, {kMaterialB, 5}});
  Choose(2, 2, 0);
  EXPECT_TRUE(Bool("perform_synthesis()"));
  EXPECT_EQ(Number("lacks_shown"), 1);
  ASSERT_EQ(Player().lacks.size(), 1u);
  EXPECT_EQ(Player().lacks.begin()->second, 1) << "4 of material A needed, 3 held";
  EXPECT_EQ(Free(kMaterialA), 2);
  EXPECT_EQ(Free(kMaterialARare), 1);
  EXPECT_EQ(Free(kMaterialB), 5);
  EXPECT_EQ(Player().stock(kMade).total, 0);
  EXPECT_EQ(Number("checked or 0"), 0) << "no check without materials";
}

TEST_F(SynthesisScriptTest, RareAndFailedSynthesesAreMadeAndTold) {
  Hold({{kMaterialA, 20}, {kMaterialB, 10}});
  Choose(3, 2, 1);  // one plain, one rare, one failed
  EXPECT_TRUE(Bool("perform_synthesis()"));
  EXPECT_EQ(Player().stock(kMade).total, 3);
  EXPECT_EQ(Player().stock(kMadeRare).total, 3);
  EXPECT_EQ(Free(kMaterialA), 14) << "a failed synthesis uses its materials too";
  const std::string lines = Notice();
  EXPECT_NE(lines.find("\n*"), std::string::npos) << "the rare line marked: " << lines;
  EXPECT_NE(lines.find('1', lines.rfind('\n')), std::string::npos) << "one failed: " << lines;

  Choose(2, 0, 0);
  EXPECT_TRUE(Bool("perform_synthesis()"));
  EXPECT_EQ(Player().stock(kMade).total, 3) << "nothing made";
  EXPECT_EQ(Free(kMaterialA), 10);
  EXPECT_EQ(Notice().find("made"), 0u) << Notice();
  EXPECT_EQ(Notice().find('\n'), std::string::npos) << "one line: " << Notice();
}

// The pot shows whether the syntheses went well: the success effect when any succeeded, else the
// failure effect, both at the pot; nothing where the hall has no pot.
TEST_F(SynthesisScriptTest, ThePotShowsTheSuccessOrTheFailureEffect) {
  Run("TAG_Pot, pot = -5, {-5, 2, 0.5, 7} shown = {} "
      "function OBJ_GetDirID(tag) return tag == pot[1] and 0 or -1 end "
      "function OBJ_GetPosX(tag) return pot[2] end "
      "function OBJ_GetPosY(tag) return pot[3] end "
      "function OBJ_GetPosZ(tag) return pot[4] end "
      "function show(what, x, y, z) shown[#shown + 1] = ('%s %g %g %g'):format(what, x, y, z) end "
      "function EFT_Succeed(x, y, z) show('succeed', x, y, z) end "
      "function EFT_Failed(x, y, z) show('failed', x, y, z) end");
  Hold({{kMaterialA, 20}, {kMaterialB, 10}});
  struct Case {
    int32_t syntheses, successes;
    const char* shown;
  } cases[] = {{2, 1, "succeed 2 0.5 7"}, {1, 0, "failed 2 0.5 7"}};
  for (const Case& c : cases) {
    Choose(c.syntheses, c.successes, 0);
    EXPECT_TRUE(Bool("perform_synthesis()"));
    EXPECT_EQ(Text("table.concat(shown, ', ')"), c.shown);
    Run("shown = {}");
  }
  Run("pot[1] = 0");
  Choose(1, 1, 0);
  EXPECT_TRUE(Bool("perform_synthesis()"));
  EXPECT_EQ(Number("#shown"), 0) << "no pot";
}

TEST_F(SynthesisScriptTest, NoChoiceOrNoRatesMakeNothing) {
  Hold({{kMaterialA, 20}, {kMaterialB, 10}});
  Choose(0, 0, 0);
  Player().dialog_states[8] = {};
  EXPECT_FALSE(Bool("perform_synthesis()")) << "the selector was left";
  EXPECT_EQ(Number("#notices"), 0);

  Choose(1, 1, 0);
  Run("rate = 0");
  EXPECT_TRUE(Bool("perform_synthesis()"));
  EXPECT_EQ(Number("#notices"), 1);
  EXPECT_EQ(Number("checked or 0"), 0);
  EXPECT_EQ(Free(kMaterialA), 20);
  EXPECT_EQ(Player().stock(kMade).total, 0);
}

}  // namespace
}  // namespace gamedata_test
