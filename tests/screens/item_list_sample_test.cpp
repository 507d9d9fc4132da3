// Where the sample's pictures put the item lists' stars, rare marks and icons, and the paper that the
// lists' books and the shop's quantity window leave round what the engine writes on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata/item_icon_names.h"
#include "tests/scene/sample_pack_fixture.h"
#include "tests/screens/sample_pictures.h"

namespace {

using namespace orvane;
using namespace sample_pictures;

using ItemListSampleTest = scene_test::SamplePack;

// The painted (not fully clear) columns or rows of a picture's part, as [first, last].
struct Span {
  int32_t first = INT32_MAX, last = INT32_MIN;
};

Span painted(const DecodedImage& picture, const imageinf_t& row, bool columns) {
  Span span;
  for (auto y = static_cast<uint32_t>(row.top); y < static_cast<uint32_t>(row.bottom); ++y) {
    for (auto x = static_cast<uint32_t>(row.left); x < static_cast<uint32_t>(row.right); ++x) {
      if ((pixel_at(picture, x, y) >> 24) == 0) continue;
      const int32_t at = columns ? static_cast<int32_t>(x - static_cast<uint32_t>(row.left))
                                 : static_cast<int32_t>(y - static_cast<uint32_t>(row.top));
      span.first = std::min(span.first, at);
      span.last = std::max(span.last, at);
    }
  }
  return span;
}

// The detail panel sets an item's grade stars 18 units apart at most: each star's painted columns
// end before the next one's begin.
TEST_F(ItemListSampleTest, GradeStarsStandApart) {
  const imageinf_t* star = image_row(455);
  ASSERT_NE(star, nullptr);
  const Span columns = painted(picture_of(*star), *star, true);
  ASSERT_LE(columns.first, columns.last);
  EXPECT_LT(columns.last - columns.first + 1, 18);
}

// The shop's rows and the icon rows draw the rare mark (image 71, at 0.75 of its size) 13 units
// below a row's top, rows being 27 units high: the painted mark stays inside its own row, so that
// it neither reaches into the next row nor is cut where the list ends under the last one.
TEST_F(ItemListSampleTest, RareMarkStaysInsideItsRow) {
  const imageinf_t* mark = image_row(71);
  ASSERT_NE(mark, nullptr);
  const Span rows = painted(picture_of(*mark), *mark, false);
  ASSERT_LE(rows.first, rows.last);
  constexpr float kScale = 0.75f, kMiddle = 13.0f, kRowHeight = 27.0f;
  EXPECT_GE(kMiddle + kScale * (mark->origin_y + static_cast<float>(rows.first)), 0.0f);
  EXPECT_LE(kMiddle + kScale * (mark->origin_y + static_cast<float>(rows.last + 1)), kRowHeight);
}

// Paper, not cover or a field's box, where the engine writes: under the fifteenth row of 27 units
// that the lists' books (status items and synthesis 550, shop 600) show from y 58 of the book (the
// first pixel row below it may carry a page's ruled line), and
// round the unit price of the shop's quantity window (650), which is written ending 47 right of the
// window's centre with its foot 14 above it.
TEST_F(ItemListSampleTest, PaperShowsWhereTheEngineWrites) {
  struct Case {
    uint32_t image_id;
    uint32_t left, top, right, bottom;  // of the image, picture pixels
    uint32_t paper_x, paper_y;          // a point of plain paper
  };
  constexpr uint32_t kListLeft = 425, kListRight = 425 + 293, kLastRowFoot = 58 + 15 * 27;
  const std::vector<Case> cases = {
      {550, kListLeft, kLastRowFoot + 1, kListRight, kLastRowFoot + 7, kListLeft, kLastRowFoot - 2},
      {600, kListLeft, kLastRowFoot + 1, kListRight, kLastRowFoot + 7, kListLeft, kLastRowFoot - 2},
      {650, 270 + 47 - 70, 80 - 14 - 16, 270 + 47 + 4, 80 - 14 + 4, 270, 130},
  };
  for (const Case& c : cases) {
    const imageinf_t* row = image_row(c.image_id);
    ASSERT_NE(row, nullptr) << c.image_id;
    const DecodedImage picture = picture_of(*row);
    ASSERT_GE(picture.width(), c.right) << c.image_id;
    ASSERT_GE(picture.height(), c.bottom) << c.image_id;
    const uint32_t paper = pixel_at(picture, c.paper_x, c.paper_y);
    for (uint32_t y = c.top; y < c.bottom; ++y) {
      for (uint32_t x = c.left; x < c.right; ++x)
        ASSERT_EQ(pixel_at(picture, x, y), paper) << c.image_id << " at (" << x << ", " << y << ")";
    }
  }
}

// Every item a list shows has a small icon of its own shape: no two items of different icon names
// share the outline of their painted pixels.
TEST_F(ItemListSampleTest, ItemsHaveIconsOfTheirOwnShape) {
  const std::vector<item_id> items = {{10, 0, 0}, {11, 0, 0}, {12, 0, 0}, {1, 0, 0},  {2, 0, 0},
                                      {3, 0, 0},  {4, 0, 0},  {8, 0, 0},  {20, 0, 0}, {21, 0, 0},
                                      {30, 0, 0}, {31, 0, 0}, {32, 0, 0}, {33, 0, 0}, {34, 0, 0},
                                      {35, 0, 0}, {36, 0, 0}, {37, 0, 0}, {38, 0, 0}, {40, 0, 0},
                                      {41, 0, 0}, {42, 0, 0}, {43, 0, 0}, {50, 0, 0}};
  std::map<std::vector<bool>, std::string> shapes;
  for (const item_id id : items) {
    const std::string name = item_small_icon_name(id);
    ASSERT_FALSE(name.empty()) << id.id;
    const DecodedImage picture = picture_file(("icon\\" + name).c_str());
    ASSERT_GT(picture.width(), 0u) << name;
    std::vector<bool> shape;
    for (uint32_t y = 0; y < picture.height(); ++y) {
      for (uint32_t x = 0; x < picture.width(); ++x)
        shape.push_back((pixel_at(picture, x, y) >> 24) != 0);
    }
    const auto [at, added] = shapes.emplace(shape, name);
    EXPECT_TRUE(added || at->second == name) << name << " has the shape of " << at->second;
  }
}

}  // namespace
