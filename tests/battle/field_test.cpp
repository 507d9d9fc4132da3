// A field built from its name: the default box, a walk mesh's box, "range", the cell under a world
// point, the warnings of missing files, every construction failure, models that load or are missing
// and the draw callbacks of a field without model.
#include "battle/field/field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/battle/field_test_support.h"
#include "tests/battle/side_documents.h"

namespace {

using battle_test::Document;
using battle_test::Numbers;
using orvane::point_t;
using orvane::field::field_t;

// For "boxed" this gives mesh\map\boxed\boxedway.x.
std::string WayPath(const std::string& name) {
  return "mesh\\map\\" + name + "\\" + name + "way.x";
}

class FieldTest : public battle_test::LoggedTest {
 protected:
  // The last argument keeps the constructor from loading the model, so tests call load_model
  // themselves and can count the loads from zero.
  std::unique_ptr<field_t> Make(const std::string& name, field_t::draw_callback_t callback = {}) {
    return std::make_unique<field_t>(nullptr, nullptr, 1, name, std::move(callback), false);
  }
  // A construction that succeeds gives "", which matches none of the expected texts.
  std::string Failure(const std::string& name) {
    return battle_test::DomainErrorText([&] { Make(name); });
  }
  // The field a draw callback should be handed. It can only be set once Make has returned, so it
  // must be filled in before draw is called.
  const field_t* field_ptr_ = nullptr;
  // The way file's full game path, as the field's warnings write it.
  static std::string FullPath(const std::string& gamePath) {
    return BuildPath(PathKey::kProgramFile, gamePath.c_str());
  }
};

TEST_F(FieldTest, WithoutWalkMeshOrRangeTheGridSpansTheDefaultBox) {
  const auto field = Make("Empty");
  // The name is lowercased, while the paths in the warnings below keep the spelling that was
  // passed in.
  EXPECT_EQ(field->name(), "empty");
  const orvane::field::field_grid& g = *field->grid();
  // Cells are 2.5 units wide. The default box takes 200 of them each way plus a border cell on
  // either side, so the origin is -101 * 2.5 = -252.5. The border is closed, which leaves 200 *
  // 200 open cells.
  EXPECT_EQ(g.width, 202);
  EXPECT_EQ(g.depth, 202);
  EXPECT_FLOAT_EQ(g.origin_x, -252.5f);
  EXPECT_FLOAT_EQ(g.origin_z, -252.5f);
  EXPECT_FALSE(field->walk_mesh().has_value());
  EXPECT_EQ(field->entry_grid()->open_count(), 200 * 200);
  const std::string environment = FullPath("mesh\\map\\Empty\\Empty_env.txt");
  EXPECT_EQ(LogLines(), "warning: field information loading failure \"" + environment + "\"\r\n" +
                            "warning: no way file. " + FullPath("mesh\\map\\Empty\\Emptyway.x") +
                            "\r\nwarning: no detail range. \r\n");
}

TEST_F(FieldTest, AWalkMeshSetsTheBoxAndTheCellsUnderAPoint) {
  battle_test::WriteGameFile(
      WayPath("boxed"),
      battle_test::WayText({{{{-3.7f, 0, -1}, {12.4f, 0, -1}, {12.4f, 0, 4}}, {{0, 1, 2}}}}));
  const auto field = Make("boxed");
  const orvane::field::field_grid& g = *field->grid();
  // -3.7 / 2.5 rounds to -1 and 12.4 / 2.5 to 5, so the width is 5 - -1 + 2 = 8. The origin lies
  // one border cell before -1, at -2 * 2.5 = -5.
  EXPECT_EQ(g.width, 8);
  EXPECT_FLOAT_EQ(g.origin_x, -5.0f);
  EXPECT_EQ(g.depth, 4);  // -1 gives 0, 4 gives 2 (1.6 rounds to 2): 2 - 0 + 2
  ASSERT_TRUE(field->walk_mesh().has_value());
  struct Case {
    float x;
    int32_t cell;
  };
  // A far pick is held to a band of cells around the grid, outside it.
  for (const Case& c : {Case{-5.0f, 0}, Case{-7.5f, -2}, Case{-6.25f, -1}, Case{-2.4f, 1},
                        Case{1e30f, 2048}, Case{-1e30f, -2048}, Case{NAN, -2048}}) {
    EXPECT_EQ(field->to_cell({c.x, 0, g.origin_z}).x, c.cell) << c.x;
  }
  // The cell is a 2D point whose y is the index along world z.
  EXPECT_EQ(field->to_cell({0, 0, g.origin_z - 1.25f}).y, -1);
}

TEST_F(FieldTest, RangeSetsTheBoxWithoutWalkMesh) {
  battle_test::WriteSideDocument("ranged", Document({{"range", Numbers({-10, -5, 10, 20})}}));
  const auto field = Make("ranged");
  // The range is min x, min z, max x, max z in world units: -10 / 2.5 = -4 and 10 / 2.5 = 4 give a
  // width of 10.
  EXPECT_EQ(field->grid()->width, 4 - -4 + 2);
  EXPECT_EQ(field->grid()->depth, 8 - -2 + 2);
  EXPECT_TRUE(field->side_document().find_array("range") != nullptr);
}

TEST_F(FieldTest, FailuresEndTheConstructionWithTheirText) {
  battle_test::WriteSideDocument("short", Document({{"range", Numbers({1, 2, 3})}}));
  orvane::j2b::value_t word = Numbers({1, 2, 3, 4});
  (*word.get_array())[2].set_string("far");
  battle_test::WriteSideDocument("word", Document({{"range", word}}));
  // 1e6 / 2.5 is 400000 cells to either side, 800002 with the border. The depth from 0 to 1 rounds
  // to no cells and leaves just the border's 2.
  battle_test::WriteSideDocument("huge", Document({{"range", Numbers({-1e6, 0, 1e6, 1})}}));
  battle_test::WriteSideDocument("reversed", Document({{"range", Numbers({10, 10, -10, -10})}}));
  // The message can print nan only because the size is checked while it is still floating point,
  // before any conversion to an integer.
  battle_test::WriteSideDocument("nan", Document({{"range", Numbers({NAN, 0, 1, 1})}}));
  battle_test::WriteGameFile(WayPath("broken"), "xof 0303txt 0032\nMesh {");
  // One small triangle and two vertices far apart that no face uses.
  battle_test::WriteGameFile(
      WayPath("far"),
      battle_test::WayText(
          {{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {-5000, 0, -5000}, {5000, 0, 5000}}, {{0, 1, 2}}}}));
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"", "name is empty. \"\""},
      {"short", "invalid vector<T> subscript \"short\""},
      {"word", "range entry is not a number. \"word\""},
      {"huge", "grid of 800002 x 2 cells. \"huge\""},
      {"reversed", "grid of -6 x -6 cells. \"reversed\""},
      {"nan", "grid of nan x 2 cells. \"nan\""},
      {"far", "grid of 4002 x 4002 cells. \"far\""},
      {"broken", "collision ID3DXFile::CreateEnumObject: Unspecified error\r\n. \"" +
                     FullPath(WayPath("broken")) + "\" \"broken\""},
  };
  for (const Case& c : cases) {
    // Whatever goes wrong inside, the caller sees a single exception type with a common prefix and
    // the field's name at the end.
    EXPECT_EQ(Failure(c.name), "field system construction failure. " + c.text) << c.name;
  }
}

TEST_F(FieldTest, AMissingModelLeavesTheFieldUnloaded) {
  const auto field = Make("plain");
  // Drops the construction's own warnings, so that only the load is judged below.
  log_.clear();
  EXPECT_FALSE(field->load_model(nullptr));
  EXPECT_FALSE(field->loaded());
  EXPECT_EQ(field->load_count(), 0);
  const std::string warning =
      "warning: field loading failure. \"" + FullPath("mesh\\map\\plain\\plain.x") + "\"\r\n";
  const std::string lines = LogLines();
  // Other lines may come before the warning, so only the tail is compared. Without this check a
  // shorter log would make the subtraction wrap around and substr throw.
  ASSERT_GE(lines.size(), warning.size());
  EXPECT_EQ(lines.substr(lines.size() - warning.size()), warning);
  // Unloading is allowed even though nothing was loaded.
  field->unload_model();
  EXPECT_TRUE(field->model_path().empty());
}

TEST_F(FieldTest, AModelLoadsOnceAndAgainAfterItIsReleased) {
  const std::string quad =
      "xof 0303txt 0032\nFrame F { Mesh M { 3; 0;0;0;, 0;0;1;, 1;0;0;; 1; 3;0,1,2;; } }\n";
  battle_test::WriteGameFile("mesh\\map\\shown\\shown.x", quad);
  const auto field = Make("shown");
  EXPECT_TRUE(field->load_model(nullptr));
  // A second call while the model is loaded reports success without loading again, so the count
  // stays at 1.
  EXPECT_TRUE(field->load_model(nullptr));
  EXPECT_TRUE(field->loaded());
  EXPECT_EQ(field->load_count(), 1);
  EXPECT_NE(field->model(), nullptr);
  field->unload_model();
  EXPECT_EQ(field->model(), nullptr);
  EXPECT_TRUE(field->load_model(nullptr));
  // The count runs over the field's whole life; unloading does not reset it.
  EXPECT_EQ(field->load_count(), 2);
}

TEST_F(FieldTest, WithoutModelTheDrawCallsBackOncePerBlendKind) {
  std::vector<int> kinds;
  const auto field = Make("drawn", [&](const field_t& drawn, EMDLBLEND kind, uint32_t value) {
    EXPECT_EQ(&drawn, field_ptr_);
    EXPECT_EQ(value, 0u);
    kinds.push_back(kind);
    return true;
  });
  field_ptr_ = field.get();
  field->draw();
  // This is the order in which field mode drawables receive their passes, so a change here changes
  // theirs too.
  EXPECT_EQ(kinds, (std::vector<int>{0, 10, 4, 1, 6, 3, 5}));
  kinds.clear();
  // A hidden field makes no callbacks at all, so whatever is drawn through them disappears with
  // it.
  field->shown = false;
  field->draw();
  EXPECT_TRUE(kinds.empty());
}

}  // namespace
