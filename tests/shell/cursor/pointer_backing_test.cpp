// The back buffer under the software pointer: what the pointer covered comes back after the
// present, also where the pointer stands partly outside the back buffer.
#include "shell/cursor/pointer_backing.h"

#include <gtest/gtest.h>

#include "media/device/d3d_application.h"
#include "tests/media/test_device.h"
#include "tests/platform/d3d9/headless_device.h"

namespace {

constexpr uint32_t kWidth = 64, kHeight = 48;
constexpr D3DCOLOR kScene = 0xFF204060, kPointer = 0xFFFFFFFF;

class PointerBacking : public ::testing::Test {
 protected:
  void SetUp() override {
    if (media_test::CreateTestDevice(kWidth, kHeight) != D3D_OK) GTEST_SKIP() << "no GL context";
    device_ = TheD3DApplication->device;
  }
  void TearDown() override {
    ReleasePointerBacking();
    if (device_ != nullptr) D3D_DestroyApplication();
  }
  // The scene, the pointer kept under and drawn over `area`, then put back.
  void DrawPointerAndRestore(const RECT& area) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kScene, 1.0f, 0);
    KeepUnderPointer(area);
    const D3DRECT drawn{area.left, area.top, area.right, area.bottom};
    device_->Clear(1, &drawn, D3DCLEAR_TARGET, kPointer, 1.0f, 0);
    RestoreUnderPointer();
  }
  D3DCOLOR At(LONG x, LONG y) {
    return headless_device::ReadBackBuffer(
        device_)[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  }

  IDirect3DDevice9* device_ = nullptr;
};

TEST_F(PointerBacking, WhatThePointerCoveredComesBack) {
  const struct Case {
    const char* name;
    RECT area;
    POINT inside;
  } cases[] = {
      {"inside", {10, 10, 26, 26}, {12, 12}},
      {"across the top left corner", {-8, -8, 8, 8}, {2, 2}},
      {"across the bottom right corner", {56, 40, 72, 56}, {60, 44}},
  };
  for (const Case& c : cases) {
    DrawPointerAndRestore(c.area);
    EXPECT_EQ(At(c.inside.x, c.inside.y), kScene) << c.name;
  }
}

TEST_F(PointerBacking, NothingKeptPutsNothingBack) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kScene, 1.0f, 0);
  KeepUnderPointer(RECT{kWidth, kHeight, kWidth + 16, kHeight + 16});  // wholly outside
  const D3DRECT drawn{0, 0, 8, 8};
  device_->Clear(1, &drawn, D3DCLEAR_TARGET, kPointer, 1.0f, 0);
  RestoreUnderPointer();
  EXPECT_EQ(At(2, 2), kPointer);
}

}  // namespace
