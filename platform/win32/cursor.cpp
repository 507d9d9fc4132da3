// The pointer on SDL: the position from the input feed (warps are fed back as motion) or, while the
// window is hidden or has lost the keyboard and the pointer, from the desktop; and one SDL
// cursor at a time: the device's colour image while shown, else the arrow, else none.
#include "platform/win32/cursor.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

#include "platform/dinput/input_feed.h"
#include "platform/win32/menu_bar.h"
#include "platform/win32/scaled_client.h"
#include "platform/win32/window.h"

namespace {

HCURSOR const kArrow = reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(32512));

struct Pointer {
  std::mutex mutex;
  HCURSOR system = nullptr;
  CursorDisplayState display;
  SDL_Cursor* image = nullptr;
  SDL_Cursor* arrow = nullptr;
};

Pointer& ThePointer() {
  static Pointer pointer;
  return pointer;
}

bool HaveVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// Puts the cursor the state asks for on the screen.
void Apply(Pointer& p) {
  if (!HaveVideo()) return;
  if (p.display.deviceShown && p.image != nullptr) {
    SDL_SetCursor(p.image);
    SDL_ShowCursor(SDL_ENABLE);
    return;
  }
  if (p.system == kArrow) {
    if (p.arrow == nullptr) p.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (p.arrow != nullptr) SDL_SetCursor(p.arrow);
    SDL_ShowCursor(SDL_ENABLE);
    return;
  }
  SDL_ShowCursor(SDL_DISABLE);
}

bool LostPointer(HWND window) {
  SDL_Window* sdl = GetSdlWindow(window);
  return sdl != nullptr && SDL_GetMouseFocus() != sdl &&
         (SDL_GetWindowFlags(sdl) & SDL_WINDOW_INPUT_FOCUS) == 0;
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE, const char* name) { return name == IDC_ARROW ? kArrow : nullptr; }

HCURSOR SetCursor(HCURSOR cursor) {
  Pointer& p = ThePointer();
  std::lock_guard hold(p.mutex);
  const HCURSOR previous = p.system;
  p.system = cursor;
  p.display.systemArrow = cursor == kArrow;
  Apply(p);
  return previous;
}

HCURSOR GetCursor() {
  Pointer& p = ThePointer();
  std::lock_guard hold(p.mutex);
  return p.system;
}

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  // A hidden window, or one that has lost both the keyboard and the pointer (to a dialog or
  // another program), hears no pointer motion: the desktop tells where the pointer is.
  const HWND window = GetInputWindow();
  if (HaveVideo() && window != nullptr && (!IsTableWindowVisible(window) || LostPointer(window))) {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *point = POINT{x, y};
    return TRUE;
  }
  if (!GetInputCursorPos(point)) return FALSE;
  ClientToScreen(GetInputWindow(), point);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  if (point == nullptr) return FALSE;
  POINT origin{0, 0};
  if (!ClientToScreen(hwnd, &origin)) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  HWND window = GetInputWindow();
  POINT client{x, y};
  ScreenToClient(window, &client);
  const int sdlY = client.y + MenuBarHeightOf(window);  // the SDL window starts with the menu bar
  if (HaveVideo()) {
    if (SDL_Window* sdl = GetSdlWindow(window)) {
      const POINT shown = ScaledWindowPoint(window, POINT{client.x, sdlY});
      SDL_WarpMouseInWindow(sdl, shown.x, shown.y);
    }
  }
  // The warp is reported as a motion without relative movement, as the system reports a placed
  // pointer: the position reads back at once, with or without a window system.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = client.x;
  motion.motion.y = sdlY;
  HandleInputEvent(motion);
  return TRUE;
}

HRESULT SetDeviceCursorProperties(IDirect3DDevice9* device, uint32_t hotX, uint32_t hotY,
                                  IDirect3DSurface9* image) {
  if (device == nullptr || image == nullptr) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc{};
  image->GetDesc(&desc);
  if (desc.Format != D3DFMT_A8R8G8B8 || hotX >= desc.Width || hotY >= desc.Height)
    return D3DERR_INVALIDCALL;
  D3DLOCKED_RECT locked{};
  if (FAILED(image->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return D3DERR_INVALIDCALL;
  std::vector<uint32_t> pixels(static_cast<size_t>(desc.Width) * desc.Height);
  for (uint32_t y = 0; y < desc.Height; ++y) {
    std::memcpy(&pixels[static_cast<size_t>(y) * desc.Width],
                static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch, desc.Width * 4);
  }
  image->UnlockRect();

  Pointer& p = ThePointer();
  std::lock_guard hold(p.mutex);
  p.display.width = desc.Width;
  p.display.height = desc.Height;
  p.display.hotX = hotX;
  p.display.hotY = hotY;
  p.display.pixels = std::move(pixels);
  if (HaveVideo()) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        p.display.pixels.data(), static_cast<int>(desc.Width), static_cast<int>(desc.Height), 32,
        static_cast<int>(desc.Width * 4), SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* cursor = surface != nullptr ? SDL_CreateColorCursor(surface, static_cast<int>(hotX),
                                                                    static_cast<int>(hotY))
                                            : nullptr;
    if (surface != nullptr) SDL_FreeSurface(surface);
    if (cursor != nullptr) {
      SDL_Cursor* old = p.image;
      p.image = cursor;
      Apply(p);
      if (old != nullptr) SDL_FreeCursor(old);
    }
  }
  return D3D_OK;
}

BOOL ShowDeviceCursor(IDirect3DDevice9*, BOOL show) {
  Pointer& p = ThePointer();
  std::lock_guard hold(p.mutex);
  const BOOL before = p.display.deviceShown ? TRUE : FALSE;
  p.display.deviceShown = show != FALSE;
  Apply(p);
  return before;
}

void SetDeviceCursorPosition(IDirect3DDevice9*, int, int, uint32_t) {
  // The image is the window system's pointer: it is wherever the pointer is.
}

CursorDisplayState GetCursorDisplayState() {
  Pointer& p = ThePointer();
  std::lock_guard hold(p.mutex);
  return p.display;
}
