// The save thumbnail: the request rule under switch 11, an auto-save during a fade that gets its
// picture once the fade is over, a normal save during a fade that keeps the picture it was saved
// with, a failed capture that keeps the auto-saves waiting, a normal save written at once, and the
// copy of only the letterbox from a taller back buffer.
#include "scenario/thumbnail_capture.h"

#include <string>
#include <vector>

#include "core/canvas.h"
#include "media/device/d3d_texture.h"
#include "scenario/layer.h"
#include "scenario/motion_record.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/script/script_test_support.h"

namespace {

constexpr D3DCOLOR kBars = 0xFF00FF00, kTop = 0xFFFF0000, kBottom = 0xFF0000FF;

// What the save writer was given: the slot, the caption and the thumbnail's pixels at that time.
struct Written {
  int32_t slot;
  std::string caption;
  std::vector<D3DCOLOR> pixels;
};

class ThumbnailTest : public scenario_test::ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    if (HasFatalFailure()) return;
    LetterboxRect = RECT{0, 0, 1024, 576};
    Saved().clear();
    Deleted().clear();
    SaveMenusServices().SaveThumbnail = [](int32_t slot, D3DTexture* thumbnail,
                                           const char* caption) {
      Saved().push_back({slot, caption, thumbnail != nullptr ? Pixels(thumbnail) : Pixels()});
      return thumbnail != nullptr;
    };
    SaveMenusServices().DeleteSlotThumbnail = [](int32_t slot) { Deleted().push_back(slot); };
  }
  void TearDown() override {
    RemovePictures(nullptr);
    ThePictureState = PictureState{};
    ScenarioHarness::TearDown();
  }

  static std::vector<Written>& Saved() {
    static std::vector<Written> saved;
    return saved;
  }
  static std::vector<int32_t>& Deleted() {
    static std::vector<int32_t> deleted;
    return deleted;
  }
  static std::vector<D3DCOLOR> Pixels(D3DTexture* thumbnail = nullptr) {
    if (thumbnail == nullptr) return {};
    IDirect3DSurface9* surface = nullptr;
    thumbnail->texture->GetSurfaceLevel(0, &surface);
    std::vector<D3DCOLOR> pixels = headless_device::ReadPixels(D3DDevice(), surface);
    surface->Release();
    for (D3DCOLOR& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
  }
  // A drawn frame: the whole back buffer in one colour.
  static void DrawFrame(D3DCOLOR colour) {
    D3DDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
  }
  // A background fading in over two seconds under a page of the text; no `_wait` before it.
  static const CLayer* BeginFade(const char* pageText) {
    TheCaptureState.waitCounter = 0;
    auto* layer = new CLayer;
    AppendPicture(kPictureLayer, 0, "BG").layer = layer;
    std::vector<MotionRecord> fade{MakeValueMotion(kMotionOpacity, 255, 2.0)};
    AttachLayerMotions(fade, layer, 0);
    TheMessageState.pageText = pageText;
    return layer;
  }
  // A frame loop's end: the capture when one is requested.
  static bool CaptureIfRequested() {
    if (!TheCaptureState.captureRequested) return false;
    TakeThumbnail();
    return true;
  }

  LuaFixtureState s_;
};

TEST_F(ThumbnailTest, WithSwitchElevenOnlyTheFirstPageAfterItRequestsACapture) {
  ASSERT_TRUE(s_.Run("_SetSystemFlag(11, true)"));
  const bool expected[] = {true, false, false};
  for (bool requested : expected) {
    TheCaptureState.captureRequested = false;
    ASSERT_TRUE(s_.Run("_text('a') _page(0, 0, false)"));
    EXPECT_EQ(TheCaptureState.captureRequested, requested);
  }
  ASSERT_TRUE(s_.Run("_SetSystemFlag(11, false) _text('a') _page(0, 0, false)"));
  EXPECT_TRUE(TheCaptureState.captureRequested);
  BusyCount() = 1;
  TheCaptureState.captureRequested = false;
  ASSERT_TRUE(s_.Run("_text('a') _page(0, 0, false)"));
  EXPECT_FALSE(TheCaptureState.captureRequested) << "a game mode holds the capture back";
}

TEST_F(ThumbnailTest, AnAutoSaveDuringATwoSecondFadeGetsThePictureAfterIt) {
  if (!MakeDevice()) GTEST_SKIP() << "no GL context";
  const CLayer* layer = BeginFade("Morning came.");
  QueueAutoSaveThumbnail(101);
  EXPECT_EQ(Deleted(), std::vector<int32_t>{101}) << "the old picture goes at once";

  // Half a second a frame; while the fade runs every frame is captured (as a page asks).
  UpdatePictures(0.0);
  int frames = 0;
  while (!layer->motions.empty()) {
    ASSERT_LT(++frames, 10);
    UpdateCalm();
    EXPECT_FALSE(TheCaptureState.calm);
    RequestThumbnail();
    DrawFrame(kTop);
    ASSERT_TRUE(CaptureIfRequested());
    EXPECT_TRUE(Saved().empty()) << "frame " << frames << ": the fade still runs";
    UpdatePictures(0.5);
  }
  EXPECT_GE(frames, 4);
  UpdateCalm();
  DrawFrame(kBottom);
  ASSERT_TRUE(CaptureIfRequested()) << "the calm screen asks for its own capture";
  ASSERT_EQ(Saved().size(), 1u);
  EXPECT_EQ(Saved()[0].slot, 101);
  EXPECT_EQ(Saved()[0].caption, "Morning came.");
  ASSERT_EQ(Saved()[0].pixels.size(), size_t{kThumbnailWidth} * kThumbnailHeight);
  EXPECT_EQ(Saved()[0].pixels[0], kBottom & 0xFFFFFF) << "the picture after the fade";
  EXPECT_TRUE(TheCaptureState.pendingSlots.empty());
  EXPECT_TRUE(TheCaptureState.pageTextReset);
}

// A page that begins a two-second fade is captured on its first frame; slot 1 is saved half a
// second in. The save writes that picture at once, and the calm capture after the fade writes it
// no other: only auto-saves wait for a calm screen.
TEST_F(ThumbnailTest, ANormalSaveDuringAPageFadeKeepsThePictureItWasSavedWith) {
  if (!MakeDevice()) GTEST_SKIP() << "no GL context";
  const CLayer* layer = BeginFade("Dusk fell.");
  UpdatePictures(0.0);
  RequestThumbnail();
  UpdateCalm();
  DrawFrame(kTop);
  ASSERT_TRUE(CaptureIfRequested());
  UpdatePictures(0.5);
  EXPECT_TRUE(WriteSlotThumbnail(1));
  for (int frames = 0; !layer->motions.empty(); ++frames) {
    ASSERT_LT(frames, 10);
    UpdateCalm();
    UpdatePictures(0.5);
  }
  UpdateCalm();
  DrawFrame(kBottom);
  ASSERT_TRUE(CaptureIfRequested()) << "the calm screen is captured";
  ASSERT_EQ(Saved().size(), 1u) << "the calm capture wrote the slot again";
  EXPECT_EQ(Saved()[0].slot, 1);
  EXPECT_EQ(Saved()[0].pixels[0], kTop & 0xFFFFFF);
}

TEST_F(ThumbnailTest, AReplayedAutoSaveDeletesTheOldPictureAndQueuesNothing) {
  TheReplayState.replayActive = 1;
  QueueAutoSaveThumbnail(100);
  EXPECT_EQ(Deleted(), std::vector<int32_t>{100});
  EXPECT_TRUE(TheCaptureState.pendingSlots.empty());
}

TEST_F(ThumbnailTest, AFailedCaptureLeavesThePendingSlotsForTheNextOne) {
  QueueAutoSaveThumbnail(102);
  TheCaptureState.calm = true;
  TakeThumbnail();  // no device: no picture
  EXPECT_TRUE(Saved().empty());
  EXPECT_EQ(TheCaptureState.pendingSlots, std::vector<int32_t>{102});
  EXPECT_FALSE(TheCaptureState.calm);
}

// A 1024 x 768 back buffer with the 16:9 letterbox in its middle: green bars above and below, a
// red upper half and a blue lower half inside. The thumbnail holds the two halves and no green.
TEST_F(ThumbnailTest, OnlyTheLetterboxIsCopiedIntoTheBackBufferFormat) {
  if (!MakeDevice(1024, 768)) GTEST_SKIP() << "no GL context";
  LetterboxRect = RECT{0, 96, 1024, 672};
  IDirect3DDevice9* device = D3DDevice();
  DrawFrame(kBars);
  const D3DRECT upper{0, 96, 1024, 384}, lower{0, 384, 1024, 672};
  device->Clear(1, &upper, D3DCLEAR_TARGET, kTop, 1.0f, 0);
  device->Clear(1, &lower, D3DCLEAR_TARGET, kBottom, 1.0f, 0);
  TheMessageState.pageText = "Caption";
  EXPECT_FALSE(WriteSlotThumbnail(3)) << "nothing captured yet";
  ASSERT_TRUE(CaptureThumbnail());
  D3DTexture* thumbnail = TheCaptureState.sharedThumbnail.get();
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(thumbnail->format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(thumbnail->usage, static_cast<uint32_t>(D3DUSAGE_RENDERTARGET));
  const std::vector<D3DCOLOR> pixels = Pixels(thumbnail);
  ASSERT_EQ(pixels.size(), size_t{kThumbnailWidth} * kThumbnailHeight);
  for (uint32_t y = 0; y < kThumbnailHeight; ++y) {
    const D3DCOLOR expected = (y < 72 ? kTop : kBottom) & 0xFFFFFF;
    for (uint32_t x = 0; x < kThumbnailWidth; ++x) {
      ASSERT_EQ(pixels[y * kThumbnailWidth + x], expected) << x << ", " << y;
    }
  }

  TakeThumbnail();
  EXPECT_TRUE(WriteSlotThumbnail(3)) << "a normal save writes the picture at once";
  ASSERT_EQ(Saved().size(), 2u);
  EXPECT_EQ(Saved()[1].slot, 3);
  EXPECT_EQ(Saved()[1].caption, "Caption");
  EXPECT_EQ(Saved()[1].pixels, pixels);
}

}  // namespace
