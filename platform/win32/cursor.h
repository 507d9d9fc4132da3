// The mouse pointer: its position on the screen, the system cursor (the arrow or none) and the
// device's colour cursor image with its hotspot, which takes the system cursor's place while shown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/win32/types.h"

// The only system cursor the game asks for.
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(static_cast<uintptr_t>(32512));

HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
// The arrow, or none (null); returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Screen coordinates of the pointer over the input window; false before it was ever seen. While
// that window is hidden, or has neither the keyboard nor the pointer (and a display is open), the
// desktop gives the pointer wherever it is.
BOOL GetCursorPos(POINT* point);
// Moves the pointer (screen coordinates); the new place is reported at once.
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND hwnd, POINT* point);

// The device cursor: an image of an A8R8G8B8 surface with its hotspot, and whether it is shown.
HRESULT SetDeviceCursorProperties(IDirect3DDevice9* device, uint32_t hotX, uint32_t hotY,
                                  IDirect3DSurface9* image);
// Returns whether it was shown before.
BOOL ShowDeviceCursor(IDirect3DDevice9* device, BOOL show);
inline constexpr uint32_t D3DCURSOR_IMMEDIATE_UPDATE = 1;
void SetDeviceCursorPosition(IDirect3DDevice9* device, int x, int y, uint32_t flags);

// What the pointer shows, for tests: the device image (ARGB, row by row) and hotspot, and states.
struct CursorDisplayState {
  bool deviceShown = false;
  bool systemArrow = false;
  uint32_t width = 0, height = 0;
  uint32_t hotX = 0, hotY = 0;
  std::vector<uint32_t> pixels;
};
CursorDisplayState GetCursorDisplayState();
