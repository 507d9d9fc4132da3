// Help balloons on the headless device, from a frame picture whose parts have colours of their own:
// placement above and below the anchor with the tail, the shift into the viewport, rows and spans,
// the title with its shadow, the shared pass and the hiding for the system menu, release messages
// and the full-size rule of factories.
#include "menu2/balloon.h"

#include <algorithm>
#include <map>

#include "ui_layer_fixture.h"

namespace {

constexpr D3DCOLOR kEdge = 0xFF0000FF;
constexpr D3DCOLOR kFill = 0xFFE0E0E0;
constexpr D3DCOLOR kTail = 0xFF00FF00;
// Side in pixels of one cell of the 4 by 4 frame picture, 64 pixels in all. The expectations also
// use it as the width of the border and the height of the tail.
constexpr int kQuarter = 16;
constexpr int kLineHeight = 24;  // the 20-pixel interface font's height times 1.2
constexpr D3DCOLOR kBackground = 0xFF202020;

// Counts the messages a content balloon got; message 1 answers `skipDrawing`.
struct Content {
  std::map<int32_t, int> heard;
  // The answer to kBalloonCreated. Anything but zero makes CreateWithContent give up and return
  // null.
  int32_t refuse = 0;
  int32_t skipDrawing = 1;
};
// Counts first and answers second, so refused and skipped messages are counted too. The context
// must outlive the balloon, because the release message is counted through it as well.
int32_t CountMessages(CBalloon*, int32_t message, void*, void* context) {
  auto* content = static_cast<Content*>(context);
  ++content->heard[message];
  if (message == kBalloonCreated) return content->refuse;
  return message == kBalloonBeforeDraw ? content->skipDrawing : 0;
}

class BalloonTest : public ui_test::UiLayerTest {
 protected:
  void SetUp() override {
    UiLayerTest::SetUp();
    // A skip in the base class only ends the base's own SetUp, so this one has to stop by itself.
    if (IsSkipped()) return;
    // The upper left 3 by 3 cells are the frame, blue around one grey cell. The right column holds
    // the two tails in its upper half, and the remaining cells are fully transparent.
    WritePicture("baloon.png", 4 * kQuarter, 4 * kQuarter, [](uint32_t x, uint32_t y) {
      const uint32_t column = x / kQuarter, row = y / kQuarter;
      if (column == 3) return row < 2 ? kTail : D3DCOLOR{0};
      if (row == 3) return D3DCOLOR{0};
      return column == 1 && row == 1 ? kFill : kEdge;
    });
  }
  static BalloonPtr Text(long x, long y, const char* title, const char* body) {
    return BalloonPtr(CBalloon::Create(x, y, title, body));
  }
  static int Height(const CBalloon& b) { return b.rect.bottom - b.rect.top; }
};

TEST_F(BalloonTest, AnAnchorNearTheTopHangsTheBalloonBelowWithTheTailUp) {
  const BalloonPtr balloon = Text(100, 10, nullptr, "help");
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(balloon->lineHeight, kLineHeight);
  // 10 + 24 + 16 = 50: one line below the anchor, then one more cell in which the tail is drawn.
  EXPECT_EQ(balloon->rect.top, 10 + kLineHeight + kQuarter);
  // 24 + 48 = 72: one text row, the upper and lower border, and a cell at the bottom that counts
  // even when the tail points up.
  EXPECT_EQ(Height(*balloon), kLineHeight + 3 * kQuarter);

  const BalloonPtr above = Text(100, 200, nullptr, "help");
  EXPECT_EQ(above->rect.bottom, 200) << "room above: its bottom touches the anchor";

  DrawPass(kBackground);
  SaveArtefact("balloon_tails.png");
  const int top = balloon->rect.top;
  // With the top at 50 the tail fills rows 34 to 49. Row 42 is therefore green and row 30 is
  // background again.
  EXPECT_TRUE(Near(Pixel(100, top - 8), kTail)) << "the tail rises above the balloon";
  EXPECT_TRUE(Near(Pixel(100, top - kQuarter - 4), kBackground)) << "but not further";
  EXPECT_TRUE(Near(
      Pixel(balloon->rect.right - kQuarter - 1, top + Height(*balloon) - 2 * kQuarter - 1), kFill));
  EXPECT_TRUE(Near(Pixel(100, 200 - 4), kTail)) << "the other one points down at its anchor";
  // This rectangle runs from 128 to 200: border to 144, text row to 168, border to 184, then the
  // tail. Row 164 is fill and row 196 is tail.
  EXPECT_TRUE(Near(Pixel(100, 200 - 2 * kQuarter - 4), kFill));
}

TEST_F(BalloonTest, NearTheRightEdgeItIsDrawnFlushWhileItsRectangleStays) {
  const BalloonPtr balloon = Text(ui_test::kWidth - 5, 200, nullptr, "help");
  ASSERT_NE(balloon, nullptr);
  // The copy is taken before drawing, since the shift into the viewport may change only where the
  // balloon is painted and not its rectangle.
  const RECT stored = balloon->rect;
  ASSERT_GT(stored.right, static_cast<LONG>(ui_test::kWidth));
  DrawPass(kBackground);
  EXPECT_EQ(std::memcmp(&balloon->rect, &stored, sizeof(RECT)), 0);
  // Row 152 lies in the text row, so the last screen column can show the edge colour only if the
  // right border ends exactly there.
  EXPECT_TRUE(Near(Pixel(ui_test::kWidth - 1, 200 - 3 * kQuarter), kEdge)) << "flush right";
  EXPECT_TRUE(Near(Pixel(ui_test::kWidth - 5, 200 - 4), kTail)) << "the tail stays at the anchor";
}

TEST_F(BalloonTest, RowsSpansAndTitleSizeTheBalloon) {
  struct Case {
    const char* title;
    const char* body;
    int rows;
    int contentWidth;
  };
  // A slash starts a new row, even an empty or a trailing one: "one/" gives two. A title adds a
  // row but does not widen contentWidth, which stays 3 beside the five letters of "Title", and an
  // empty title counts as none.
  const Case cases[] = {
      {nullptr, "one/two", 2, 3},          {nullptr, "one//two", 3, 3}, {nullptr, "one/", 2, 3},
      {nullptr, "[FFFF0000]word[]", 1, 4}, {"Title", "one", 2, 3},      {"", "one", 1, 3},
  };
  for (const Case& c : cases) {
    const BalloonPtr balloon = Text(100, 200, c.title, c.body);
    ASSERT_NE(balloon, nullptr);
    // For "one//two" this is 3 * 24 + 48 = 120.
    EXPECT_EQ(Height(*balloon), c.rows * kLineHeight + 3 * kQuarter) << c.body;
    EXPECT_EQ(balloon->contentWidth, c.contentWidth) << c.body;
  }
  // Four bold 20-pixel half-width characters measured, the span left out.
  const BalloonPtr red = Text(100, 200, nullptr, "[FFFF0000]word[]");
  EXPECT_EQ(red->rect.right - red->rect.left, 2 * kQuarter + 42);
}

TEST_F(BalloonTest, TheWordAfterARedSpanIsRedAndATitleHasItsShadowOneDownRight) {
  const BalloonPtr red = Text(80, 200, nullptr, "[FFFF0000]WWWW[]");
  const BalloonPtr titled = Text(220, 200, "TTT", "xxxxxx");  // the body sets the width
  DrawPass(kBackground);
  SaveArtefact("balloon_texts.png");
  // Finds the largest x and the largest y among the matching pixels. The two may come from
  // different pixels, and both stay -1 when nothing matches.
  auto extent = [&](const RECT& area, auto&& test) {
    POINT last{-1, -1};
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (!test(Pixel(x, y))) continue;
        last.x = std::max<LONG>(last.x, x);
        last.y = std::max<LONG>(last.y, y);
      }
    }
    return last;
  };
  auto red_ = [](D3DCOLOR c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) < 80; };
  EXPECT_GE(extent(red->rect, red_).x, 0) << "the word is drawn red";

  // The area leaves out the border, whose pure blue would pass the test for the title colour.
  const RECT titleRow{titled->rect.left + kQuarter, titled->rect.top + kQuarter,
                      titled->rect.right - kQuarter, titled->rect.top + kQuarter + kLineHeight};
  // Glyph edges are blended with the fill: what tells them apart is blue over red for the title
  // colour, grey well below the fill for the black shadow.
  auto blueOverRed = [](D3DCOLOR c) { return static_cast<int>(c & 0xFF) - (c >> 16 & 0xFF); };
  auto titleColour = [&](D3DCOLOR c) { return blueOverRed(c) > 60; };
  auto shadow = [&](D3DCOLOR c) { return (c & 0xFF) < 150 && blueOverRed(c) < 30; };
  // Only the far right and bottom limits are compared: a shadow shifted by one must end one column
  // and one row beyond the title.
  const POINT text = extent(titleRow, titleColour), dark = extent(titleRow, shadow);
  ASSERT_GE(text.x, 0);
  EXPECT_EQ(dark.x, text.x + 1);
  EXPECT_EQ(dark.y, text.y + 1);
}

TEST_F(BalloonTest, TheSharedPassSkipsDrawnAndHiddenBalloonsAndTheSystemMenuHidesAll) {
  Content owned, hidden;
  const BalloonPtr ownedBalloon(
      CBalloon::CreateWithContent(50, 200, 40, 20, CountMessages, &owned));
  const BalloonPtr hiddenBalloon(
      CBalloon::CreateWithContent(150, 200, 40, 20, CountMessages, &hidden));
  ASSERT_NE(ownedBalloon, nullptr);
  hiddenBalloon->flags |= kBalloonHidden;

  // Drawing a balloon directly marks it as drawn, so the shared pass that follows leaves its count
  // at 1.
  CBalloon::Draw(ownedBalloon.get());  // its owner draws it this frame
  DrawListedBalloons();
  EXPECT_EQ(owned.heard[kBalloonBeforeDraw], 1);
  EXPECT_EQ(hidden.heard[kBalloonBeforeDraw], 0);

  // Without this the drawn mark alone would keep the balloon out of the next pass, and the hiding
  // would not be tested.
  ClearBalloonDrawnBits();
  const BalloonHiddenBits before = HideAllBalloons();
  DrawListedBalloons();
  EXPECT_EQ(owned.heard[kBalloonBeforeDraw], 1) << "nothing while the system menu is open";

  // Puts back each balloon's earlier state instead of showing them all. The pass made while hidden
  // left no drawn mark, so the count can rise to 2 without another clearing.
  RestoreHiddenBalloons(before);
  DrawListedBalloons();
  EXPECT_EQ(owned.heard[kBalloonBeforeDraw], 2);
  EXPECT_EQ(hidden.heard[kBalloonBeforeDraw], 0) << "hidden as before";
  EXPECT_NE(hiddenBalloon->flags & kBalloonHidden, 0u);
}

TEST_F(BalloonTest, ReleaseTellsTheContentOnceAndARefusingContentGetsNoBalloon) {
  Content content;
  BalloonPtr balloon(CBalloon::CreateWithContent(50, 200, 40, 20, CountMessages, &content));
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(BalloonList().size(), 1u);
  balloon.reset();
  EXPECT_EQ(content.heard[kBalloonReleased], 1);
  EXPECT_TRUE(BalloonList().empty());

  Content refusing;
  refusing.refuse = 1;
  // A refusal still sends the release message, once, so content can free in one place whatever it
  // set up on creation.
  EXPECT_EQ(CBalloon::CreateWithContent(50, 200, 40, 20, CountMessages, &refusing), nullptr);
  EXPECT_EQ(refusing.heard[kBalloonReleased], 1);
  EXPECT_TRUE(BalloonList().empty());
}

TEST_F(BalloonTest, FactoriesLoadTheFrameAtFullSize) {
  // The factory loads at full size whatever the setting and then puts the setting back, except
  // that 0 comes back as 1.
  for (uint32_t reduction : {2u, 0u}) {
    TextureReduction = reduction;
    const BalloonPtr balloon = TextBalloonFactory("", "help")(100, 200);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->frameImage->width, 4u * kQuarter);
    EXPECT_EQ(TextureReduction, reduction != 0 ? reduction : 1u);
  }
  // The setting is global and would carry over into later tests.
  TextureReduction = 1;
}

TEST_F(BalloonTest, WithoutTheFramePictureThereIsNoBalloon) {
  // SetUp wrote this picture, and writes it again for the next test. A failed creation must also
  // leave nothing in the list.
  std::filesystem::remove(platform::ToDiskPath(platform::GetProgramFolder() + "bmp\\baloon.png"));
  EXPECT_EQ(CBalloon::Create(100, 200, nullptr, "help"), nullptr);
  EXPECT_TRUE(BalloonList().empty());
}

}  // namespace
