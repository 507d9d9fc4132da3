// The table template: nothing read before first use, one file used in place, several files merged
// in order and stably sorted, exact lookup, empty tables, and the rows made from recipes.
#include "gamedata/fld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gamedata/item_records.h"
#include "gamedata/key_less.h"
#include "gamedata/recipe_conversions.h"
#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using orvane::fld_t;
using orvane::item_id;

#pragma pack(push, 4)
// Tests the table template with a small row of key and tag, then with the game's item and icon
// rows. A table is built from loaders that name its files and reads them at the first access, so a
// file has to be written before the first call of size, begin or find. Tags turns the rows into a
// list of texts, which makes their order easy to compare. The recipe tests use loaders that read
// one row type and convert it into another.
struct row_t {
  int32_t key;
  char tag[4];
  using _less = orvane::key_less<&row_t::key>;
};
#pragma pack(pop)

using row_table = fld_t<row_t, row_t::_less>;
using unsorted_table = fld_t<row_t, orvane::fld_detail::no_operate>;

row_t Row(int32_t key, const char* tag) {
  row_t row{key, {}};
  // strncpy pads a short tag with zeros but leaves a tag of four characters without a terminator,
  // which is why Tags bounds the length with strnlen.
  std::strncpy(row.tag, tag, sizeof row.tag);
  return row;
}

template <typename Table>
std::vector<std::string> Tags(Table& table) {
  std::vector<std::string> tags;
  for (const row_t* row = table.begin(); row != table.end(); ++row) {
    tags.emplace_back(row->tag, strnlen(row->tag, sizeof row->tag));
  }
  return tags;
}

class FldTest : public TableFileHarness {};

TEST_F(FldTest, OneFileIsSortedInPlaceInItsBufferAfterTheFirstAccess) {
  // The table is made before its file is written, so a constructor that read at once would find no
  // file and the size check would fail.
  row_table table(row_table::loader(true, "rows", true));
  WriteTable("rows", Fld1Of(std::vector{Row(3, "c"), Row(1, "a"), Row(2, "b")}));
  EXPECT_EQ(table.size(), 3u) << "registration read nothing; the first access reads the file";
  // The rows start 16 bytes into the block, right behind the file's header, which shows that they
  // were sorted where they were read and not copied.
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(table.begin()), table.block() + 16);
  EXPECT_EQ(Tags(table), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(table.find(2)->tag[0], 'b');
  EXPECT_EQ(table.find(4), nullptr);
  EXPECT_EQ(table.find(0), nullptr);
}

TEST_F(FldTest, EqualKeysKeepFileOrderAcrossFilesAndLookupGivesTheFirst) {
  WriteTable("first", Fld1Of(std::vector{Row(1, "a1"), Row(3, "a3"), Row(1, "a1b")}));
  WriteTable("second", Fld0(Bytes(std::vector{Row(1, "b1"), Row(0, "b0")})));
  row_table table(row_table::loader(true, "first", true), row_table::loader(true, "second", true));
  // Key 1 appears twice in the first file and once in the second. The stable sort keeps a1, a1b,
  // b1 in that order, so a lookup lets the earlier file win over the later one.
  EXPECT_EQ(Tags(table), (std::vector<std::string>{"b0", "a1", "a1b", "b1", "a3"}));
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(table.begin()), table.block() + 16)
      << "the first file is read into the merged block, its rows behind its header";
  EXPECT_STREQ(std::string(table.find(1)->tag, 2).c_str(), "a1");
}

TEST_F(FldTest, UnsortedTableKeepsFileOrder) {
  WriteTable("first", Fld1Of(std::vector{Row(3, "c"), Row(1, "a")}));
  WriteTable("second", Fld1Of(std::vector{Row(2, "b")}));
  unsorted_table table(unsorted_table::loader(false, "first", true),
                       unsorted_table::loader(false, "second", true));
  // With no_operate in place of a comparison the rows are not sorted, and the second file simply
  // follows the first.
  EXPECT_EQ(Tags(table), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(FldTest, MissingOrBadFilesLeaveTheTableEmptyOrSmaller) {
  row_table missing(row_table::loader(true, "absent", true));
  EXPECT_EQ(missing.size(), 0u);
  EXPECT_EQ(missing.find(1), nullptr);
  EXPECT_EQ(missing.begin(), missing.end());

  // The header declares elements of 4 bytes while row_t has 8, so the file is refused, although
  // its eight bytes would be just enough for one row.
  WriteTable("bad", Fld1(4, 2, std::string(8, 'x')));
  WriteTable("good", Fld1Of(std::vector{Row(7, "g")}));
  row_table merged(row_table::loader(true, "absent", true), row_table::loader(true, "bad", true),
                   row_table::loader(true, "good", true));
  EXPECT_EQ(Tags(merged), (std::vector<std::string>{"g"}));
  EXPECT_NE(log_.find("error: element size error. bad S:8 E:8 R:4"), std::string::npos) << log_;

  row_table bad_first(row_table::loader(true, "bad", true), row_table::loader(true, "good", true));
  EXPECT_EQ(Tags(bad_first), (std::vector<std::string>{"g"}))
      << "a first file read into the block without rows leaves its bytes to the next file's rows";

  WriteTable("cut", Bytes(std::vector{Row(2, "b")}) + "xyz");
  // The false argument goes with a file that has no header. Its eleven bytes hold one row of
  // eight, and the three left over must not shift the rows of the next file.
  row_table after_cut(row_table::loader(true, "cut", false), row_table::loader(true, "good", true));
  EXPECT_EQ(Tags(after_cut), (std::vector<std::string>{"b", "g"}))
      << "the next file's rows follow the last whole row of a file cut short";
}

// Item and icon tables as the game registers them: the raw file, then the recipe rows.
class RecipeRowsTest : public TableFileHarness {
 protected:
  using item_table = fld_t<orvane::iteminf_t, orvane::iteminf_t::_less_item>;
  using icon_table = fld_t<orvane::itemiconinf_t, orvane::itemiconinf_t::_less_item>;

  // Grade and prices get different numbers, so that a conversion that mixed up two fields would
  // show.
  static orvane::recipeinf_t Recipe(item_id id, int32_t sort_number, const std::string& name) {
    orvane::recipeinf_t recipe{};
    recipe.id = id;
    recipe.sort_number = sort_number;
    recipe.flags = 8;
    // A name of 32 characters fills the field and leaves no terminator, so the conversion has to
    // cut it to 31.
    std::memcpy(recipe.name, name.data(), std::min(name.size(), sizeof recipe.name));
    std::memcpy(recipe.name2, "second", 6);
    recipe.grade = 80;
    recipe.buy_price = 84;
    recipe.sell_price = 88;
    std::memset(recipe.icon, 'i', sizeof recipe.icon);  // fills its field, no terminator
    std::memcpy(recipe.description, "how to", 6);
    return recipe;
  }
};

TEST_F(RecipeRowsTest, RecipesBecomeItemRowsAfterTheItemFileAndEveryRecipeAnIconRow) {
  orvane::iteminf_t plain{};
  // The id is the same as that of the recipe named book, which sets up the duplicate key checked
  // below.
  plain.id = {5, 0, 0};
  std::memcpy(plain.name, "plain", 5);
  plain.kind = 1;
  orvane::itemiconinf_t icon{};
  icon.id = {5, 0, 0};
  WriteTable("item", Bytes(std::vector{plain}));
  WriteTable("icon", Bytes(std::vector{icon}));
  WriteTable("btlRecipe",
             Fld1Of(std::vector{Recipe({6, 0, 0}, 0, "no item"), Recipe({5, 0, 0}, 3, "book"),
                                Recipe({4, 0, 0}, 2, std::string(32, 'n'))}));
  // The recipe type given to the loader says what the file holds; each of its rows is turned into
  // an item row, and sort number 0 leaves a recipe out.
  item_table items(item_table::loader(true, "item", false),
                   item_table::loader<orvane::recipeinf_t>(false, "btlRecipe", true));
  icon_table icons(icon_table::loader(true, "icon", false),
                   icon_table::loader<orvane::recipeinf_t>(false, "btlRecipe", true));

  ASSERT_EQ(items.size(), 3u) << "the recipe with sort number 0 makes no item row";
  EXPECT_EQ(items.find(item_id{6, 0, 0}), nullptr);
  EXPECT_STREQ(items.find(item_id{5, 0, 0})->name, "plain") << "the item file's row comes first";
  // The sorted ids are 4, 5, 5. Since find returns the item file's row for 5, the converted one
  // can be reached only by its index, 2.
  const orvane::iteminf_t& book = items.begin()[2];
  EXPECT_STREQ(book.name, "book");
  EXPECT_EQ(book.kind, 900);
  EXPECT_EQ(book.subtype, 900);
  EXPECT_EQ(book.sort_number, 3);
  EXPECT_EQ(book.flags, 8);
  EXPECT_EQ(book.grade, 80);
  EXPECT_EQ(book.buy_price, 84);
  EXPECT_EQ(book.sell_price, 88);
  // The yield and the materials are expected to be zero in a row made from a recipe.
  EXPECT_EQ(book.yield, 0);
  EXPECT_EQ(book.materials[3].count, 0);
  EXPECT_STREQ(book.name2, "second");
  EXPECT_STREQ(book.description, "how to");
  EXPECT_EQ(std::string(items.find(item_id{4, 0, 0})->name), std::string(31, 'n'))
      << "a text filling its whole field is cut and terminated";

  // One row comes from the icon file and three from recipes, among them the one that makes no item
  // row.
  ASSERT_EQ(icons.size(), 4u) << "every recipe makes an icon row";
  EXPECT_EQ(std::string(icons.find(item_id{6, 0, 0})->icon), std::string(31, 'i'));
}

TEST_F(RecipeRowsTest, GradesAreHeldToTheStarsAPanelShowsWithOneLogLine) {
  struct Case {
    int32_t grade, held;
  };
  // Grades are held between 0 and 99: 99 itself passes unchanged, and -5 becomes 0.
  const Case cases[] = {{3, 3}, {99, 99}, {4000000, 99}, {2147483647, 99}, {-5, 0}};
  std::vector<orvane::iteminf_t> rows;
  for (const Case& c : cases) {
    orvane::iteminf_t row{};
    // Ids run from 1 in the order of the cases, so each row can be found again by its case index
    // after the table is sorted.
    row.id = {static_cast<int16_t>(rows.size() + 1), 0, 0};
    row.grade = c.grade;
    rows.push_back(row);
  }
  WriteTable("item", Bytes(rows));
  item_table items(item_table::loader(true, "item", false));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(items.find(rows[i].id)->grade, cases[i].held) << cases[i].grade;
  }
  // The line looked for belongs to 4000000, the first grade above the limit in file order, which
  // the log writes as 4e+06.
  EXPECT_NE(log_.find("warning: item: grade 4e+06 is held to 99."), std::string::npos) << log_;
}

}  // namespace
}  // namespace gamedata_test
