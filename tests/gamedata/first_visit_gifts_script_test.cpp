// What the sample's shop, pot and status menu hand the player the first time they open in a
// game, and the hall the first time it is entered: each gift goes into the stock and a notice lists
// every piece with its count; a later opening or entry, and one after a load, gives and says nothing.
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/gamedata/script_api_tables.h"

namespace gamedata_test {
namespace {

std::string SampleScript(const char* name) {
  std::ifstream in(std::string(CORVALIS_SAMPLE_SCRIPTS) + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> NoticeLines(const std::string& notice) {
  std::vector<std::string> lines;
  std::istringstream in(notice);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FirstVisitGiftsScriptTest : public ScriptApiTables {
 protected:
  void SetUp() override {
    ScriptApiTables::SetUp();
    for (const char* script : {"/shop.scb", "/synth.scb", "/status.scb"}) Run(SampleScript(script));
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
      {"give_status_gifts",
       {{{40, 0, 0}, 5}, {{41, 0, 0}, 2}, {{42, 0, 0}, 1}, {{50, 0, 0}, 1}, {{2, 0, 0}, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.give);
    Player().items.clear();
    Run("notices = {}");
    EXPECT_TRUE(Bool(std::string(c.give) + "()")) << "the notice holds the script";
    ASSERT_EQ(Number("#notices"), 1);
    const std::vector<std::string> lines = NoticeLines(Text("notices[1]"));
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

// The guild module entering the hall, with the hall itself stood in for: GLD_Begin counts the times
// the hall is handed to the player, the save point keeps a copy of the script variables, which a
// load brings back, and the pieces are named as the sample's item table names them in short.
class HallFirstEntryScriptTest : public ScriptApiTables {
 protected:
  void SetUp() override {
    ScriptApiTables::SetUp();
    Run("vars, notices, begun, saved = {}, {}, 0, {} "
        "function GetVar(name) return vars[name] or 0 end "
        "function SetVar(name, value) vars[name] = value end "
        "function _Message(text) notices[#notices + 1] = text end "
        "local names = {[32] = 'cup', [65568] = 'cup', [33] = 'shelf', [34] = 'rug', [50] = 'map'} "
        "function get_item_name_(item) return names[item] or '' end "
        "function trace() end function _include() end function _clear() end "
        "function GLD_Create() return true end "
        "function GLD_Begin() begun = begun + 1 end "
        "function _save() saved = {} for k, v in pairs(vars) do saved[k] = v end end "
        "GLDRSL_NONE, GLDRSL_MENU, GLDRSL_STATUS, GLDRSL_ALCHEMY = 0, 1, 2, 3 "
        "GLDRSL_QUEST, GLDRSL_EXIT, GLDRSL_INICAMERA = 4, 5, 6 "
        "TAG_Studio, TAG_Garden = 1, 2");
    for (const char* script : {"/furnish.scb", "/guild.scb"}) Run(SampleScript(script));
  }
  // The module entered at "top" and its first pass, which builds the hall.
  void Enter() { Run("_guild_jump_('top') _guild_loop_('top')"); }
};

TEST_F(HallFirstEntryScriptTest, TheFirstEntryListsEachPieceOnceBeforeTheHallIsHandedOver) {
  struct Piece {
    orvane::item_id item;
    std::string name;
    int32_t count;
  };
  const Piece pieces[] = {{{32, 0, 0}, "cup", 2},
                          {{32, 1, 0}, "cup" + Utf8ToCp932("（レア）"), 1},
                          {{33, 0, 0}, "shelf", 1},
                          {{34, 0, 0}, "rug", 1},
                          {{50, 0, 0}, "map", 1}};
  Enter();
  ASSERT_EQ(Number("#notices"), 1);
  EXPECT_EQ(Number("begun"), 0) << "the notice stands over the hall before the player walks";
  const std::vector<std::string> lines = NoticeLines(Text("notices[1]"));
  ASSERT_EQ(lines.size(), std::size(pieces) + 1) << "a heading and a line a piece";
  for (size_t i = 0; i < std::size(pieces); ++i) {
    SCOPED_TRACE(pieces[i].name);
    EXPECT_EQ(lines[i + 1].rfind(pieces[i].name, 0), 0u) << lines[i + 1];
    EXPECT_NE(lines[i + 1].find(std::to_string(pieces[i].count), pieces[i].name.size()),
              std::string::npos)
        << lines[i + 1];
    EXPECT_EQ(Player().stock(pieces[i].item).count, pieces[i].count);
  }
  Run("_guild_loop_('top')");  // the notice closed
  EXPECT_EQ(Number("begun"), 1);

  Enter();
  EXPECT_EQ(Number("#notices"), 1) << "the second entry says nothing";
  EXPECT_EQ(Number("begun"), 2);

  // A game saved in the hall and loaded: the save point was marked with the pieces given.
  Run("vars = saved");
  Enter();
  EXPECT_EQ(Number("#notices"), 1) << "a load says nothing";
  EXPECT_EQ(Number("begun"), 3);
  for (const Piece& piece : pieces) EXPECT_EQ(Player().stock(piece.item).count, piece.count);
}

}  // namespace
}  // namespace gamedata_test
