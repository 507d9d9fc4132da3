// The shared page functions: page placement, help balloons, the slider and number-box pair and the
// page-reset question.
#include "shell/settings_dialog/settings_dialog_pages.h"

#include <algorithm>
#include <map>

#include "core/settings.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/control_tooltip.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"

namespace {

// A hooked control keeps its own procedure and its text.
struct BalloonHook {
  WNDPROC previous = nullptr;
  std::string text;
};

std::map<HWND, BalloonHook>& Hooks() {
  static auto* hooks = new std::map<HWND, BalloonHook>;
  return *hooks;
}

// The balloon shows as the toolkit's tip, as long as balloons are on, after the chosen delay.
TooltipTiming BalloonTiming() { return {Settings.BalloonEnable != 0, Settings.BalloonTime}; }

LRESULT BalloonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& hooks = Hooks();
  const auto it = hooks.find(hwnd);
  if (it == hooks.end()) return DefWindowProcA(hwnd, message, wParam, lParam);
  const WNDPROC previous = it->second.previous;
  if (message == WM_DESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    hooks.erase(it);
  }
  return previous ? previous(hwnd, message, wParam, lParam)
                  : DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void PlacePage(HWND page) {
  const HWND tab = GetParent(page);
  if (!tab) return;
  const HWND dialog = GetParent(tab);
  // The toolkit gives pages the tab background itself; there is no theme library to ask.
  if (dialog) SetParent(page, dialog);
}

void AttachHelpBalloon(HWND control, const char* text) {
  if (!control || !IsWindow(control)) return;
  auto& hooks = Hooks();
  if (hooks.count(control)) return;
  BalloonHook hook;
  hook.text = text ? text : "";
  hook.previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_WNDPROC));
  hooks[control] = hook;
  SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BalloonProc));
  SetControlTooltip(control, hook.text.c_str(), BalloonTiming);
}

std::string HelpBalloonText(HWND control) {
  const auto& hooks = Hooks();
  const auto it = hooks.find(control);
  return it == hooks.end() ? std::string() : it->second.text;
}

void AttachHelpTable(HWND page, std::span<const HelpEntry> table) {
  for (const HelpEntry& entry : table) {
    const HWND control = GetDlgItem(page, entry.control);
    if (control) AttachHelpBalloon(control, SjisText(entry.text));
  }
}

bool SyncSliderEdit(int32_t value, int sliderId, HWND page, int boxId, int32_t* target,
                    int32_t maximum) {
  const HWND slider = GetDlgItem(page, sliderId);
  if (!slider) return false;
  if (value < 0) value = 0;
  if (value > maximum) value = maximum;
  if (SendMessageA(slider, TBM_GETPOS, 0, 0) != value) {
    SendMessageA(slider, TBM_SETPOS, TRUE, value);
  }
  // A box that holds no number at all is rewritten too: it must show the value.
  BOOL translated = FALSE;
  const int shown = static_cast<int>(GetDlgItemInt(page, boxId, &translated, TRUE));
  if (!translated || shown != value) {
    // The target is set first: the box's change notification comes back here and must find the
    // value already stored.
    const bool changed = target && *target != value;
    if (target) *target = value;
    SetDlgItemInt(page, boxId, static_cast<UINT>(value), TRUE);
    SendDlgItemMessageA(page, boxId, EM_SETSEL, 0, -1);
    if (value != 0) SendDlgItemMessageA(page, boxId, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    return changed;
  }
  const bool changed = target && *target != value;
  if (target) *target = value;
  return changed;
}

bool TakeTypedNumber(HWND page, int sliderId, int boxId, int32_t* target, int32_t maximum) {
  const HWND slider = GetDlgItem(page, sliderId);
  BOOL translated = FALSE;
  const int typed = static_cast<int>(GetDlgItemInt(page, boxId, &translated, TRUE));
  if (!slider || !translated) return false;
  const int32_t value = std::clamp<int32_t>(typed, 0, maximum);
  if (SendMessageA(slider, TBM_GETPOS, 0, 0) != value)
    SendMessageA(slider, TBM_SETPOS, TRUE, value);
  const bool changed = *target != value;
  *target = value;
  return changed;
}

void ShowValueAfterEdit(HWND page, int sliderId, int boxId, int32_t* target, int32_t maximum) {
  SyncSliderEdit(*target, sliderId, page, boxId, target, maximum);
}

bool ConfirmPageReset(HWND page) {
  return MessageBoxA(page, SjisText("このページの設定を全て初期設定に戻しますか？"),
                     SjisText("確認"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void SetupSlider(HWND page, int sliderId, int minimum, int maximum, int position, int ticks) {
  SendDlgItemMessageA(page, sliderId, TBM_SETRANGEMIN, FALSE, minimum);
  SendDlgItemMessageA(page, sliderId, TBM_SETRANGEMAX, FALSE, maximum);
  if (ticks > 0) SendDlgItemMessageA(page, sliderId, TBM_SETTICFREQ, static_cast<WPARAM>(ticks), 0);
  SendDlgItemMessageA(page, sliderId, TBM_SETPOS, TRUE, position);
}

int SliderPosition(HWND page, int sliderId) {
  return static_cast<int>(SendDlgItemMessageA(page, sliderId, TBM_GETPOS, 0, 0));
}
