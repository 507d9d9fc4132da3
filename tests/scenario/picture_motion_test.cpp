// Picture motions without a device: eased progress, blocking and side-by-side records, removal,
// skip, loops, the draw order, removal by name, shakes, clamped opacity, and the refused paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/settings.h"
#include "scenario/message_state.h"
#include "scenario/message_window_state.h"
#include "scenario/picture_paths.h"
#include "scenario/pictures.h"
#include "scenario/replay_state.h"

namespace {

// Exercises the motion queue on pictures built in memory, with no device. Tests append layers or
// sprites to the shared picture list, queue MotionRecords on them and step time by hand through
// UpdateLayerMotions or UpdatePictures. The first update of a record starts it and counts none of
// its step, so timed tests usually open with a step of 0. The fixture resets the shared globals
// around its tests, while the plain TESTs that change globals put them back themselves.
class PictureMotions : public ::testing::Test {
 protected:
  void SetUp() override {
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, 1024, 576};
    TheMessageWindow = MessageWindowState{};
    TheReplayState = ReplayState{};
  }
  void TearDown() override {
    RemovePictures(nullptr);
    ThePictureState = PictureState{};
    TheMessageWindow = MessageWindowState{};
  }

  static CLayer* AddLayer(const char* name, int32_t priority = 0, float x = 0) {
    auto* layer = new CLayer;
    layer->position[0] = layer->rest[0] = x;
    AppendPicture(kPictureLayer, priority, name).layer = layer;
    return layer;
  }
  // The raw pointer is taken before the move, since the entry owns the sprite afterwards and the
  // local unique_ptr is empty.
  static CSprite* AddSprite(const char* name) {
    auto sprite = std::make_unique<CSprite>();
    sprite->colour = 0xFFFFFFFF;
    sprite->name = name;
    CSprite* made = sprite.get();
    AppendPicture(kPictureSprite, kSpritePriority, name).sprite = std::move(sprite);
    return made;
  }
  // The vector is taken by value, so a test can pass a braced list or queue the same records again
  // elsewhere, whatever the attach call does to this copy.
  static void Queue(CLayer* layer, std::vector<MotionRecord> motions) {
    AttachLayerMotions(motions, layer, 0);
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const PictureEntry& entry : Pictures()) names.push_back(entry.name);
    return names;
  }
};

TEST(MotionProgress, CurvesAtHalfTimeAndTheirEnds) {
  // The halves fit 1/(c+2) for a curve c of 0 or more and 1 - 1/(|c|+2) below 0: curve 3 gives
  // 1/5, curve -2 gives 1 - 1/4 = 0.75. INT32_MIN has no positive counterpart in int32_t, so its
  // magnitude cannot come from a plain negation.
  const struct {
    int32_t curve;
    float half;
  } cases[] = {{0, 0.5f},
               {-2, 0.75f},
               {1, 1.0f / 3},
               {-1, 2.0f / 3},
               {3, 0.2f},
               // A script's curve may be any integer: the steepest curves of either kind.
               {INT32_MIN, 1.0f},
               {INT32_MAX, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.curve);
    EXPECT_NEAR(EaseMotion(0.5f, c.curve), c.half, 1e-6);
    EXPECT_NEAR(EaseMotion(0.0f, c.curve), 0.0f, 1e-6);
    EXPECT_NEAR(EaseMotion(1.0f, c.curve), 1.0f, 1e-6);
  }
}

TEST(MotionProgress, TheFirstCallStartsANegativeStepRestartsAndTheEndIsExact) {
  MotionRecord r = MakeMotion(kMotionMoveTo, 0, 0, 2, -2);
  EXPECT_EQ(r.flags, kMotionActive | kMotionBlocking);
  // The half second passed here is not counted: the call only starts the record.
  EXPECT_EQ(MotionProgress(r, 0.5), 0.0f);
  // One of two seconds has passed, so this is half time on curve -2, 0.75 as in the table above.
  EXPECT_FLOAT_EQ(MotionProgress(r, 1.0), 0.75f);
  EXPECT_EQ(MotionProgress(r, 5.0), 1.0f);
  // A negative step rewinds a finished record to its unstarted state, so it can be played again.
  EXPECT_EQ(MotionProgress(r, -1.0), 0.0f);
  EXPECT_EQ(r.started, 0);
  // The sign of the duration only chooses blocking or not; its magnitude is stored, here 1.0.
  const MotionRecord side = MakeMotion(kMotionMoveTo, 0, 0, -1, 0);
  EXPECT_EQ(side.flags, kMotionActive);
  EXPECT_EQ(side.duration, 1.0);
}

TEST(MotionProgress, AReplayAddsTheDurationToTheReplayTime) {
  TheReplayState = ReplayState{};
  TheReplayState.replayActive = 1;
  MakeValueMotion(kMotionOpacity, 0, -1.5);
  MakeMotion(kMotionMoveTo, 0, 0, 2, 0);
  // Making a record is enough to add its time, and a negative duration counts by its magnitude:
  // 1.5 + 2 = 3.5.
  EXPECT_DOUBLE_EQ(TheReplayState.replaySeconds, 3.5);
  TheReplayState = ReplayState{};
}

TEST_F(PictureMotions, ABlockingRecordHoldsTheNextWhileAMinusOneRecordRunsAlongside) {
  CLayer* layer = AddLayer("BG");
  // The fade (1 s) runs beside the move to x = 100 (2 s), and the move holds back the instant
  // shift of y by 50.
  Queue(layer, {MakeValueMotion(kMotionOpacity, 0, -1), MakeMotion(kMotionMoveTo, 100, 0, 2, 0),
                MakeMotion(kMotionMoveBy, 0, 50, 0, 0)});
  UpdateLayerMotions(layer, 0);
  UpdateLayerMotions(layer, 0.5);
  // Half of the fade leaves 127.5, stored as 128, while a quarter of the move gives x = 25.
  EXPECT_EQ(layer->colour >> 24, 128u);
  EXPECT_FLOAT_EQ(layer->position[0], 25);
  EXPECT_EQ(layer->position[1], 0);
  EXPECT_EQ(layer->filter, static_cast<uint32_t>(D3DTEXF_LINEAR));
  UpdateLayerMotions(layer, 0.5);
  EXPECT_EQ(layer->colour, 0x00FFFFFFu);
  // The move reaches its two seconds here, and the record it held back runs within the same
  // update, so both coordinates are final and the queue is empty.
  UpdateLayerMotions(layer, 1.0);
  EXPECT_FLOAT_EQ(layer->position[0], 100);
  EXPECT_FLOAT_EQ(layer->position[1], 50);
  EXPECT_TRUE(layer->motions.empty());
  EXPECT_EQ(layer->standPosition, 1);
  // Linear filtering lasts through the update that ends the motion; the next one, with nothing
  // queued, goes back to point sampling.
  UpdateLayerMotions(layer, 0.016);
  EXPECT_EQ(layer->filter, static_cast<uint32_t>(D3DTEXF_POINT));
}

TEST_F(PictureMotions, ARemoveRecordRemovesAfterABlockingMoveOrAtOnceAfterAParallelOne) {
  const struct {
    double seconds;
    int updatesKept;
  } cases[] = {{2, 2}, {-2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    Queue(AddLayer("ST"),
          {MakeMotion(kMotionMoveTo, 10, 0, c.seconds, 0), MakeValueMotion(kMotionRemove, 0, 0)});
    // With 2 s the picture survives the start and the half-way update and goes in the third, so
    // two are kept. With -2 the remove record is reached in the very first update.
    const double steps[] = {0, 1, 1};
    int kept = 0;
    for (double step : steps) {
      UpdatePictures(step);
      // The picture is looked up by name each time, as a pointer kept from AddLayer would be stale
      // once the record has removed it.
      if (FindLayer("ST") == nullptr) break;
      ++kept;
    }
    EXPECT_EQ(kept, c.updatesKept);
    RemovePictures(nullptr);
  }
}

TEST_F(PictureMotions, SkipModeCompletesEveryRecordOnItsFirstUpdate) {
  TheMessageWindow.skipActive = true;
  CLayer* layer = AddLayer("BG");
  Queue(layer, {MakeMotion(kMotionMoveTo, 100, 20, 5, 0), MakeValueMotion(kMotionOpacity, 0, 3),
                MakeMotion(kMotionRotate, 90, 0, 4, 0)});
  // Without skip this first update would only start the 5 s move. With it, blocking records finish
  // one after another in a single call; the 90 degrees end up as radians.
  UpdateLayerMotions(layer, 0.016);
  EXPECT_EQ(layer->position[0], 100);
  EXPECT_EQ(layer->colour >> 24, 0u);
  EXPECT_NEAR(layer->angle, 1.5707964f, 1e-6);
  EXPECT_TRUE(layer->motions.empty());
}

TEST_F(PictureMotions, ALoopRepeatsTheQueueFromItsFirstRecord) {
  CLayer* layer = AddLayer("BG");
  Queue(layer, {MakeMotion(kMotionMoveTo, 100, 0, 1, 0), MakeMotion(kMotionMoveTo, 0, 0, 1, 0),
                MakeValueMotion(kMotionLoop, 0, 0)});
  // The steps start the first move, end it, end the second and reach the loop, then play half of
  // the first move again, from 0 to 50.
  for (double step : {0.0, 1.0, 1.0, 0.0, 0.5}) UpdateLayerMotions(layer, step);
  EXPECT_FLOAT_EQ(layer->position[0], 50);
  // Finished records stay in the queue, because the loop has to replay them.
  EXPECT_EQ(layer->motions.size(), 3u);
}

TEST_F(PictureMotions, ACentreChangedAtOnceKeepsThePictureInPlace) {
  CLayer* layer = AddLayer("BG", 0, 200);
  layer->centre[0] = layer->centre[1] = 50;
  layer->baseScale = 2;
  // The position shifts by the centre's change times the scale: x = 200 + (0 - 50) * 2 = 100 and y
  // = 0 + (10 - 50) * 2 = -80.
  Queue(layer, {MakeMotion(kMotionCentre, 0, 10, 0, 0)});
  UpdateLayerMotions(layer, 0);
  EXPECT_EQ(layer->centre[0], 0);
  EXPECT_EQ(layer->centre[1], 10);
  EXPECT_EQ(layer->position[0], 100);
  EXPECT_EQ(layer->position[1], -80);
}

TEST_F(PictureMotions, EqualPrioritiesDrawTheLayerFurtherRightFirst) {
  AddLayer("A", 10, 300);
  AddSprite("S")->x = 900;
  // The sprite just appended is lifted out of its usual priority to tie with layers A and B.
  Pictures().back().priority = 10;
  AddLayer("B", 10, 700);
  AddLayer("LOW", 5, 0);
  Pictures().front().layer->position[0] = 300;
  SortPictures();
  // Priority decides first, so LOW leads. Among the equals B (700) precedes A (300), while the
  // sprite comes last although its x of 900 is the largest.
  EXPECT_EQ(Names(), (std::vector<std::string>{"LOW", "B", "A", "S"}));
}

TEST_F(PictureMotions, RemovingByNameByAllButOneAndAll) {
  for (const char* name : {"BG", "stand1", "bg", "STAND2"}) AddLayer(name);
  // The search ignores case and accepts the beginning of a name, returning the first match in list
  // order. "ST2" begins none of the names.
  EXPECT_EQ(FindPicture("stand")->name, "stand1");
  EXPECT_EQ(FindPicture("ST2"), nullptr);
  EXPECT_EQ(FindLayer("Stand2"), Pictures().back().layer);
  RemovePictures("nothing");
  EXPECT_EQ(Pictures().size(), 4u);
  // A leading asterisk turns the removal round: everything goes except the entries of that name,
  // in either case.
  RemovePictures("*BG");
  EXPECT_EQ(Names(), (std::vector<std::string>{"BG", "bg"}));
  RemovePictures("Bg");
  EXPECT_TRUE(Pictures().empty());
  AddLayer("A");
  AddSprite("B");
  RemovePictures(nullptr);
  EXPECT_TRUE(Pictures().empty());
}

TEST_F(PictureMotions, ShakesMoveLayersInHundredthsAndSpritesInWholePixels) {
  CLayer* layer = AddLayer("BG", 0, 100);
  CSprite* sprite = AddSprite("SP");
  sprite->x = sprite->y = 100;
  std::vector<MotionRecord> shake{MakeMotion(kMotionShake, 3.5f, 3.5f, 0, 0)};
  Queue(layer, shake);
  AttachSpriteMotions(shake, sprite, 0);
  float largestLayer = 0, largestSprite = 0;
  for (int frame = 0; frame < 400; ++frame) {
    // A step of 0.02 s is longer than the 1/60 s the shake timer may hold. The shake has duration
    // 0 yet goes on through all the frames.
    UpdatePictures(0.02);
    const float dx = std::fabs(layer->position[0] - 100), dy = std::fabs(layer->position[1]);
    for (float d : {dx, dy}) {
      EXPECT_LE(d, 3.49f + 1e-4f);
      EXPECT_NEAR(d * 100, std::round(d * 100), 2e-2);
      largestLayer = std::max(largestLayer, d);
    }
    for (float d : {std::fabs(sprite->x - 100), std::fabs(sprite->y - 100)}) {
      EXPECT_LE(d, 2.0f);
      EXPECT_EQ(d, std::round(d));
      largestSprite = std::max(largestSprite, d);
    }
    EXPECT_LE(layer->shakeTimer, 0.0166667);
  }
  EXPECT_GT(largestLayer, 3.0f);
  EXPECT_EQ(largestSprite, 2.0f);
  // A shake of zero strength ends the running one and puts the layer back on its rest position.
  Queue(layer, {MakeMotion(kMotionShake, 0, 0, 0, 0)});
  UpdatePictures(0.02);
  EXPECT_EQ(layer->position[0], 100);
  EXPECT_EQ(layer->position[1], 0);
}

TEST_F(PictureMotions, OpacityAndColourStayInsideTheirBytes) {
  CLayer* layer = AddLayer("BG");
  CSprite* sprite = AddSprite("SP");
  const struct {
    int32_t alpha;
    uint32_t colour;
  } cases[] = {{300, 0xFF336699}, {-20, 0x00336699}, {128, 0x80336699}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    layer->colour = sprite->colour = 0xC0336699;
    std::vector<MotionRecord> fade{MakeValueMotion(kMotionOpacity, c.alpha, 0)};
    Queue(layer, fade);
    // The records are built anew for the sprite; the assignment also yields an lvalue to pass.
    AttachSpriteMotions(fade = {MakeValueMotion(kMotionOpacity, c.alpha, 0)}, sprite, 0);
    UpdatePictures(0);
    EXPECT_EQ(layer->colour, c.colour);
    EXPECT_EQ(sprite->colour, c.colour);
  }
  Queue(layer, {MakeValueMotion(kMotionColour, static_cast<int32_t>(0x00FF0080u), 2)});
  // Set after queueing on purpose: the motion takes its starting colour at its first update, not
  // when it is attached.
  layer->colour = 0xFF0000FF;
  UpdateLayerMotions(layer, 0);
  UpdateLayerMotions(layer, 1);
  // Half way, each channel's change is cut toward zero: alpha 255 - 127 = 0x80, red 0 + 127 =
  // 0x7F, blue 255 - 63 = 0xC0.
  EXPECT_EQ(layer->colour, 0x807F00C0u);
}

TEST(PicturePaths, NamesThatCouldLeaveThePictureFolderAreRefused) {
  // Two dots are refused only as a whole path component, so "a..b" passes. A colon anywhere or a
  // leading slash of either kind is refused too.
  const struct {
    const char* name;
    bool joined;
  } cases[] = {{"bg01", true},      {"sub\\bg01", true}, {"a..b", true},   {"..\\save\\x", false},
               {"sub/../x", false}, {"C:\\x", false},    {"\\abs", false}, {"/etc/x", false},
               {"a:b", false},      {"..", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path;
    EXPECT_EQ(JoinPicturePath("visual", c.name, path), c.joined);
    // A refused name leaves the output string empty.
    EXPECT_EQ(path, c.joined ? std::string("visual\\") + c.name : "");
  }
  EXPECT_FALSE(IsSafePictureName("stand", nullptr));
  EXPECT_EQ(CreateScenarioSprite("..\\walker", "SP"), nullptr);
  EXPECT_TRUE(Pictures().empty());
}

TEST(MessagePlanes, TheTextPlanesDarkenAndSlideAndTheBackgroundFadesWithTheWindow) {
  const MessageState savedMessage = TheMessageState;
  const uint32_t savedColour = Settings.WndColor;
  Settings.WndColor = 0x96FFEEDD;
  TheMessageState.textShown = false;
  TheMessageState.windowFade = 0.1f;  // half way through hiding
  // Half of the window colour's alpha 0x96 (150) is 75, or 0x4B, for role 5. Role 3 keeps its
  // colour, and the call still returns true.
  const struct {
    uintptr_t role;
    uint32_t colour;
    float centre;
  } cases[] = {{0, 0xFF808080, -2},
               {1, 0xFF808080, 2},
               {2, 0xFF808080, 2},
               {5, 0x4BFFEEDD, 0},
               {3, 0x12345678, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    auto* plane = new D3DPlane;
    plane->colour = 0x12345678;
    EXPECT_TRUE(MessagePlaneUpdate(plane, 0, c.role));
    EXPECT_EQ(plane->colour, c.colour);
    EXPECT_EQ(plane->centre[0], c.centre);
    plane->Release();
  }
  TheMessageState = savedMessage;
  Settings.WndColor = savedColour;
}

}  // namespace
