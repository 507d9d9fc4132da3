// The cursor: the table with its clamped set and held cells, animation frames, system-cursor sets
// and a change of set, and the glide with its shrinking steps, its arrival and its cancelling by
// the player, also by a move not taken in yet.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/dinput/input_feed.h"
#include "platform/win32/cursor.h"
#include "platform/win32/sdl_events.h"
#include "shell/cursor/cursor.h"
#include "shell/window/main_window.h"

namespace {

struct RecordFields {
  const char* name;
  const char* image;
};

std::vector<uint8_t> Table(const std::vector<RecordFields>& records) {
  std::vector<uint8_t> bytes(records.size() * kCursorRecordSize, 0);
  for (size_t i = 0; i < records.size(); ++i) {
    uint8_t* record = bytes.data() + i * kCursorRecordSize;
    std::memcpy(record, records[i].name, std::min<size_t>(std::strlen(records[i].name), 64));
    std::memcpy(record + 64, records[i].image, std::strlen(records[i].image));
    const int32_t cell[2] = {32, 32};
    std::memcpy(record + 96, cell, sizeof(cell));
  }
  return bytes;
}

class Cursor : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInputFeed();
    Settings = MainSettings();
    ReleaseCursorResources();
    CursorTarget = POINT{-1, -1};
  }
};

TEST_F(Cursor, TableClampsTheChosenSet) {
  const auto bytes = Table({{"one", "*"}, {"two", "*"}, {"three", "*"}});
  struct Case {
    int32_t stored, chosen;
  } cases[] = {{5, 2}, {-3, 0}, {1, 1}};
  for (const Case& c : cases) {
    Settings.CursorImage = c.stored;
    ASSERT_TRUE(
        LoadCursorTableFromBytes(bytes.data(), bytes.size() + 100));  // a part record is ignored
    EXPECT_EQ(CursorSetCount(), 3u);
    EXPECT_EQ(Settings.CursorImage, c.chosen) << c.stored;
    EXPECT_EQ(StartCursorImage, c.chosen);
  }
  EXPECT_STREQ(CursorSetName(2), "three");
  EXPECT_STREQ(CursorSetName(3), "");
}

TEST_F(Cursor, NamesWithoutTerminatorStopAtTheirField) {
  std::vector<uint8_t> bytes(kCursorRecordSize, 'x');
  const auto records = ParseCursorTable(bytes.data(), bytes.size());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name.size(), 64u);
  EXPECT_EQ(records[0].image.size(), 32u);
}

// Cells and animations beyond any cursor are held, so that the picture's rectangle of every shape
// and frame stays within 32 bits; hotspots are held to their cell, so that the software cursor's
// offset from the pointer never overflows and matches the hardware cursor's.
TEST_F(Cursor, CellSizesFrameCountsAndHotspotsAreHeldToWhatACursorCanBe) {
  auto bytes = Table({{"huge", "cursor"}, {"small", "cursor"}});
  const int32_t cell[2] = {536870912, -7};
  std::memcpy(bytes.data() + 96, cell, sizeof cell);
  const int32_t frames[2] = {2147483647, 200};
  std::memcpy(bytes.data() + 168 + 4 * 8, frames, sizeof frames);
  uint8_t* small = bytes.data() + kCursorRecordSize;
  const int32_t hotspots[4][2] = {{INT32_MIN, INT32_MAX}, {31, 0}, {32, -1}, {5, 7}};
  std::memcpy(small + 104, hotspots, sizeof hotspots);
  const auto records = ParseCursorTable(bytes.data(), bytes.size());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].cellWidth, 1024);
  EXPECT_EQ(records[0].cellHeight, 0);
  EXPECT_EQ(records[0].animations[4].frames, 1024);
  EXPECT_EQ(records[0].animations[4].frameMilliseconds, 200u);
  const int32_t held[4][2] = {{0, 31}, {31, 0}, {31, 0}, {5, 7}};
  for (int shape = 0; shape < 4; ++shape) {
    EXPECT_EQ(records[1].hotspots[shape].x, held[shape][0]) << shape;
    EXPECT_EQ(records[1].hotspots[shape].y, held[shape][1]) << shape;
  }
}

TEST_F(Cursor, AnimationFrames) {
  struct Case {
    CursorAnimation animation;
    double clock;
    int32_t frame;
  } cases[] = {
      {{4, 100}, 0.35, 3}, {{4, 100}, 0.45, 0},
      {{4, 100}, 0.0, 0},  {{4, 0}, 0.35, 0},  // a frame time of 0 shows the first frame
      {{1, 100}, 0.35, 0}, {{-2, 100}, 0.35, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CursorFrameAt(c.animation, c.clock), c.frame) << c.clock;
}

TEST_F(Cursor, SystemSetsShowTheArrowForPointingShapes) {
  const auto bytes = Table({{"system", "*"}, {"other", "*"}, {"image", "cursor"}});
  Settings.CursorImage = 0;
  LoadCursorTableFromBytes(bytes.data(), bytes.size());
  SetCursorShape(kCursorShapeNormal);
  ASSERT_TRUE(UpdateCursor(0.0));
  EXPECT_TRUE(GetCursorDisplayState().systemArrow);
  EXPECT_EQ(ShownCursorShape, kCursorShapeNormal);
  SetCursorShape(kCursorShapeAtRest);
  ASSERT_TRUE(UpdateCursor(0.0));
  EXPECT_FALSE(GetCursorDisplayState().systemArrow);

  // Another set chosen in the settings: released and loaded again at the next update.
  Settings.CursorImage = 1;
  SetCursorShape(kCursorShapeSpare3);
  ASSERT_TRUE(UpdateCursor(0.0));
  EXPECT_EQ(LoadedCursorImage, 1);
  EXPECT_EQ(ShownCursorShape, kCursorShapeSpare3);
  // A set with an image needs the device.
  Settings.CursorImage = 2;
  EXPECT_FALSE(UpdateCursor(0.0));
  EXPECT_EQ(LoadedCursorImage, -1);
}

TEST_F(Cursor, GlideShrinksItsStepsAndArrives) {
  Settings.CursorAutoMove = 1;
  Settings.CursorSpeed = 4;
  SetCursorPos(0, 0);
  CursorAutoStep(0.0);  // no target: the track follows the pointer
  CursorTarget = POINT{100, 0};
  std::vector<LONG> seen;
  for (int step = 0; step < 3; ++step) {
    CursorAutoStep(1.0 / 60.0 + 1e-9);
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    seen.push_back(at.x);
  }
  EXPECT_EQ(seen, (std::vector<LONG>{25, 43, 57}));  // 25, 18.75, 14.06 ... pixels
  EXPECT_NEAR(CursorTrack.x, 57.8125, 1e-9);
  for (int step = 0; step < 40 && CursorTarget.x >= 0; ++step) CursorAutoStep(1.0 / 60.0 + 1e-9);
  POINT at{};
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(CursorTarget.x, -1);
}

// The player's move ends the glide: one taken in already, and one the window system has sent
// while the queue has not been looked at since, which the glide's next step must see too rather
// than take the pointer back to where a click that came with the move would then land.
TEST_F(Cursor, MovingTheMouseCancelsTheGlide) {
  ASSERT_TRUE(StartSdlEvents());
  SetSdlEventHook([](const SDL_Event& event) { HandleInputEvent(event); });
  const std::function<void()> playerMoves[] = {
      [] { SetCursorPos(7, 7); },
      [] {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = 7;
        move.motion.y = 7;
        SDL_PushEvent(&move);
      },
  };
  Settings.CursorAutoMove = 1;
  Settings.CursorSpeed = 2;
  for (const auto& playerMove : playerMoves) {
    SetCursorPos(10, 10);
    CursorAutoStep(0.0);
    CursorTarget = POINT{200, 100};
    CursorAutoStep(1.0 / 60.0 + 1e-9);
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 105);
    playerMove();
    CursorAutoStep(1.0 / 60.0 + 1e-9);
    EXPECT_EQ(CursorTarget.x, -1);
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 7);
    EXPECT_EQ(at.y, 7);
  }
  SetSdlEventHook({});
}

}  // namespace

namespace {

// The window's mouse moves: over the client area a set with an image takes the system cursor's
// place; a system set keeps the arrow.
TEST_F(Cursor, AMoveOverTheClientAreaHidesTheArrowOnlyForImageSets) {
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  struct Case {
    const char* image;
    bool arrowStays;
  } cases[] = {{"cursor", false}, {"*", true}};
  for (const Case& c : cases) {
    const auto bytes = Table({{"set", c.image}});
    Settings.CursorImage = 0;
    ASSERT_TRUE(LoadCursorTableFromBytes(bytes.data(), bytes.size()));
    SetCursor(arrow);
    MainWndProc(nullptr, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(GetCursor() != nullptr, c.arrowStays) << c.image;
  }
}

}  // namespace
