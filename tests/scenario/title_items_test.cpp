// The title menu's curves, its item files, how layout records become items (grid orders, gallery
// and page filters), how motions place them, and the pointer's hover, press and picks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/canvas.h"
#include "scenario/title_curves.h"
#include "scenario/title_data.h"
#include "scenario/title_menu.h"
#include "script/script_vars.h"
#include "tests/scenario/title_test_files.h"

namespace {

using title_test::AppendLayout;
using title_test::AppendMotion;
using title_test::Cell;
using title_test::Motion;

// Scale 1 and a letterbox at the origin make layout units equal to screen pixels, so the expected
// numbers are those of the records. Title data and script variables are global, so they are
// emptied both before and after a test.
class TitleItems : public ::testing::Test {
 protected:
  void SetUp() override {
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, 1024, 576};
    TheTitleData = TitleData{};
    ClearScriptVars();
  }
  void TearDown() override {
    TheTitleData = TitleData{};
    ClearScriptVars();
  }

  struct Made {
    int32_t left, top, pick;
    bool operator==(const Made&) const = default;
  };
  std::vector<Made> Items() const {
    std::vector<Made> made;
    for (const auto& item : menu_.items)
      made.push_back({item->screen.left, item->screen.top, item->pick});
    return made;
  }

  TitleMenu menu_;
};

TEST(TitleCurves, TheTableIsTheNamedCurvesBut0And13) {
  EXPECT_EQ(TitleCurve(0)(0.0), 1.0f) << "at its end from the start";
  EXPECT_EQ(t_none(0.0), 0.0f);
  EXPECT_FLOAT_EQ(TitleCurve(13)(0.5), 1.0f);
  // The float nearest pi is slightly above it, so the sine is about -8.7e-8: not 0, and negative,
  // hence the absolute value.
  EXPECT_LT(std::fabs(TitleCurve(13)(1.0)), 1e-7f) << "sin of the float pi";
  for (int32_t i = 1; i < kTitleCurveCount; ++i) {
    if (i == 13) continue;
    for (const double t : {0.0, 0.2, 0.5, 0.75, 1.0})
      EXPECT_EQ(TitleCurve(i)(t), TweenCurves[i].curve(t)) << TweenCurves[i].name << " at " << t;
  }
  EXPECT_FALSE(IsTitleCurveIndex(-1));
  EXPECT_FALSE(IsTitleCurveIndex(23));
}

TEST(TitleCurves, TheNamedCurvesAtTheirEdges) {
  EXPECT_FLOAT_EQ(find_tween_curve("t_rcos")(0.5), 1.0f);
  EXPECT_LT(std::fabs(find_tween_curve("t_rcos")(0.0)), 1e-7f);
  EXPECT_LT(std::fabs(find_tween_curve("t_rcos")(1.0)), 1e-7f);
  EXPECT_FLOAT_EQ(find_tween_curve("t_rpow2")(0.25), 0.25f);
  EXPECT_FLOAT_EQ(find_tween_curve("t_pi2")(0.25), 1.0f);
  const float half = find_tween_curve("t_pi2")(0.5);
  EXPECT_GT(half, 0.0f) << "|sin| of the float 2 pi x 0.5 is not exactly 0";
  EXPECT_LT(half, 1e-7f);
}

TEST(TitleItemFiles, RecordsReadBackWithBoundedNamesAndWholeRecordsOnly) {
  TitleLayoutRecord record = Cell(40, 50, 100, 30, 7);
  // 32 letters fill the field with no room for an ending zero; the reader has to stop there and
  // not run on into the next name.
  record.pictures = {std::string(32, 'a'), "hover", "*"};
  record.label = "go";
  record.galleryFilter = 2;
  record.pageFilter = -2;
  std::vector<uint8_t> bytes;
  AppendLayout(bytes, record);
  bytes.resize(bytes.size() + 100);  // a torn second record
  const std::vector<TitleLayoutRecord> read =
      ReadTitleLayoutRecords(bytes.data(), bytes.size(), "layout");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].pictures[0], std::string(32, 'a')) << "a name filling its field ends there";
  EXPECT_EQ(read[0].pictures[1], "hover");
  EXPECT_EQ(read[0].label, "go");
  EXPECT_EQ(read[0].pick, 7);
  EXPECT_EQ(read[0].pageFilter, -2);
  EXPECT_EQ(read[0].x, 40);
  EXPECT_EQ(read[0].rowStep, 30);

  std::vector<uint8_t> motions;
  // Of the five curves, 23 and -1 are outside the table; passing one byte less than the size tears
  // the record with curve 5. That leaves 3 and 22.
  for (const int32_t curve : {3, 23, -1, 22, 5}) {
    AppendMotion(motions, Motion(0, kTitleMove, curve, 1, 0.5f, {1, 2, 3, 4}));
  }
  const std::vector<TitleMotionRecord> moves =
      ReadTitleMotionRecords(motions.data(), motions.size() - 1, "motion");
  ASSERT_EQ(moves.size(), 2u) << "the curves outside the table and the torn last record are left";
  EXPECT_EQ(moves[0].curve, 3);
  EXPECT_EQ(moves[0].parameters[3], 4.0f);
  EXPECT_EQ(moves[1].curve, 22);
}

TEST_F(TitleItems, GridOrdersVisitCellsRowByRowColumnByColumnDiagonallyOrAtTheFirst) {
  struct Case {
    int32_t order;
    std::vector<Made> made;
  };
  // Steps are 100 across and 50 down, and the picks count up from 10 in visiting order. Order 1
  // fills a row first, so (0, 50) comes fourth; order 2 fills a column first, so it comes second.
  // In order 3 picks 11 to 13 share the place one step right and down, 14 and 15 the place two
  // steps along. Order 0 stacks the six on the first place while the picks still count.
  const std::vector<Case> cases = {
      {1, {{0, 0, 10}, {100, 0, 11}, {200, 0, 12}, {0, 50, 13}, {100, 50, 14}, {200, 50, 15}}},
      {2, {{0, 0, 10}, {0, 50, 11}, {100, 0, 12}, {100, 50, 13}, {200, 0, 14}, {200, 50, 15}}},
      {3,
       {{0, 0, 10}, {100, 50, 11}, {100, 50, 12}, {100, 50, 13}, {200, 100, 14}, {200, 100, 15}}},
      {0, {{0, 0, 10}, {0, 0, 11}, {0, 0, 12}, {0, 0, 13}, {0, 0, 14}, {0, 0, 15}}},
  };
  for (const Case& c : cases) {
    menu_.items.clear();
    TitleLayoutRecord r = Cell(0, 0, 100, 50, 10);
    r.columns = 3;
    r.rows = 2;
    r.mostCells = 6;
    r.order = c.order;
    ASSERT_TRUE(AddTitleItems(menu_, {r}, {}));
    EXPECT_EQ(Items(), c.made) << "order " << c.order;
  }
  menu_.items.clear();
  TitleLayoutRecord r = Cell(0, 0, 100, 50, -1);
  r.columns = 3;
  r.rows = 2;
  r.mostCells = 4;
  ASSERT_TRUE(AddTitleItems(menu_, {r}, {}));
  EXPECT_EQ(Items(), (std::vector<Made>{{0, 0, -1}, {100, 0, -1}, {200, 0, -1}, {0, 50, -1}}))
      << "four cells at most; -1 never counts up";
}

TEST_F(TitleItems, NumbersAtTheEndsOfTheirRangeNeitherWrapNorExhaustTheMemory) {
  constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  struct Case {
    const char* name;
    void (*edit)(TitleLayoutRecord&);
    size_t items;
    Made last;  // of the last item made
  };
  const Case cases[] = {
      {"the first pick at the top of the range stays there",
       [](TitleLayoutRecord& r) {
         // Counting on from INT32_MAX would wrap to a negative number; the third item is still
         // expected to carry INT32_MAX.
         r.pick = r.rightPick = kMax;
         r.columns = r.mostCells = 3;
       },
       3,
       {200, 0, kMax}},
      {"a column step at the top of the range goes far off the screen",
       [](TitleLayoutRecord& r) {
         // Two steps would be 4294967294, past 32 bits; the position is capped at 2^24 = 16777216.
         r.columnStep = kMax;
         r.columns = r.mostCells = 3;
       },
       3,
       {1 << 24, 0, 2}},
      {"a source x at the bottom of the range",
       [](TitleLayoutRecord& r) {
         r.source[0][0] = kMin;
         r.columns = r.mostCells = 2;
       },
       2,
       {100, 0, 1}},
      {"a grid of 20,000 x 20,000 cells makes a screen's worth",
       [](TitleLayoutRecord& r) {
         // 400 million cells are asked for; the count is cut to kMostTitleCells, and picks from 0
         // end one below it.
         r.columns = r.rows = 20000;
         r.mostCells = kMax;
         r.columnStep = r.rowStep = 0;
       },
       kMostTitleCells,
       {0, 0, kMostTitleCells - 1}},
      {"a grid of the largest counts",
       [](TitleLayoutRecord& r) {
         // x is still near INT32_MIN after 1023 steps and is capped at -2^24, while y, 1023 x 50 =
         // 51150, is within the cap and comes through as it is.
         r.columns = r.rows = r.mostCells = kMax;
         r.order = 3;
         r.x = kMin;
         r.width = kMax;
       },
       kMostTitleCells,
       {-(1 << 24), 1023 * 50, kMostTitleCells - 1}},
  };
  for (const Case& c : cases) {
    menu_.items.clear();
    TitleLayoutRecord r = Cell(0, 0, 100, 50, 0);
    c.edit(r);
    ASSERT_TRUE(AddTitleItems(menu_, {r}, {})) << c.name;
    ASSERT_EQ(menu_.items.size(), c.items) << c.name;
    EXPECT_EQ(Items().back(), c.last) << c.name;
  }
}

TEST_F(TitleItems, AGalleryRecordMakesTheCellsOfTheEntriesInItsFilter) {
  TheTitleData.names.assign(20, "pic");
  TheTitleData.names[12] = "*placeholder";
  TheTitleData.flags.assign(20, 0);
  TheTitleData.flags[11] = 0b1;
  TheTitleData.flags[14] = 0b100;
  TheTitleData.balloons.assign(20, "b");
  // The first pick, 10, is the first entry too: cell n shows entry 10 + n. Filter 2 keeps the
  // entries with a flag bit set, 11 in cell 1 and 14 in cell 4. Cells left out keep their gap, so
  // the others do not move up.
  TitleLayoutRecord r = Cell(0, 0, 100, 50, 10);
  r.columns = 3;
  r.rows = 2;
  r.mostCells = 6;
  r.galleryFilter = 2;
  ASSERT_TRUE(AddTitleItems(menu_, {r}, {}));
  EXPECT_EQ(Items(), (std::vector<Made>{{100, 0, 11}, {100, 50, 14}}));
  EXPECT_EQ(menu_.items[0]->balloon, 11);

  menu_.items.clear();
  r.galleryFilter = 1;
  ASSERT_TRUE(AddTitleItems(menu_, {r}, {}));
  EXPECT_EQ(Items(), (std::vector<Made>{{0, 0, -1}, {0, 50, -1}, {200, 50, -1}}))
      << "the locked entries 10, 13 and 15, never the placeholder 12, and not pickable";
}

TEST_F(TitleItems, APageFilterKeepsOrSkipsARecordByTheCurrentPage) {
  TheTitleData.names = {"a", "b"};
  TheTitleData.pageCounts = {3, -1};
  TheTitleData.currentPages = {2, -1};
  TitleLayoutRecord r = Cell(0, 0, 10, 10, 1);
  struct Case {
    int32_t filter, entry;
    size_t items;
  };
  // Entry 0 is on page 2. A positive filter keeps the record on that page alone, a negative one on
  // the other pages, and 0 sets no condition. With entry -1 there is no page, so -2 keeps the
  // record and 2 drops it.
  for (const Case c : {Case{-2, 0, 0}, Case{-1, 0, 1}, Case{2, 0, 1}, Case{1, 0, 0},
                       Case{-2, -1, 1}, Case{2, -1, 0}, Case{0, 0, 1}}) {
    menu_.items.clear();
    TheTitleData.currentEntry = c.entry;
    r.pageFilter = c.filter;
    ASSERT_TRUE(AddTitleItems(menu_, {r}, {}));
    EXPECT_EQ(menu_.items.size(), c.items) << "filter " << c.filter << " entry " << c.entry;
  }
}

TEST_F(TitleItems, ChainedMovesApplyOneAfterTheOtherAndOnlyInTheirStates) {
  TitleLayoutRecord r = Cell(0, 0, 10, 10, 1);
  r.id = 4;
  // A move starts off by its parameters and runs down to 0: at 0.25 s of 0.5 s, 100 x (1 - 0.5) =
  // 50. The second adds nothing before its start at 0.5 s, and at 0.75 s gives 40 x 0.5 = 20.
  const TitleMotionRecord first = Motion(4, kTitleMove, 1, 1, 0.5f, {100, 0, 0, 0});
  TitleMotionRecord second = Motion(4, kTitleMove, 1, 1, 0.5f, {0, 40, 0, 0});
  second.start = 0.5f;
  const TitleMotionRecord other = Motion(5, kTitleMove, 1, 1, 0.5f, {100, 0, 0, 0});
  ASSERT_TRUE(AddTitleItems(menu_, {r}, {first, second, other}));
  const TitleItem& item = *menu_.items[0];
  ASSERT_EQ(item.motions.size(), 2u) << "only the records of its id";

  AdvanceTitleMotions(menu_, 0.25);
  TitlePlacement place = PlaceTitleItem(item, kTitleNormal);
  EXPECT_FLOAT_EQ(place.dx, 50);
  EXPECT_FLOAT_EQ(place.dy, 0) << "the second waits for the first";
  // State value 1 covers normal and hover but not pressed; the 3 in the next test takes in pressed
  // too.
  EXPECT_FLOAT_EQ(PlaceTitleItem(item, kTitlePressed).dx, 0) << "not a pressed motion";
  AdvanceTitleMotions(menu_, 0.5);
  place = PlaceTitleItem(item, kTitleHover);
  EXPECT_FLOAT_EQ(place.dx, 0);
  EXPECT_FLOAT_EQ(place.dy, 20) << "0.75 s: the second halfway";
  EXPECT_DOUBLE_EQ(menu_.hoverTime, 0.75);
}

TEST_F(TitleItems, ScaleTurnAndColourFollowTheirCurves) {
  TitleLayoutRecord r = Cell(0, 0, 10, 10, 1);
  TitleMotionRecord scale = Motion(0, kTitleScale, 1, 3, 1, {3, 0, 0, 0});
  TitleMotionRecord colour = Motion(0, kTitleColour, 0, 3, 1, {0, 1, 1, 0.5f});
  colour.reverse = 1;
  TitleMotionRecord turn = Motion(0, kTitleTurn, 1, 3, 1, {1, 0, 0, 0});
  // Setting the clocks by hand to half of the 1 s duration puts the motions midway without
  // advancing the menu. The scales are then halfway between parameter and 1: (3 + 1) / 2 = 2 and
  // (0 + 1) / 2 = 0.5.
  for (TitleMotionRecord* m : {&scale, &colour, &turn}) m->clock = 0.5f;
  ASSERT_TRUE(AddTitleItems(menu_, {r}, {scale, colour, turn}));
  const TitlePlacement place = PlaceTitleItem(*menu_.items[0], kTitlePressed);
  EXPECT_FLOAT_EQ(place.scaleX, 2);
  EXPECT_FLOAT_EQ(place.scaleY, 0.5f);
  EXPECT_FLOAT_EQ(place.colour.r, 0) << "curve 0 is at its end whatever the progress";
  EXPECT_FLOAT_EQ(place.colour.a, 0.5f);
  EXPECT_FLOAT_EQ(place.turn, static_cast<float>(1.5 * 6.2831854820251465));
}

TEST_F(TitleItems, ItemsLieOnTheLetterboxedScreenScaledTowardZero) {
  CanvasScale = 1.5;
  LetterboxRect = RECT{0, 12, 1536, 876};
  ASSERT_TRUE(AddTitleItems(menu_, {Cell(11, 3, 101, 33, 1)}, {}));
  const RECT& screen = menu_.items[0]->screen;
  // Position and size are cut separately: 11 x 1.5 = 16.5 gives 16 and 101 x 1.5 = 151.5 gives
  // 151, so the right edge is 167. Scaling the edge itself, 112 x 1.5, would give 168. The
  // letterbox's top, 12, is added to the cut 4.
  EXPECT_EQ(screen.left, 16);
  EXPECT_EQ(screen.top, 4 + 12);
  EXPECT_EQ(screen.right, 16 + 151);
  EXPECT_EQ(screen.bottom, 16 + 49);
}

TEST_F(TitleItems, HoverPressAndPicks) {
  TitleLayoutRecord under = Cell(0, 0, 200, 200, -1);
  under.rightPick = 30;
  ASSERT_TRUE(AddTitleItems(menu_, {under, Cell(50, 50, 50, 50, 7), Cell(300, 0, 50, 50, 8)}, {}));
  menu_.hoverTime = 3;
  UpdateHover(menu_, {60, 60});
  EXPECT_EQ(menu_.hover, 1) << "the last item under the pointer";
  EXPECT_EQ(menu_.hoverTime, 0);

  menu_.pressed = 1;
  // The pointer is over item 0, but while item 1 is pressed item 0 does not take the hover.
  UpdateHover(menu_, {10, 10});
  EXPECT_EQ(menu_.hover, -1) << "pressed, and the pointer left it";
  // A pick needs press and release on the same item. The failed one still ends the press and moves
  // the hover to the item under the pointer.
  EXPECT_FALSE(PickItem(menu_, {310, 10})) << "released over another item";
  EXPECT_EQ(menu_.hover, 2);
  EXPECT_EQ(menu_.pressed, -1);
  EXPECT_FALSE(HasScriptVar("Result"));

  menu_.pressed = 2;
  EXPECT_TRUE(PickItem(menu_, {310, 10}));
  EXPECT_EQ(menu_.chosen, 2);
  EXPECT_EQ(menu_.run, 2);
  EXPECT_EQ(GetScriptVar("Result"), 8);

  menu_.pressed = 0;
  EXPECT_FALSE(PickItem(menu_, {10, 10})) << "the item there is not pickable";
  EXPECT_EQ(menu_.pressed, -1);
  EXPECT_EQ(menu_.hover, 0);

  // The right pick passes through item 1, which has none, to item 0 beneath, and needs no press
  // before it.
  EXPECT_TRUE(RightPickItem(menu_, {60, 60})) << "the pickable item above has no right pick";
  EXPECT_EQ(GetScriptVar("Result"), 30);
  EXPECT_EQ(menu_.run, 0);
  EXPECT_FALSE(RightPickItem(menu_, {310, 10}));
}

TEST_F(TitleItems, PicturesOutsideTheTitleFolderAreRefused) {
  for (const char* name : {"..\\visual\\bg01", "Z:\\etc\\passwd", "a:b"}) {
    TitleLayoutRecord r = Cell(0, 0, 10, 10, 1);
    r.pictures[1] = name;
    // The good record comes first, so its item is made before the refusal. The list is not emptied
    // between names, so three tries leave three items.
    EXPECT_FALSE(AddTitleItems(menu_, {Cell(0, 0, 10, 10, 2), r}, {})) << name;
  }
  EXPECT_EQ(menu_.items.size(), 3u) << "the items made before each failure stay";
}

}  // namespace
