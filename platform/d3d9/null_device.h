// The null 3D object and device: every call succeeds with fixed capabilities and a back buffer of
// the present parameters' size, and nothing is drawn. It makes textures and surfaces that keep
// their size and no pixels, and keeps the state the game reads back, so that a frame's own work
// runs on it as on a real device. Start-up runs on it where no real device
// exists; tests use it to watch what the frame asked of the device.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"

IDirect3D9* CreateNullDirect3D();

// What the null devices were asked, for tests; one record for the whole program.
struct NullDeviceStats {
  uint32_t devicesCreated = 0;
  uint32_t resets = 0;
  uint32_t beginScenes = 0;
  uint32_t endScenes = 0;
  uint32_t clears = 0;
  uint32_t presents = 0;
  uint64_t draws = 0;  // draw calls with a source and at least one primitive
  uint64_t primitives = 0;
  D3DCOLOR lastClearColor = 0;
  BOOL dialogBoxMode = FALSE;
};
NullDeviceStats& GetNullDeviceStats();
// Also chooses the null object for every later Direct3DCreate9 of the process: a test that watches
// the null device asks for it this way.
void ResetNullDeviceStats();

// Direct3DCreate9 makes the null object while this is chosen (or CORVALIS_D3D_DEVICE is "null").
void ChooseNullDirect3D(bool chosen);
bool NullDirect3DChosen();

// Test hook: TestCooperativeLevel answers this (D3D_OK, D3DERR_DEVICELOST ...), and Reset fails with
// D3DERR_DEVICELOST while it is that. The same value as SetDeviceCooperativeLevelForTest.
void SetNullDeviceCooperativeLevel(HRESULT result);

// The desktop the null object reports.
inline constexpr uint32_t kNullDesktopWidth = 1920;
inline constexpr uint32_t kNullDesktopHeight = 1080;
inline constexpr uint32_t kNullDesktopRefresh = 60;
