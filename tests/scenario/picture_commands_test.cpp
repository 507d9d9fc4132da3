// The picture commands as scripts call them: layer defaults and copies, the background colour,
// queued changes and their timing codes, waits, difference images and their marker file, faces,
// rule images, sprite names, and picture names that would leave their folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "scenario/layer.h"
#include "tests/scenario/picture_commands_fixture.h"
#include "tests/script/script_test_support.h"

namespace picture_commands_test {
namespace {

class PictureCommands : public PictureCommandFixture {};

TEST_F(PictureCommands, LayerDefaultsAndCopies) {
  // The arguments are image, layer name, opacity, red, green, blue, priority, width and height.
  // With both names empty the result is a plain layer called "BG", and -1 for the last three gives
  // priority 0 and the full canvas.
  ShowLayerImage("", "", 255, 0, 0, 0, -1, -1, -1);
  const PictureEntry* bg = Entry("BG");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->priority, 0);
  EXPECT_EQ(bg->layer->colour, 0xFF000000u);
  ASSERT_EQ(bg->layer->vertexCopy.size(), 4u);
  EXPECT_FLOAT_EQ(bg->layer->vertexCopy[3].x, 1024.0f);
  EXPECT_FLOAT_EQ(bg->layer->vertexCopy[3].y, 576.0f);
  EXPECT_EQ(ThePictureState.lastNamed, "BG");

  ShowLayerImage("", "named", 255, 0, 0, 0, -1, -1, -1);
  EXPECT_EQ(Entry("named")->priority, 1) << "a named layer without a priority";

  // With an image the width counts repeats: 2 times the picture's 64 pixels is 128, while -1
  // leaves the height at 32.
  ShowLayerImage("pc_bg", "", 255, 0, 0, 0, -1, 2, -1);
  bg = Entry("BG");
  ASSERT_NE(bg, nullptr);
  EXPECT_FLOAT_EQ(bg->layer->vertexCopy[3].x, 128.0f) << "tiled twice across";
  EXPECT_FLOAT_EQ(bg->layer->vertexCopy[3].y, 32.0f);
  // The motion is there only so that the copy below can be shown not to inherit it.
  bg->layer->motions.push_back(MakeMotion(kMotionMoveBy, 1, 1, 5, 0));

  ShowLayerImage("#", "copy", 255, 0, 0, 0, 5, -1, -1);
  const PictureEntry* copy = Entry("copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->priority, 5);
  // The copy shares the same texture object instead of loading the picture a second time.
  EXPECT_EQ(copy->layer->texture, bg->layer->texture);
  EXPECT_FLOAT_EQ(copy->layer->position[0], bg->layer->position[0]);
  EXPECT_FLOAT_EQ(copy->layer->position[1], bg->layer->position[1]);
  EXPECT_TRUE(copy->layer->motions.empty());

  // "copy" exists at this point, so the check shows that a failed load also takes away the picture
  // that held the name.
  ShowLayerImage("missing", "copy", 255, 0, 0, 0, 5, -1, -1);
  EXPECT_EQ(Entry("copy"), nullptr) << "a failed load leaves nothing under the name";
}

TEST_F(PictureCommands, BackgroundColourKeepsLowBytesAndClearResetsIt) {
  SetBackgroundColor(300, 0, 0);
  // 300 is 0x12C, and its low byte 0x2C is what reaches the red channel.
  EXPECT_EQ(ScenarioBackgroundColor, 0xFF2C0000u);
  ShowLayerImage("", "a", 255, 0, 0, 0, -1, -1, -1);
  ShowLayerImage("", "b", 255, 0, 0, 0, -1, -1, -1);
  // A leading star turns the clear round: everything goes except the layer named after it.
  ClearLayers("*a");
  EXPECT_NE(Entry("a"), nullptr);
  EXPECT_EQ(Entry("b"), nullptr);
  EXPECT_EQ(ScenarioBackgroundColor, 0xFF2C0000u) << "a named clear keeps the colour";
  ClearLayers(nullptr);
  EXPECT_TRUE(Pictures().empty());
  EXPECT_EQ(ScenarioBackgroundColor, 0xFF000000u);
}

TEST_F(PictureCommands, MoveQueuedThenSettledReachesTheMiddleLinearly) {
  ShowLayerImage("", "box", 255, 0, 0, 0, -1, 100, 100);
  CLayer* box = FindLayer("box");
  // A queued change waits in the pending list and touches no picture until a call with kind 0
  // hands it over.
  QueueLayerEffect(kMotionMoveTo, {0.5, 0.5, 0, 0, 0, 0}, "", 1.0, 0);
  ASSERT_EQ(ThePictureState.pending.size(), 1u);
  QueueLayerEffect(0, {0, 0, 0, 0, 0, 0}, "bo", 0, 0);  // a prefix finds the picture
  EXPECT_TRUE(ThePictureState.pending.empty());
  ASSERT_EQ(box->motions.size(), 1u);
  // A change with a positive duration is one the scenario can wait for, hence the blocking flag.
  EXPECT_NE(box->motions[0].flags & kMotionBlocking, 0u);
  UpdatePictures(0.5);
  // The goal is half the canvas, (512, 288), so after half of the one second the box is at (256,
  // 144).
  EXPECT_FLOAT_EQ(box->position[0], 256.0f);
  EXPECT_FLOAT_EQ(box->position[1], 144.0f);
  UpdatePictures(0.5);
  EXPECT_FLOAT_EQ(box->position[0], 512.0f);
  EXPECT_FLOAT_EQ(box->position[1], 288.0f);
}

TEST_F(PictureCommands, SecondsAndCurveCodes) {
  struct Case {
    double seconds;
    int32_t curve;
    double duration;
    bool blocking;
    int32_t storedCurve;
  };
  // 1000 seconds stands for an immediate change, a negative time runs for its absolute length
  // without blocking, and a positive one blocks. The curve code 1000 is stored as 0, while -2 and
  // 1 are kept as given.
  for (const Case& c :
       {Case{1000, 1000, 0, false, 0}, Case{-2, -2, 2, false, -2}, Case{1.5, 1, 1.5, true, 1}}) {
    ThePictureState.pending.clear();
    QueueLayerEffect(kMotionZoom, {2, 2, 0, 0, 0, 0}, "", c.seconds, c.curve);
    const MotionRecord& r = ThePictureState.pending.at(0);
    EXPECT_DOUBLE_EQ(r.duration, c.duration) << c.seconds;
    EXPECT_EQ((r.flags & kMotionBlocking) != 0, c.blocking) << c.seconds;
    EXPECT_EQ(r.curve, c.storedCurve) << c.seconds;
  }
  // With effects off the 3 seconds become 0. TearDown puts the saved settings back.
  Settings.AdvEffectEnable = 0;
  QueueLayerEffect(kMotionZoom, {2, 2, 0, 0, 0, 0}, "", 3, 0);
  EXPECT_DOUBLE_EQ(ThePictureState.pending.back().duration, 0) << "effects off: at once";
}

TEST_F(PictureCommands, EffectTargetsInPixelsBytesAndColours) {
  // The letterbox is 2048 x 1152 pixels at offset (10, 20). A move to (0.25, 0.5) therefore aims
  // at 512 + 10 = 522 and 576 + 20 = 596, while a move by the same fractions leaves the offset
  // out.
  CanvasScale = 2.0;
  LetterboxRect = RECT{10, 20, 2058, 1172};
  struct Case {
    int32_t kind;
    std::array<double, 6> numbers;
    float t1, t2;
    int32_t value;
  };
  // Half a turn is 180 degrees, and shake distances are multiplied by the scale, 3 becoming 6.
  // Opacity 0.5 is 127.5 cut to 127, with values outside 0 to 1 held at 0 and 255. The colour is
  // built from the last four numbers, alpha first, each cut to its low byte: 0x180 becomes 0x80.
  for (const Case& c :
       {Case{kMotionMoveTo, {0.25, 0.5}, 522, 596, 0},
        Case{kMotionMoveBy, {0.25, 0.5}, 512, 576, 0}, Case{kMotionRotate, {0.5}, 180, 0, 0},
        Case{kMotionShake, {3, 1}, 6, 2, 0}, Case{kMotionOpacity, {0.5}, 0, 0, 127},
        Case{kMotionOpacity, {2}, 0, 0, 255}, Case{kMotionOpacity, {-1}, 0, 0, 0},
        Case{kMotionColour,
             {0, 0, 0x180, 0x12, 0x34, 0x56},
             0,
             0,
             static_cast<int32_t>(0x80123456u)}}) {
    ThePictureState.pending.clear();
    QueueLayerEffect(c.kind, c.numbers, "", 1, 0);
    const MotionRecord& r = ThePictureState.pending.at(0);
    EXPECT_FLOAT_EQ(r.target1, c.t1) << c.kind;
    EXPECT_FLOAT_EQ(r.target2, c.t2) << c.kind;
    EXPECT_EQ(r.value, c.value) << c.kind << " " << c.numbers[0];
  }
  // For an animation the text argument is the animation's name, not a picture's.
  QueueLayerEffect(kMotionAnimation, {1}, "WAVE", 0, 0);
  EXPECT_EQ(ThePictureState.pending.back().name, "WAVE");
}

TEST_F(PictureCommands, PendingChangesOutliveAResetAndAModeAboveTwoDropsThem) {
  // No picture exists yet, which shows that queueing does not need one and that the release below
  // leaves the queue alone.
  QueueLayerEffect(kMotionOpacity, {0}, "", 1000, 0);
  ReleaseScenarioPictures();
  ASSERT_EQ(ThePictureState.pending.size(), 1u);
  ShowLayerImage("", "late", 255, 0, 0, 0, -1, -1, -1);
  // The first number of a kind 0 call is its mode; above 2 it empties the queue without attaching
  // anything.
  QueueLayerEffect(0, {3}, "late", 0, 0);
  EXPECT_TRUE(ThePictureState.pending.empty());
  EXPECT_TRUE(FindLayer("late")->motions.empty()) << "mode 3 attaches nothing";

  QueueLayerEffect(kMotionOpacity, {0}, "", 1000, 0);
  QueueLayerEffect(0, {0}, "", 0, 0);  // the last named picture
  // Opacity is the top byte of the colour, and it is already 0 without a call to UpdatePictures.
  EXPECT_EQ(FindLayer("late")->colour >> 24, 0u) << "an immediate change applies at once";

  QueueLayerEffect(kMotionRemove, {0}, "", 1000, 0);
  QueueLayerEffect(0, {0}, "late", 0, 0);
  // An immediate removal also happens during the hand-over, so the entry is gone when the call
  // returns.
  EXPECT_EQ(Entry("late"), nullptr);
}

TEST_F(PictureCommands, WaitAnswersTheQueueOrWaitsTheScenario) {
  TheMessageState.textShown = true;
  ShowLayerImage("", "box", 255, 0, 0, 0, -1, -1, -1);
  QueueLayerEffect(kMotionMoveBy, {0.1, 0}, "", 0.2, 0);
  QueueLayerEffect(0, {0}, "box", 0, 0);
  // The answer is 2 while a blocking change is still running, 1 for a picture with nothing left to
  // wait for and 0 when no picture has the name.
  EXPECT_EQ(WaitLayer("box", 0), 2);
  EXPECT_FALSE(TheMessageState.textShown) << "every wait hides the window";
  EXPECT_NE(TheCaptureState.waitCounter, 0);
  UpdatePictures(0.1);
  // The two updates add up to 0.3 seconds, past the 0.2 of the change.
  UpdatePictures(0.2);
  EXPECT_EQ(WaitLayer("box", 0), 1);
  EXPECT_EQ(WaitLayer("nothing", 0), 0);

  // An empty name makes it a plain timed wait, whose 1.5 seconds are stored as 1500 milliseconds.
  EXPECT_EQ(WaitLayer("", 1.5), 0);
  EXPECT_EQ(TheMessageState.autoDeadlineMs, 1500u);
  EXPECT_EQ(WaitLayer("", -4), 0);
  EXPECT_EQ(TheMessageState.autoDeadlineMs, 0u) << "a negative wait is none";
  TheMessageWindow.skipActive = true;
  WaitLayer("", 1.5);
  // While skipping, the same 1.5 seconds shrink to a single millisecond.
  EXPECT_EQ(TheMessageState.autoDeadlineMs, 1u);
}

TEST_F(PictureCommands, PatchLoadsAtThePointUnlessTheLimitHolds) {
  ShowLayerImage("pc_bg", "BG", 255, 0, 0, 0, -1, -1, -1);
  const CLayer* bg = FindLayer("BG");
  // The path is built the same way as the program's user files, so the later check looks where the
  // marker would be.
  const std::string marker =
      platform::ToDiskPath(BuildPath(PathKey::kUserFile, "LimitDifferenceCGCheck.dat"));

  Settings.LimitDifferenceCG = 1;
  PatchLayerImage("pc_patch", "", 600, 0);
  EXPECT_EQ(Texel(bg, 0, 0), kRed) << "the limit skips x 600";

  // The limit is still on; this point passes where x 600 did not.
  PatchLayerImage("pc_patch", "", 4, 2);
  EXPECT_EQ(Texel(bg, 4, 2), kBlue);
  // The 8 x 8 patch at (4, 2) covers x 4 to 11 and y 2 to 9, so (11, 9) is its last texel and (12,
  // 2) the first one beside it.
  EXPECT_EQ(Texel(bg, 11, 9), kBlue);
  EXPECT_EQ(Texel(bg, 12, 2), kRed);
  EXPECT_FALSE(std::filesystem::exists(marker)) << "the marker is gone after the load";

  PatchLayerImage("pc_patch", "nothing", 0, 0);  // no such layer: nothing happens

  // A name no path can hold, or one leaving the folder, is refused with a line naming it.
  for (const std::string& name : {std::string(600, 'a'), std::string("..\\..\\x")}) {
    log_.clear();
    PatchLayerImage(name.c_str(), "", 0, 0);
    // The refusal must be the last line logged and must carry the complete name, even at 600
    // characters.
    EXPECT_TRUE(log_.ends_with("visual: refused picture name \"" + name + "\"\r\n")) << log_;
    EXPECT_EQ(Texel(bg, 4, 2), kBlue) << "the earlier patch stays";
  }
}

TEST_F(PictureCommands, FaceStandsAtTheWindowCornerAndStarRemovesIt) {
  SetFace("pc_face");
  const D3DPlane* face = FacePlane();
  ASSERT_NE(face, nullptr);
  EXPECT_FLOAT_EQ(face->scale[0], 0.8f);
  // The picture is 20 pixels high, so its centre is put on the lower edge; placed at (0, 576), the
  // face stands on the bottom left corner of the canvas.
  EXPECT_FLOAT_EQ(face->centre[1], 20.0f);
  EXPECT_FLOAT_EQ(face->position[0], 0.0f);
  EXPECT_FLOAT_EQ(face->position[1], 576.0f);
  SetFace("*");
  EXPECT_EQ(FacePlane(), nullptr);
  // A face is set first so that the missing file has one to remove.
  SetFace("pc_face");
  SetFace("missing");
  EXPECT_EQ(FacePlane(), nullptr) << "a missing file leaves no face";
  SetFace(nullptr);
  EXPECT_EQ(FacePlane(), nullptr);
}

TEST_F(PictureCommands, CaptureScalesTheScreenAndKeepsItLive) {
  ShowLayerImage("", "", 255, 0, 0, 0, -1, -1, -1);
  // The arguments are target, source, priority, scale and refresh interval. Half of 1024 x 576 is
  // 512 x 288, and the interval of 2 registers the layer as the live capture.
  CaptureToLayer("", "", -1, 0.5, 2);
  const PictureEntry* bg = Entry("BG");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->priority, 1);
  EXPECT_EQ(bg->layer->size[0], 512u);
  EXPECT_EQ(bg->layer->size[1], 288u);
  EXPECT_EQ(ThePictureState.liveCaptureName, "BG");
  EXPECT_DOUBLE_EQ(ThePictureState.liveCaptureInterval, 2);
  CaptureToLayer("shot", "nothing", 3, 1, 0);
  EXPECT_EQ(Entry("shot"), nullptr) << "a source that names no layer makes nothing";
  // The failed capture leaves the earlier live capture registered.
  EXPECT_EQ(ThePictureState.liveCaptureName, "BG");
}

// A picture copied or captured into its own name is made from what it was before it goes.
TEST_F(PictureCommands, APictureCopiedOrCapturedIntoItsOwnNameReplacesItself) {
  struct Case {
    const char* what;
    void (*command)();
    uint32_t width;
  } cases[] = {
      {"copy", [] { ShowLayerImage("#", "", 255, 0, 0, 0, -1, -1, -1); }, 64},
      {"capture", [] { CaptureToLayer("BG", "BG", -1, 0.5, 0); }, 32},
  };
  for (const Case& c : cases) {
    // The picture is loaded anew for each case, as the command before has replaced it. The copy
    // keeps the width of 64; the capture at scale 0.5 halves it to 32.
    ShowLayerImage("pc_bg", "", 255, 0, 0, 0, -1, -1, -1);
    c.command();
    const PictureEntry* bg = Entry("BG");
    ASSERT_NE(bg, nullptr) << c.what;
    EXPECT_EQ(bg->layer->size[0], c.width) << c.what;
  }
}

TEST_F(PictureCommands, RuleImageWithoutShadersAndItsRemoval) {
  ShowLayerImage("pc_bg", "", 255, 0, 0, 0, -1, -1, -1);
  // The empty layer name reaches "BG", the last picture named.
  SetLayerTransition("", "pc_rule", 0);
  PictureEntry* bg = Entry("BG");
  ASSERT_NE(bg->rule, nullptr);
  EXPECT_EQ(bg->effect, nullptr) << "smooth 0 takes the alpha-test fallback";
  // An empty rule name removes the rule image, yet the smoothness passed with it is still stored.
  SetLayerTransition("BG", "", 0.5);
  EXPECT_EQ(bg->rule, nullptr);
  EXPECT_FLOAT_EQ(bg->smooth, 0.5f);
}

TEST_F(PictureCommands, SpritesNameThemselvesInTurn) {
  // The name is taken even though the sprite cannot be loaded, so the next unnamed sprite moves on
  // to "sp0001"; null counts as unnamed just like an empty string.
  SpriteCommand("missing", "", 0.5, 0.5, "", false);
  EXPECT_EQ(ThePictureState.lastNamed, "sp0000");
  SpriteCommand("missing", nullptr, 0.5, 0.5, "", false);
  EXPECT_EQ(ThePictureState.lastNamed, "sp0001");
  SetSpriteLink("sp0001", 3, {"A", "B", nullptr, nullptr, nullptr});
  EXPECT_TRUE(TheEngineSwitches.links.empty()) << "no sprite, no link";
}

TEST_F(PictureCommands, SpritesStandAtCanvasFractionsAndBecomeLinks) {
  const std::filesystem::path folder =
      platform::ToDiskPath(platform::GetProgramFolder() + "sprite");
  std::filesystem::create_directories(folder);
  for (const char* file : {"star.spr", "star.png"}) {
    std::filesystem::copy_file(std::filesystem::path(CORVALIS_SAMPLE_SPRITES) / file, folder / file,
                               std::filesystem::copy_options::overwrite_existing);
    // Only the copied files are listed for removal; the folder itself stays.
    written_.push_back((folder / file).string());
  }
  SpriteCommand("star", "", 0.5, 0.25, "0", true);
  CSprite* star = FindSprite("sp0000");
  ASSERT_NE(star, nullptr);
  // Positions are fractions of the canvas: 0.5 of 1024 is 512 and 0.25 of 576 is 144.
  EXPECT_FLOAT_EQ(star->x, 512.0f);
  EXPECT_FLOAT_EQ(star->y, 144.0f);
  EXPECT_EQ(star->animationName, "0");
  EXPECT_EQ(Entry("sp0000")->priority, kSpritePriority);

  SpriteCommand("#sp0000", "copy", 0, 0, "", false);
  ASSERT_NE(FindSprite("copy"), nullptr);
  EXPECT_EQ(FindSprite("copy")->resource, star->resource);
  // The source is also the sprite being replaced, so its resource has to be held before the old
  // one goes.
  SpriteCommand("#copy", "copy", 0, 0, "", false);
  ASSERT_NE(FindSprite("copy"), nullptr) << "a copy into its own name";
  EXPECT_EQ(FindSprite("copy")->resource, star->resource);

  // Set to 1 so that the last check can see the new link reset it.
  TheEngineSwitches.linkWait = 1;
  SetSpriteLink("sp0000", 7, {"0", "", "1", nullptr, nullptr});
  ASSERT_EQ(TheEngineSwitches.links.size(), 1u);
  const LinkRecord& link = TheEngineSwitches.links[0];
  EXPECT_EQ(link.code, 7);
  // "0" is taken and the empty second name ends the list, so "1" is never reached.
  EXPECT_EQ(link.animations.size(), 1u) << "the names stop at the first empty one";
  EXPECT_EQ(TheEngineSwitches.linkWait, 0);
}

TEST_F(PictureCommands, NamesThatLeaveTheirFolderAreRefused) {
  // The first refused name removes this layer; the later ones show that none is made in its place.
  ShowLayerImage("", "BG", 255, 0, 0, 0, -1, -1, -1);
  for (const char* name : {"..\\..\\secret", "Z:\\etc\\passwd", "\\abs", "a:b"}) {
    log_.clear();
    ShowLayerImage(name, "BG", 255, 0, 0, 0, -1, -1, -1);
    EXPECT_EQ(Entry("BG"), nullptr) << name;
    EXPECT_NE(log_.find("refused"), std::string::npos) << name;
  }
  // This file does exist, written by the fixture, so the face stays away because of its name and
  // not because the load failed.
  SetFace("..\\visual\\pc_bg");
  EXPECT_EQ(FacePlane(), nullptr);
  SpriteCommand("..\\X", "s", 0, 0, "", false);
  EXPECT_EQ(Entry("s"), nullptr);
}

// The rows reach the bodies with the arguments in the commands' order.
class PictureScriptFunctions : public PictureCommandFixture {};

TEST_F(PictureScriptFunctions, RowsReachTheBodies) {
  LuaFixtureState s;
  ASSERT_TRUE(s.Run("_setbgcolor(300, 0, 0)"));
  EXPECT_EQ(ScenarioBackgroundColor, 0xFF2C0000u);
  ASSERT_TRUE(s.Run("_layer('', 'box', 255, 1, 2, 3, 7, 10, 10)"));
  EXPECT_EQ(Entry("box")->priority, 7);
  EXPECT_EQ(Entry("box")->layer->colour, 0xFF010203u);
  // `_effect` takes the kind, six numbers, the picture name, the seconds and the curve. The first
  // call queues a change of 2 seconds and the second hands it to "box".
  ASSERT_TRUE(
      s.Run("_effect(4, 0.5, 0, 0, 0, 0, 0, '', 2, 1000) _effect(0, 0, 0, 0, 0, 0, 0, "
            "'box', 0, 0)"));
  // No update has run since, so the 2 second change still blocks and the answer is 2.
  EXPECT_EQ(s.Number("_wait('box', 1)"), 2);
  // The old name may be a prefix, "bo" for "box"; the next command already uses the new one.
  ASSERT_TRUE(s.Run("_rename('bo', 'crate') _priority('crate', 9)"));
  EXPECT_EQ(Entry("crate")->priority, 9);
  // nil from a script acts as the null pointer does above and clears everything.
  ASSERT_TRUE(s.Run("_clear(nil)"));
  EXPECT_TRUE(Pictures().empty());
  EXPECT_FALSE(s.Run("_wait(1)")) << "both arguments are required";
}

}  // namespace
}  // namespace picture_commands_test
