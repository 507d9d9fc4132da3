// The item detail panel over the sample's items: influence lines rounded to tenths with the
// footprint's suffix, the harvest line, the rate held at 100 %, stars by grade, tags with their
// balloon buttons in the caller's set, recipe books, missing rows, and the panel drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_records.h"
#include "gamedata/resolved_item.h"
#include "platform/text/cp932.h"
#include "screens/show_item_detail.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/screens/item_page_fixture.h"

namespace screens_test {
namespace {

using orvane::resolve_item;

std::vector<std::string> LineTexts(const show_item_detail_t& panel) {
  std::vector<std::string> texts;
  for (const auto& [font, text] : panel.lines()) texts.push_back(Cp932ToUtf8(text));
  return texts;
}

class ShowItemDetailTest : public ItemPageDevice {};

TEST_F(ShowItemDetailTest, LinesRateStarsAndTagsOfAFixture) {
  show_item_detail_t panel(1.0f, 400.0f, 300.0f);
  const auto widget = orvane::buttons_t::create({});
  ITEMSTOCK stock{};
  stock.recipe = true;
  panel.set_item(resolve_item({34, 0, 0}), &stock, widget, false);  // the rug: 2 x 2, type 3
  // 0.04 gives no line, 1.0 "+1", 1.25 "+1.2" (ties to even), -1.5 "-1" (truncated).
  EXPECT_EQ(LineTexts(panel), (std::vector<std::string>{"レア率+1×4", "HP+1.2×4", "ATK-1×4"}));
  EXPECT_EQ(Cp932ToUtf8(panel.rate_text()), "100.00%");
  EXPECT_EQ(panel.star_count(), 1u);                               // grade 1
  EXPECT_EQ(panel.tag_images(), (std::vector<uint32_t>{49, 64}));  // floor; subtype 110
  EXPECT_EQ(widget->buttons.size(), 2u);                           // the tags' balloon buttons

  panel.set_item(resolve_item({37, 0, 0}), nullptr, widget, false);  // the plant: 1 x 1
  const std::vector<std::string> lines = LineTexts(panel);
  EXPECT_EQ(lines.front(), "レア率+1") << "no suffix for one cell";
  EXPECT_EQ(lines.back(), "収穫+1");
  EXPECT_EQ(panel.rate_text(), "---");
  EXPECT_EQ(panel.tag_images(), (std::vector<uint32_t>{50, 64}));
  EXPECT_EQ(widget->buttons.size(), 2u) << "the earlier tags' buttons left the set";

  panel.set_item(resolve_item({12, 1, 0}), nullptr, widget, false);  // a rare material
  EXPECT_EQ(panel.tag_images(), (std::vector<uint32_t>{71}));
  panel.set_item(resolve_item({0, 0, 0}), nullptr, widget, true);
  EXPECT_TRUE(panel.name_text().empty());
  EXPECT_TRUE(panel.lines().empty());
  EXPECT_TRUE(widget->buttons.empty());
}

TEST_F(ShowItemDetailTest, StarsFollowTheGradeAndCloseUpBeforeALongName) {
  orvane::iteminf_t row{};
  row.id = {90, 0, 0};
  std::snprintf(row.name, sizeof row.name, "%s", "A");
  show_item_detail_t panel(1.0f, 400.0f, 300.0f);
  for (const auto& [grade, stars] : {std::pair{0, 0}, {1, 1}, {2, 1}, {9, 5}}) {
    row.grade = grade;
    panel.set_item({row.id.bits(), &row}, nullptr, nullptr, false);
    EXPECT_EQ(panel.star_count(), static_cast<size_t>(stars)) << grade;
  }
  EXPECT_FLOAT_EQ(panel.star_spacing(), 18.0f);
  std::snprintf(row.name, sizeof row.name, "%s", std::string(30, 'W').c_str());
  panel.set_item({row.id.bits(), &row}, nullptr, nullptr, false);
  EXPECT_LT(panel.star_spacing(), 18.0f);
}

TEST_F(ShowItemDetailTest, ThePanelIsDrawnWithItsStarsAndTags) {
  show_item_detail_t panel(1.0f, 400.0f, 300.0f);
  panel.set_item(resolve_item({34, 0, 0}), nullptr, nullptr, false);
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffffffff, 1.0f, 0);
  panel.draw();
  device_->EndScene();
  const std::vector<D3DCOLOR> pixels = ReadBackBuffer();
  media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, "item_detail.png");
  const auto pixel = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x]; };
  EXPECT_EQ(pixel(400 + 157, 300 - 142), kStarColour);          // the first star at (157, -142)
  EXPECT_EQ(pixel(400 - 160 + 12, 300 + 56 + 12), kTagColour);  // the tag at (-160, 56)
  int dark = 0;  // the lines' and name's text in black
  for (int y = 300 - 150; y < 300 - 40; ++y)
    for (int x = 400 - 180; x < 400 - 20; ++x) dark += (pixel(x, y) & 0xffffff) < 0x404040;
  EXPECT_GT(dark, 50);
}

}  // namespace
}  // namespace screens_test
