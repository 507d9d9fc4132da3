// Playing sprite animations on files written by the sprite writer: moves spread over the shown
// frames, the end with and without the loop flag, events that destroy their own or another
// instance, a start time beyond the first list, shared resources, and animations taking no time.
#include "scenario/sprite_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "tests/media/sound/sound_fixture.h"
#include "tests/scenario/sprite_test_files.h"

namespace {

using sprite_test::Playing;

// Instances live in a global list that outlasts a test, so the teardown deletes whatever is left,
// including what a failed ASSERT abandoned halfway.
class SpritePlayer : public ::testing::Test {
 protected:
  void SetUp() override { sprite_test::UseProgramFolder(); }
  void TearDown() override { sprite_test::DestroyAllSprites(); }
};

constexpr uint32_t kLooping = kSpritePlaying | kSpriteLoop;

TEST_F(SpritePlayer, MovesSpreadOverTheShownFramesAndCatchUpOnALargeStep) {
  struct Case {
    const char* file;
    const char* animation;
    uint32_t flags;
    std::vector<double> steps;
    float x, worldX, worldZ;
    uint32_t frame;
  };
  // WALK shows three frames of 100 ms and moves 30 pixels, which makes 10 for each frame shown. A
  // step of 0.15 s reaches frame 2 and x = 20; a step of 1 s runs past the end, yet x still
  // arrives at the full 30. Mirroring turns the sign of the movement.
  const Case cases[] = {
      {"moves", "WALK", kSpritePlaying, {}, 10, 0, 0, 1},        // the first frame shows at once
      {"moves", "WALK", kSpritePlaying, {0.15}, 20, 0, 0, 2},    // one more period
      {"moves", "WALK", kSpritePlaying, {1.0}, 30, 0, 0, 3},     // the remaining 20 at once
      {"moves", "SKIPPED", kSpritePlaying, {1.0}, 30, 0, 0, 3},  // a whole list skipped
      {"moves", "WALK", kSpritePlaying | kSpriteMirrorX, {1.0}, -30, 0, 0, 3},
      {"moves", "EARLY_MOVE", kSpritePlaying, {1.0}, 0, 0, 0, 3},   // no list to spread it over
      {"float_walk", "GO", kSpritePlaying, {}, 0, 1.5f, -2.0f, 1},  // world units, not pixels
  };
  for (const Case& c : cases) {
    // Starting already shows the first frame, so a case without steps checks the state that
    // PlayAnimation leaves behind.
    ISprite* sprite = Playing(c.file, c.animation, c.flags, 0);
    ASSERT_NE(sprite, nullptr);
    for (double step : c.steps) AdvanceSprite(sprite, step);
    EXPECT_EQ(sprite->x, c.x) << c.animation << " flags " << c.flags;
    EXPECT_EQ(sprite->worldX, c.worldX) << c.animation;
    EXPECT_EQ(sprite->worldZ, c.worldZ) << c.animation;
    EXPECT_EQ(sprite->currentFrame, c.frame) << c.animation << " flags " << c.flags;
    delete sprite;
  }
}

// The step time starts at -1, a value no overshoot can take, so a callback that never ran is not
// mistaken for one called with 0.
struct EndRecord {
  int calls = 0;
  double stepTime = -1;
};

// Answers true; the test goes on using the sprite after the call and deletes it itself.
bool RecordEnd(ISprite*, double stepTime, void* context) {
  auto* record = static_cast<EndRecord*>(context);
  ++record->calls;
  record->stepTime = stepTime;
  return true;
}

TEST_F(SpritePlayer, EndStopsOnItsLastFrameOrLoopsKeepingTheOvershoot) {
  struct Case {
    uint32_t flags;
    double step;
    bool playing;
    uint32_t frame;
    double timePlayed;
  };
  // WALK lasts 0.3 s, so a step of 0.35 leaves 0.05 over and one of 0.45 leaves 0.15. Without the
  // loop flag the remainder is kept but nothing plays on; with it the remainder counts into the
  // next round, where 0.15 falls in the second 100 ms.
  const Case cases[] = {
      {kSpritePlaying, 0.35, false, 3, 0.05},  // stops on frame 3
      {kLooping, 0.35, true, 1, 0.05},         // again from frame 1, 50 ms into it
      {kLooping, 0.45, true, 2, 0.15},         // the overshoot reaches the second frame
  };
  for (const Case& c : cases) {
    ISprite* sprite = Playing("moves", "WALK", c.flags, 0);
    ASSERT_NE(sprite, nullptr);
    EndRecord end;
    sprite->endCallback = {RecordEnd, &end};
    EXPECT_TRUE(AdvanceSprite(sprite, c.step));
    EXPECT_EQ((sprite->flags & kSpritePlaying) != 0, c.playing) << c.step;
    EXPECT_EQ(sprite->currentFrame, c.frame) << c.step;
    EXPECT_NEAR(sprite->timePlayed, c.timePlayed, 1e-9) << c.step;
    // One call for one end passed, and its step time is the same overshoot the sprite keeps. The
    // tolerance absorbs the rounding of 0.35 - 0.3.
    EXPECT_EQ(end.calls, 1);
    EXPECT_NEAR(end.stepTime, c.timePlayed, 1e-9);
    delete sprite;
  }
}

// The first instance destroys the last one and carries on; the second answers false.
struct EventPlan {
  ISprite* quitter = nullptr;
  ISprite* destroyedByOther = nullptr;
  std::vector<uint32_t> events;
};

// Notes the event before deciding anything, so the instance that quits is counted as well. The
// pointer to the victim is cleared after the delete, which keeps a later event from deleting it
// twice.
bool PlanEvent(ISprite* sprite, uint32_t event, void* context) {
  auto* plan = static_cast<EventPlan*>(context);
  plan->events.push_back(event);
  if (sprite == plan->quitter) return false;
  if (plan->destroyedByOther != nullptr) {
    delete plan->destroyedByOther;
    plan->destroyedByOther = nullptr;
  }
  return true;
}

TEST_F(SpritePlayer, EventAnsweringFalseDestroysOnlyItsInstanceDuringThePass) {
  EventPlan plan;
  ISprite* sprites[3];
  for (ISprite*& sprite : sprites) {
    sprite = Playing("moves", "EVENTS", kSpritePlaying, 0);
    ASSERT_NE(sprite, nullptr);
    // The callback is set after the animation has started; its event comes later in the code and
    // is met only during the pass below.
    sprite->eventCallback = {PlanEvent, &plan};
  }
  plan.quitter = sprites[1];
  plan.destroyedByOther = sprites[2];
  // While the pass walks the instances, one callback deletes an instance still to come and another
  // has its own removed. The walk must cope with both without touching a deleted sprite or
  // skipping a living one.
  AdvanceAllSprites(0.15);  // event "a" (0), then frame 2
  ASSERT_EQ(SpriteInstances().size(), 1u);
  EXPECT_EQ(SpriteInstances()[0], sprites[0]);
  EXPECT_EQ(sprites[0]->currentFrame, 2u);
  EXPECT_EQ(plan.events, (std::vector<uint32_t>{0, 0}));  // the destroyed third never ran
  // The three instances shared one resource; with two of them gone its count falls from 3 to 1.
  EXPECT_EQ(sprites[0]->resource->references, 1);
}

TEST_F(SpritePlayer, StartTimeBeyondTheFirstListShowsItsLastFrameThenCarriesOn) {
  // The first list lasts 300 ms, so a start at 450 ms lies 150 ms inside the second. The start
  // still stops at frame 3, and those 150 ms are not lost: with the next 10 they make the 160 that
  // select frame 5.
  ISprite* sprite = Playing("moves", "TWO_LISTS", kSpritePlaying, 0.45);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->currentFrame, 3u);  // one step only
  AdvanceSprite(sprite, 0.01);          // 160 ms into the second list
  EXPECT_EQ(sprite->currentFrame, 5u);
}

TEST_F(SpritePlayer, InstancesOfOneFileShareOneResourceFreedWithTheLast) {
  ISprite* first = CreateSprite("moves");
  // The other spelling must find the resource already loaded; a lookup that minded letter case
  // would load the file twice.
  ISprite* second = CreateSprite("MOVES");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->resource, second->resource);
  EXPECT_EQ(first->resource->references, 2);
  EXPECT_EQ(SpriteResourceList().size(), 1u);
  delete first;
  EXPECT_EQ(SpriteResourceList().size(), 1u);
  EXPECT_EQ(second->resource->references, 1);
  delete second;
  EXPECT_TRUE(SpriteResourceList().empty());

  // A file that cannot be loaded must leave neither an instance nor a resource behind.
  EXPECT_EQ(CreateSprite("no_such_sprite"), nullptr);
  EXPECT_TRUE(SpriteInstances().empty());
  EXPECT_TRUE(SpriteResourceList().empty());
}

// A looping animation that uses up no time would start over forever within one step. If that guard
// broke, this test would hang rather than report a failure.
TEST_F(SpritePlayer, LoopsThatTakeNoTimeEndTheStepInsteadOfSpinning) {
  struct Case {
    const char* animation;
    uint32_t frame;
  };
  const Case cases[] = {
      {"NO_LIST", kSpriteNoFrame}, {"ZERO_PERIOD", 2}, {"UNKNOWN", kSpriteNoFrame}};
  for (const Case& c : cases) {
    // The start time of 0.5 s puts the same demand on PlayAnimation, which also has time to use up
    // and no frame that takes any.
    ISprite* sprite = Playing("timeless", c.animation, kLooping, 0.5);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(AdvanceSprite(sprite, 0.1)) << c.animation;
    EXPECT_TRUE(AdvanceSprite(sprite, 0.1)) << c.animation;
    EXPECT_EQ(sprite->currentFrame, c.frame) << c.animation;
    // Ending the step is not ending the animation: the playing flag stays, and the second call
    // above meets the same loop again.
    EXPECT_TRUE(sprite->flags & kSpritePlaying) << c.animation;
    delete sprite;
  }
}

TEST_F(SpritePlayer, NamesFoundWithoutCaseButLengthsByExactName) {
  ISprite* sprite = CreateSprite("moves");
  ASSERT_NE(sprite, nullptr);
  // An unknown name is refused before the instance changes, so a sprite that has never played
  // still has no code to run.
  EXPECT_FALSE(PlayAnimation(sprite, "RUN", kSpritePlaying, 0));
  EXPECT_EQ(sprite->codeStart, kSpriteNoCode);  // unchanged
  EXPECT_TRUE(HasAnimation(sprite, "named"));
  EXPECT_FALSE(HasAnimation(sprite, "RUN"));
  // The file spells this animation "Named". Playing it and asking for it ignore letter case, but
  // the length is looked up in a map with exact keys, and a miss gives 0 instead of an error.
  EXPECT_DOUBLE_EQ(GetAnimationLength(sprite, "Named"), 0.02);
  EXPECT_DOUBLE_EQ(GetAnimationLength(sprite, "NAMED"), 0.0);
  EXPECT_DOUBLE_EQ(GetAnimationLength(sprite, "WALK"), 0.3);
  ASSERT_TRUE(PlayAnimation(sprite, "named", kSpritePlaying, 0));
  EXPECT_DOUBLE_EQ(GetAnimationLength(sprite, nullptr), 0.0);  // as spelled when started
  ASSERT_TRUE(PlayAnimation(sprite, "WALK", kSpritePlaying, 0));
  EXPECT_DOUBLE_EQ(GetAnimationLength(sprite, nullptr), 0.3);
}

TEST_F(SpritePlayer, AnchorPointsOfTheCurrentFrame) {
  ISprite* sprite = CreateSprite("anchors");
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(GetSpriteAnchorPoint(sprite, 0).has_value());  // frame 0's list is empty
  ASSERT_TRUE(PlayAnimation(sprite, "ONE", kSpritePlaying, 0));
  const auto first = GetSpriteAnchorPoint(sprite, 0);
  const auto second = GetSpriteAnchorPoint(sprite, 1);
  // Both results are checked before the lines below read through them; an empty optional must not
  // be dereferenced.
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_EQ(first->x, 3);
  EXPECT_EQ(first->y, 4);
  EXPECT_EQ(second->x, -5);
  EXPECT_EQ(second->y, 6);
  // The frame has two points, so index 2 is the first one past the end and gives no value.
  EXPECT_FALSE(GetSpriteAnchorPoint(sprite, 2).has_value());
}

TEST_F(SpritePlayer, AllSpritesPassSkipsDetachedAndAZeroStepOnlyClearsDrawnMarks) {
  ISprite* attached = Playing("moves", "WALK", kSpritePlaying, 0);
  ISprite* detached = Playing("moves", "WALK", kSpritePlaying, 0);
  ASSERT_TRUE(attached != nullptr && detached != nullptr);
  detached->detached = 1;
  // Both marks are set so that the pass can be seen clearing them, on the detached sprite too.
  attached->drawn = detached->drawn = 1;
  AdvanceAllSprites(0);
  EXPECT_EQ(attached->drawn + detached->drawn, 0);
  EXPECT_EQ(attached->currentFrame, 1u);
  // The detached sprite keeps frame 1 while the other reaches frame 2, so detaching stops the time
  // of this pass but not the clearing of its mark.
  AdvanceAllSprites(0.15);
  EXPECT_EQ(attached->currentFrame, 2u);
  EXPECT_EQ(detached->currentFrame, 1u);
}

// Sounds need the sound manager: on a device whose mix nobody pulls here.
class SpriteSound : public sound_test::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // A failed ASSERT in the base only leaves the base's own SetUp, so it has to be checked for
    // here before going on without a sound manager.
    if (HasFatalFailure()) return;
    sprite_test::UseProgramFolder();
    wave_ = platform::ToDiskPath(platform::GetProgramFolder() + "sound\\sprite_beep.wav");
    std::filesystem::create_directories(wave_.parent_path());
    // 4410 samples at 44100 Hz make a mono sound of 100 ms. It is written here because the
    // sprite's sounds are loaded along with its file, before the test plays anything.
    const auto bytes =
        sound_test::WaveFile(1, 44100, 16, sound_test::Samples16(std::vector<int16_t>(4410, 1000)));
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    std::ofstream(wave_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    savedLevel_ = SeLevel;
    SeLevel = 9000;
  }
  // The order matters: the sprites go first, since their resource owns the sound buffer, then the
  // file, and the sound manager last.
  void TearDown() override {
    sprite_test::DestroyAllSprites();
    std::filesystem::remove(wave_);
    SeLevel = savedLevel_;
    SoundFixture::TearDown();
  }

  std::filesystem::path wave_;
  int32_t savedLevel_ = 0;
};

TEST_F(SpriteSound, ASoundBetweenFramesPlaysAtTheEffectsVolumeUnlessALargeStepSkipsIt) {
  struct Case {
    double step;
    bool plays;
  };
  for (const Case& c : {Case{0.03, true}, Case{1.0, false}}) {
    ISprite* sprite = Playing("beeper", "BEEP", kSpritePlaying);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->resource->data.sounds.size(), 1u);
    // The reference lasts as long as the resource does, which here means until the only sprite is
    // deleted at the end of the round.
    DSSound& sound = *sprite->resource->data.sounds[0];
    AdvanceSprite(sprite, c.step);
    // Both steps end on frame 2, so the frame cannot tell them apart; only the buffer's status
    // shows whether the sound was started or passed over.
    EXPECT_EQ(sprite->currentFrame, 2u);
    DWORD status = 0;
    sound.buffer->GetStatus(&status);
    EXPECT_EQ((status & DSBSTATUS_PLAYING) != 0, c.plays) << c.step;
    if (c.plays) {
      // DirectSound counts volume in hundredths of a decibel below full, so a level of 9000 out of
      // 10000 becomes -1000, or 10 dB quieter.
      EXPECT_EQ(sound.appliedMasterVolume, 9000 - 10000);
    }
    // Deleting the only instance frees the resource and its sound, so the second round starts with
    // a fresh buffer and not one still playing from the first.
    delete sprite;
  }
}

}  // namespace
