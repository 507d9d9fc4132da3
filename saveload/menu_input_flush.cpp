// The flush takes messages out one by one, so that a quit message taken on the way can go back.
#include "saveload/menu_input_flush.h"

#include "core/shell_state.h"
#include "platform/win32/messages.h"

namespace {

constexpr UINT kFirstKeyMessage = 0x100;
constexpr UINT kLastKeyMessage = 0x109;
constexpr UINT kFirstButtonMessage = 0x201;
constexpr UINT kLastButtonMessage = 0x20D;

void FlushMessages(UINT first, UINT last) {
  if (MainWindow == nullptr) return;  // no window, nothing queued for it
  MSG msg{};
  while (PeekMessageA(&msg, MainWindow, first, last, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostMessageA(nullptr, WM_QUIT, msg.wParam, msg.lParam);
      return;
    }
  }
}

}  // namespace

void flush_key_messages() { FlushMessages(kFirstKeyMessage, kLastKeyMessage); }

void flush_mouse_button_messages() { FlushMessages(kFirstButtonMessage, kLastButtonMessage); }
