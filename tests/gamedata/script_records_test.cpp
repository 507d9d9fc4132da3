// The script records ITEMCOUNT, MENUSTATE and ITEMSTOCK driven from scripts: constructors and their
// overloads, fields and arrays with their errors, methods, text forms and their collection.
#include "tests/gamedata/script_api_tables.h"

namespace gamedata_test {
namespace {

using ::testing::HasSubstr;
using ScriptRecordsTest = ScriptApiTables;

// Each test runs Lua chunks in the fixture's state and reads back a number, a text, a boolean or
// the message of a raised error. Globals that Run assigns, such as s, m and c, stay in that state,
// so the later expressions of a test see the records as its earlier chunks left them. The state is
// made anew for each test, so no global passes from one to the next.
TEST_F(ScriptRecordsTest, ItemCountConstructorsFillWhatTheyAreGiven) {
  EXPECT_EQ(Number("ITEMCOUNT(7).count"), 1);
  EXPECT_EQ(Number("ITEMCOUNT(7).id"), 7);
  EXPECT_EQ(Number("ITEMCOUNT().count"), 0);
  EXPECT_EQ(Text("tostring(ITEMCOUNT())"), "((0):0)");
  EXPECT_EQ(Text("tostring(ITEMCOUNT:new(" + Key(kPotion) + ", 5))"), "((200:potion):5)");
  EXPECT_EQ(Text("tostring(ITEMCOUNT:new_local(" + Key({200, 1, 2}) + ", -3))"),
            "((200:potion:+2:Rare):-3)");
  // A wrong argument type and one argument too many end in the same error, named after 'new' even
  // though the script calls the class itself.
  EXPECT_THAT(ErrorOf("ITEMCOUNT('x')"), HasSubstr("error in function 'new'."));
  EXPECT_THAT(ErrorOf("ITEMCOUNT(1, 2, 3)"), HasSubstr("error in function 'new'."));
}

TEST_F(ScriptRecordsTest, ANegativePlusLevelIsTheSameKeySignedOrUnsignedAndReadsUnsigned) {
  const orvane::item_id minus_one{200, 0, -1};
  const std::string unsigned_key = std::to_string(minus_one.bits());
  // The same 32 bits read as a signed number; a script may write either spelling, and both must
  // give one item.
  const std::string signed_key = std::to_string(static_cast<int32_t>(minus_one.bits()));
  EXPECT_EQ(Number("ITEMCOUNT(" + signed_key + ").id"), minus_one.bits());
  EXPECT_EQ(Number("ITEMCOUNT(" + unsigned_key + ").id"), minus_one.bits());
  // Assigning the field must accept the signed spelling just as the constructor does; count stays
  // at the 0 of the empty constructor.
  Run("c = ITEMCOUNT() c.id = " + signed_key);
  EXPECT_EQ(Number("c.id"), minus_one.bits());
  EXPECT_EQ(Text("tostring(c)"), "((200:potion:-1):0)");
}

TEST_F(ScriptRecordsTest, MenuStateTakesUpToFourResultsAndOnlyAnEmptyRange) {
  EXPECT_EQ(Text("tostring(MENUSTATE(true))"), "([0,0,0,0],open)");
  EXPECT_EQ(Text("tostring(MENUSTATE(nil, 5))"), "[5,0,0,0]");
  EXPECT_EQ(Text("tostring(MENUSTATE:new(false, 1, 2, 3, 4))"), "[1,2,3,4]");
  EXPECT_EQ(Text("tostring(MENUSTATE(true, nil, nil))"), "([0,0,0,0],open)");
  EXPECT_THAT(ErrorOf("MENUSTATE(true, 1, 2, 3, 4, 5)"), HasSubstr("error in function 'new'."));
  // The result index counts from 0, so 3 is the last one. 9.7 is stored as 9, and assigning nil to
  // open closes the menu, which drops ",open" from the text.
  Run("m = MENUSTATE() m.open = true m.results[3] = 9.7 m.open = nil");
  EXPECT_EQ(Text("tostring(m)"), "[0,0,0,9]");
}

TEST_F(ScriptRecordsTest, ItemStockPrintsNineCountersAndItsFlags) {
  EXPECT_EQ(Text("tostring(ITEMSTOCK())"), "0:0:0:0:0:0:0:0:0:unknown");
  // total prints first and external[3] last, with count, the three rentals and the other externals
  // between them: 1 + 1 + 3 + 4 = 9 counters.
  Run("s = ITEMSTOCK() s.had = true s.recipe = true s.total = -2 s.external[3] = 4");
  EXPECT_EQ(Text("tostring(s)"), "-2:0:0:0:0:0:0:0:4:recipe");
}

TEST_F(ScriptRecordsTest, CheckItemCountComparesTheFreeAndRentedWithTheTotal) {
  // 3 free and 1 rented make 4, not the total of 5; the second rental below brings the sum to 5.
  Run("s = ITEMSTOCK() s.total = 5 s.count = 3 s.rentals[0] = 1");
  EXPECT_FALSE(Bool("s:check_item_count()"));
  EXPECT_EQ(Number("s:get_rentals()"), 1);
  Run("s.rentals[2] = 1");
  EXPECT_TRUE(Bool("s:check_item_count()"));
  EXPECT_EQ(Number("s:get_rentals()"), 2);
}

TEST_F(ScriptRecordsTest, RefusedAccessesRaiseTheRuntimesErrors) {
  Run("s = ITEMSTOCK() m = MENUSTATE()");
  struct Case {
    const char* statement;
    const char* error;
  };
  // Reads are written with return because Lua takes no bare expression as a statement. Calls with
  // a dot pass self by hand, which lets a row give a wrong one, while s:__tostring(s) passes one
  // argument too many.
  const Case cases[] = {
      {"return m.results[4]", "array indexing out of range."},
      {"m.results[-1] = 1", "array indexing out of range."},
      {"return s.rentals[3]", "array indexing out of range."},
      {"return s.external[4]", "array indexing out of range."},
      {"return s.rentals.x", "invalid type in array indexing."},
      {"s.total = 'many'", "invalid type in variable assignment."},
      {"s.had = 1", "invalid type in variable assignment."},
      {"s.rentals[0] = {}", "invalid type in variable assignment."},
      {"return ITEMSTOCK.get_rentals(5)", "invalid 'self' in function 'get_rentals'"},
      {"return ITEMSTOCK.check_item_count(ITEMCOUNT())",
       "invalid 'self' in function 'check_item_count'"},
      {"return ITEMSTOCK.__tostring(nil)", "invalid 'self' in function '__tostring'"},
      {"return s:get_rentals(1)", "error in function 'get_rentals'."},
      {"return s:__tostring(s)", "error in function '__tostring'."},
      {"return ITEMSTOCK['.get'].total(m)", "invalid 'self' in accessing variable 'total'"},
  };
  // ErrorOf gives an empty text when nothing is raised, so a statement that is wrongly accepted
  // fails here too.
  for (const Case& c : cases) EXPECT_THAT(ErrorOf(c.statement), HasSubstr(c.error)) << c.statement;
}

// Every record is collected with its script value (a leak shows under the sanitizers), and an
// array keeps its record alive after the script let the record go.
TEST_F(ScriptRecordsTest, RecordsAreCollectedAndArraysKeepTheirRecords) {
  Run(R"(
    for i = 1, 100 do
      local a, b, c = ITEMCOUNT:new(i), MENUSTATE:new_local(true), ITEMSTOCK()
    end
    kept = ITEMSTOCK:new().rentals
    collectgarbage()
    kept[1] = 6
  )");
  EXPECT_EQ(Number("kept[1]"), 6);
}

}  // namespace
}  // namespace gamedata_test
