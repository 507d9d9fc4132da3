// The settings dialog itself: its five tabs, the page of the current tab made and destroyed on
// every tab change, and the GDI mode around the modal run.
#include "shell/settings_dialog/settings_dialog.h"

#include <array>

#include "media/device/d3d_application.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "shell/frame_loop.h"
#include "shell/settings_dialog/sound_settings.h"
#include "shell/window/main_window.h"

namespace {

constexpr int kTabControl = 1203;

// One tab: its caption, the menu command that opens the dialog on it, and the template and
// procedure its page is created from.
struct TabEntry {
  const char* name;
  int32_t command;
  int templateId;
  DLGPROC proc;
};

// The order here is the order on screen. An index into this array is also the tab control's
// selection and the value of rememberedTab, so moving an entry moves all three.
const std::array<TabEntry, 5>& Tabs() {
  static const std::array<TabEntry, 5> tabs{{
      {"サウンド", 40077, kSoundPageTemplate, SoundPageProc},
      {"メッセージ", 40068, kMessagePageTemplate, MessagePageProc},
      {"ボイス", 40097, kVoicePageTemplate, VoicePageProc},
      {"その他", 40090, kOtherPageTemplate, OtherPageProc},
      {"動作環境", 40078, kEnvironmentPageTemplate, EnvironmentPageProc},
  }};
  return tabs;
}

int rememberedTab = 0;
HWND currentPage = nullptr;

// Makes the page a child of the tab control and records it in currentPage. The previous page must
// be gone by then, as its handle is overwritten; a bad index creates nothing.
void CreatePage(HWND dialog, int index) {
  const HWND tab = GetDlgItem(dialog, kTabControl);
  if (!tab || index < 0 || index >= static_cast<int>(Tabs().size())) return;
  const TabEntry& entry = Tabs()[static_cast<size_t>(index)];
  currentPage = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(entry.templateId), tab, entry.proc, 0);
}

void DestroyPage() {
  if (!currentPage) return;
  const HWND page = currentPage;
  // Cleared before DestroyWindow, so a nested call during the destruction finds no page and
  // returns.
  currentPage = nullptr;
  DestroyWindow(page);
}

// Fills the tab control and picks the first tab: command 40097 matches the third entry and gives
// index 2, while an unmatched command leaves the remembered index.
void OnInit(HWND dialog, int32_t startCommand) {
  const HWND tab = GetDlgItem(dialog, kTabControl);
  int start = rememberedTab;
  for (size_t i = 0; i < Tabs().size(); ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(SjisText(Tabs()[i].name));
    item.lParam = Tabs()[i].command;
    SendMessageA(tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    if (Tabs()[i].command == startCommand) start = static_cast<int>(i);
  }
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the first page has to be created by hand below.
  SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(start), 0);
  rememberedTab = start;
  CreatePage(dialog, start);
}

void SettingsDialogOnTabChange(HWND dialog) {
  // The old page goes first; its WM_DESTROY is where a page such as the message page stores its
  // settings.
  DestroyPage();
  const int index = static_cast<int>(SendDlgItemMessageA(dialog, kTabControl, TCM_GETCURSEL, 0, 0));
  if (index < 0) return;
  rememberedTab = index;
  CreatePage(dialog, index);
}

}  // namespace

INT_PTR SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OnInit(dialog, static_cast<int32_t>(lParam)); return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->idFrom == kTabControl && header->code == TCN_SELCHANGE)
        SettingsDialogOnTabChange(dialog);
      return TRUE;
    }
    // Any command from the dialog's own controls closes it, with the control's id as the result.
    // Controls on a page report to that page's procedure instead.
    case WM_COMMAND: EndDialog(dialog, LOWORD(wParam)); return TRUE;
    case WM_CLOSE: EndDialog(dialog, IDCANCEL); return TRUE;
    case WM_DESTROY: DestroyPage(); return TRUE;
    default: return FALSE;
  }
}

void OpenSettingsDialog(int32_t startCommand) {
  RegisterSettingsDialogTemplates();
  SetGdiMode(1);
  DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kSettingsDialogTemplate), MainWindow,
                  SettingsDialogProc, startCommand);
  SetGdiMode(0);
}

int SettingsDialogRememberedTab() { return rememberedTab; }
void ResetSettingsDialogRememberedTab() { rememberedTab = 0; }

// Turns elapsed time into whole characters and keeps the remainder. With an interval of 0.1, a
// step of 0.25 shows two more characters and leaves about 0.05 for the next call.
void SampleReveal::Advance(double elapsed, double interval, int total) {
  accumulator += elapsed;
  if (interval <= 0.0) {
    shown = total;
  } else {
    while (shown < total && accumulator >= interval) {
      ++shown;
      accumulator -= interval;
    }
  }
  // With everything shown the loop above takes no more time off, so the accumulator grows into the
  // pause. Only the half second is subtracted; the excess counts towards the next round.
  if (shown >= total && accumulator >= 0.5) {
    shown = 0;
    accumulator -= 0.5;
  }
}

void RedrawBehindDialog() {
  if (!TheD3DApplication || !TheD3DApplication->device) return;
  RunFrame(0);
}
