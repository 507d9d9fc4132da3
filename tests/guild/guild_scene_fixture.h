// The guild scene over the built sample pack: the guild lists loaded from it, the headless device
// that sprites and models load their textures on (the test is skipped where no GL context can be
// had), and the object and schedule lists emptied afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pack.h"
#include "core/path_table.h"
#include "gamedata/guild_tables.h"
#include "guild/guild_environment.h"
#include "guild/object_list.h"
#include "guild/schedule.h"
#include "media/device/d3d_application.h"
#include "platform/fs/paths.h"
#include "scene/effects/effect_table.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/media/test_device.h"
#include "tests/platform/d3d9/headless_device.h"

namespace guild_test {

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 180;

class GuildScene : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    ASSERT_EQ(MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str()), 1);
    ThePack().JoinMergeThreads();
    ASSERT_TRUE(orvane::reload_guild_tables());
    if (!MakeDevice()) GTEST_SKIP() << "no GL context here";
  }
  void TearDown() override {
    pellix::ClearSchedules();
    pellix::ClearObjects();
    pellix::GuildFieldEnvironment() = SFieldEnv();
    ClearAllEffects();  // the furniture's smoke and embers hold the device's textures
    if (device_ != nullptr) D3D_DestroyApplication();
    ThePack().UnmountAll();
    CloseMountEvents();
  }

  // The headless device; false without a GL context.
  bool MakeDevice() {
    const HRESULT hr = media_test::CreateTestDevice(kWidth, kHeight);
    if (hr == D3DERR_NOTAVAILABLE) return false;
    EXPECT_EQ(hr, D3D_OK);
    device_ = TheD3DApplication->device;
    D3D_SetViewport({0, 0, kWidth, kHeight, 0, 1});
    return device_ != nullptr;
  }

  std::vector<D3DCOLOR> Pixels() const {
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    std::vector<D3DCOLOR> pixels = headless_device::ReadPixels(device_, back);
    back->Release();
    return pixels;
  }

  void SavePicture(const std::string& name) const {
    media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, name);
  }

  IDirect3DDevice9* device_ = nullptr;
};

}  // namespace guild_test
