// What the sample's shop and pot hand the player the first time they open in a game: each gift goes
// into the stock and a notice lists every piece with its count; a later opening gives and says
// nothing.
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gamedata/script_api_tables.h"

namespace gamedata_test {
namespace {

class FirstVisitGiftsScriptTest : public ScriptApiTables {
 protected:
  void SetUp() override {
    ScriptApiTables::SetUp();
    for (const char* script : {"/shop.scb", "/synth.scb"}) {
      std::ifstream in(std::string(CORVALIS_SAMPLE_SCRIPTS) + script, std::ios::binary);
      Run(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    Run("vars, notices = {}, {} "
        "function GetVar(name) return vars[name] or 0 end "
        "function SetVar(name, value) vars[name] = value end "
        "function _Message(text) notices[#notices + 1] = text end");
  }
};

TEST_F(FirstVisitGiftsScriptTest, TheFirstOpeningGivesItsPiecesAndListsThem) {
  struct Gift {
    orvane::item_id item;
    int32_t count;
  };
  struct Case {
    const char* give;
    std::vector<Gift> gifts;
  };
  const Case cases[] = {
      {"give_shop_gifts", {{{11, 0, 0}, 2}, {{12, 1, 0}, 3}}},
      {"give_synthesis_gifts",
       {{{900, 0, 0}, 1}, {{10, 0, 0}, 9}, {{12, 0, 0}, 1}, {{12, 1, 0}, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.give);
    Player().items.clear();
    Run("notices = {}");
    EXPECT_TRUE(Bool(std::string(c.give) + "()")) << "the notice holds the script";
    ASSERT_EQ(Number("#notices"), 1);
    std::vector<std::string> lines;
    std::istringstream notice(Text("notices[1]"));
    for (std::string line; std::getline(notice, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), c.gifts.size() + 1) << "a heading and a line a piece";
    for (size_t i = 0; i < c.gifts.size(); ++i) {
      EXPECT_EQ(Player().stock(c.gifts[i].item).count, c.gifts[i].count);
      EXPECT_NE(lines[i + 1].find(std::to_string(c.gifts[i].count)), std::string::npos)
          << lines[i + 1];
    }

    EXPECT_FALSE(Bool(std::string(c.give) + "()")) << "once a game";
    EXPECT_EQ(Number("#notices"), 1);
    EXPECT_EQ(Player().stock(c.gifts[0].item).count, c.gifts[0].count);
  }
}

}  // namespace
}  // namespace gamedata_test
