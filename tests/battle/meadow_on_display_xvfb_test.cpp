// The sample field on a virtual display, in the whole program as a player starts it: once the
// title is left, the field mode is put over "meadow" on top of the process stack, and what the
// player sees is kept in artefacts/: twice a second apart (meadow_on_display_1.png and _2.png: the
// sky, the ground with its pool, the props, the post and the windmill, its sails turned between
// the two), then with the program's clock held still once with every field feature on and once each with
// "ShadowEnable", "GlareEnable" and "ReflectLevel" 0 (meadow_features_*.png). A feature the frame
// draws changes the picture when it is switched off; one it does not draw changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "battle/field/field_system.h"
#include "core/process.h"
#include "core/settings.h"
#include "media/device/d3d_application.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/win32/messages.h"
#include "scene/field/field_scene_state.h"
#include "scene/field/model.h"
#include "scene/field/model_hierarchy.h"
#include "shell/frame_loop.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kLeaveTitle, kFirstPicture, kSecondPicture, kHoldStill, kFeaturePicture, kDone };

constexpr int kSecond = 60;  // frames

// The pictures of the feature steps: every feature on, then one switched off in each.
struct SFeatureStep {
  const char* picture;
  int32_t MainSettings::*setting;  // null: none switched off
};
constexpr SFeatureStep kFeatureSteps[] = {
    {"meadow_features_all.png", nullptr},
    {"meadow_features_no_shadow.png", &MainSettings::ShadowEnable},
    {"meadow_features_no_glare.png", &MainSettings::GlareEnable},
    {"meadow_features_no_reflection.png", &MainSettings::ReflectLevel},
};

// The pixels of a saved picture, through a surface of the back buffer's size.
std::vector<D3DCOLOR> PicturePixels(const char* name) {
  const std::string path = std::string(CORVALIS_ARTEFACT_DIR) + "/" + name;
  std::vector<D3DCOLOR> pixels;
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
  IDirect3DDevice9* device = TheD3DApplication->device;
  const D3DPRESENT_PARAMETERS& screen = TheD3DApplication->presentParameters;
  IDirect3DSurface9* surface = nullptr;
  device->CreateOffscreenPlainSurface(screen.BackBufferWidth, screen.BackBufferHeight,
                                      D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr);
  if (surface == nullptr) return pixels;
  if (SUCCEEDED(D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, bytes.data(),
                                                static_cast<uint32_t>(bytes.size()), nullptr,
                                                D3DX_FILTER_NONE, 0, nullptr))) {
    D3DLOCKED_RECT locked{};
    surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    for (uint32_t y = 0; y < screen.BackBufferHeight; ++y) {
      const auto* row = reinterpret_cast<const D3DCOLOR*>(
          static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (uint32_t x = 0; x < screen.BackBufferWidth; ++x) pixels.push_back(row[x] | 0xFF000000);
    }
    surface->UnlockRect();
  }
  surface->Release();
  return pixels;
}

// Whether some shown subset was bound to a material that receives shadows: without one the shadow
// map has nothing to fall on.
bool AnyShadowReceiver() {
  bool found = false;
  for (CModel* model : ModelList) {
    if (model->object == nullptr) continue;
    VisitModelContainers(model->object->rootFrame, [&](D3DObjFrame*, D3DObjMeshContainer* c) {
      if (const std::vector<SSubsetDraw>* records = SubsetRecords(c))
        for (const SSubsetDraw& record : *records)
          found = found || (record.material != nullptr && (record.flags & MEF_RECEIVER) != 0);
      return S_OK;
    });
  }
  return found;
}

size_t DifferingPixels(const std::vector<D3DCOLOR>& a, const std::vector<D3DCOLOR>& b) {
  if (a.size() != b.size()) return SIZE_MAX;
  size_t count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
  return count;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(180)) {}

  orvane::field::system_t* mode = nullptr;
  bool loaded = false;
  bool first = false;
  bool second = false;
  // Whether each feature was drawn with every feature on, and the pixels of each feature step.
  bool shadowDrawn = false, glareDrawn = false, reflectionDrawn = false;
  std::vector<std::vector<D3DCOLOR>> featurePixels;
  size_t screenshotDifferences = 0;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle: {
        if (!LeaveTitleForScript()) return;
        mode = new orvane::field::system_t("battle", "BtlResult", "battle");
        const auto entry = mode->add_field(1, "meadow").first;
        loaded = mode->switch_field(entry) && entry->second->model() != nullptr;
        step_ = kFirstPicture;
        WaitFrames(kSecond);
        return;
      }
      case kFirstPicture:
        first = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "meadow_on_display_1.png");
        step_ = kSecondPicture;
        WaitFrames(kSecond);
        return;
      case kSecondPicture:
        second = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "meadow_on_display_2.png");
        step_ = kHoldStill;
        return;
      case kHoldStill:
        kept_ = Settings;
        Settings.ShadowEnable = Settings.GlareEnable = Settings.BumpEnable = 1;
        Settings.ReflectLevel = 1;
        // The program's clock stands still: every frame after this one steps by almost nothing.
        SetFrameClock({[] { return 0.0; }, {}});
        step_ = kFeaturePicture;
        WaitFrames(2);
        return;
      case kFeaturePicture: TakeFeaturePicture(); return;
      case kDone: return;
    }
  }

  void TakeFeaturePicture() {
    const SFeatureStep& feature = kFeatureSteps[featurePixels.size()];
    if (featurePixels.empty()) {
      shadowDrawn = TheShadowMap.Get() != nullptr && AnyShadowReceiver();
      glareDrawn = FieldTarget(FIELD_TARGET_GLARE) != nullptr;
      reflectionDrawn = FieldTarget(FIELD_TARGET_REFLECT) != nullptr;
    }
    featurePixels.push_back(display_test::BackBufferPixels());
    if (display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, feature.picture))
      screenshotDifferences +=
          DifferingPixels(featurePixels.back(), PicturePixels(feature.picture));
    else
      screenshotDifferences = SIZE_MAX;
    Settings = kept_;
    Settings.ShadowEnable = Settings.GlareEnable = Settings.BumpEnable = Settings.ReflectLevel = 1;
    if (featurePixels.size() == std::size(kFeatureSteps)) {
      Settings = kept_;
      SetFrameClock({});
      step_ = kDone;
      return;
    }
    Settings.*kFeatureSteps[featurePixels.size()].setting = 0;
    WaitFrames(2);
  }

  MainSettings kept_;
};

TEST(MeadowOnDisplayTest, TheFieldModeShowsTheMeadowAndEachFieldFeatureWhereItIsDrawn) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_TRUE(player.loaded);
  EXPECT_TRUE(player.first);
  EXPECT_TRUE(player.second);
  ASSERT_EQ(player.featurePixels.size(), std::size(kFeatureSteps));
  EXPECT_EQ(player.screenshotDifferences, 0u) << "the screenshots hold what the back buffer held";
  const auto& all = player.featurePixels[0];
  const bool drawn[] = {player.shadowDrawn, player.glareDrawn, player.reflectionDrawn};
  for (size_t i = 1; i < std::size(kFeatureSteps); ++i) {
    const size_t differing = DifferingPixels(all, player.featurePixels[i]);
    if (drawn[i - 1])
      EXPECT_GT(differing, 0u) << kFeatureSteps[i].picture;
    else
      EXPECT_EQ(differing, 0u) << kFeatureSteps[i].picture << ": a feature not drawn";
  }
}

}  // namespace
