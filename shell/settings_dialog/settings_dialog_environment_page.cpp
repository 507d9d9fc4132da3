// The environment page: a summary of the machine from the system report and the device, and the
// whole log of this run, which the copy button puts on the clipboard.
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/path_table.h"
#include "core/system_report.h"
#include "media/device/d3d_application.h"
#include "media/sound/sound.h"
#include "platform/fs/paths.h"
#include "platform/sysinfo/sysinfo.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/dialog.h"
#include "platform/win32/messages.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "shell/settings_dialog/settings_dialog_pages.h"

namespace {

constexpr int kDetailCheck = 1227, kLogBox = 1207, kCopyButton = 1206;
// The boxes ShowSummary and ShowSystemDrive fill, listed again so that ShowDetail can switch them
// together. A new summary box has to be added here too, or it stays visible over the log.
constexpr std::array<int, 11> kSummaryBoxes{1225, 1236, 1229, 1226, 1228, 1230,
                                            1231, 1232, 1233, 1234, 1235};

constexpr HelpEntry kSettingsDialogEnvironmentPageHelp[] = {
    {2, "ウィンドウを閉じてゲームに戻ります。"},
    {1227, "動作環境の表示を切り替えます。"},
    {1206,
     "現在の動作環境などをクリップボードに転送します。\r\nサポートメールを送る際にCtrl+"
     "Vで貼り付けます。"},
};

// The log of this run as it stands on disk; empty when there is none.
std::string LogFileText() {
  const char* path = BuildPath(PathKey::kUserFile, "corvalis_plus.log");
  if (!path) return {};
  // Binary mode keeps the bytes and line ends exactly as they are in the file.
  std::ifstream file(platform::ToDiskPath(path), std::ios::binary);
  if (!file) return {};
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Splits a 64-bit version into four 16-bit parts, highest first: 0x0006000E000A1B2C becomes
// "6.14.10.6956". The mask also removes sign bits brought in by the right shift.
std::string VersionText(int64_t version) {
  const auto part = [&](int shift) { return static_cast<int>((version >> shift) & 0xFFFF); };
  char text[64];
  std::snprintf(text, sizeof text, "%d.%02d.%02d.%04d", part(48), part(32), part(16), part(0));
  return text;
}

// The clock counts hundredths of a megahertz. Above 99999 it is shown in gigahertz with two
// truncated decimals: 345678 gives "3.45GHz", while 99950 gives "999.50MHz".
std::string ClockText(uint32_t clock) {
  char text[64];
  if (clock > 99999) {
    std::snprintf(text, sizeof text, "%d.%02dGHz", static_cast<int>(clock / 100000),
                  static_cast<int>(clock / 1000 % 100));
  } else {
    std::snprintf(text, sizeof text, "%d.%02dMHz", static_cast<int>(clock / 100),
                  static_cast<int>(clock % 100));
  }
  return text;
}

// The system's drive is the file system mounted at the root; its letter is its place in the
// report's drive list.
void ShowSystemDrive(HWND page) {
  const std::vector<MountedVolume> volumes = ListMountedVolumes(26);
  for (size_t i = 0; i < volumes.size(); ++i) {
    if (volumes[i].path != "/") continue;
    // Index 0 is 'A' and index 2 is 'C'. When no volume is mounted at "/", the loop ends without
    // touching the three boxes.
    const char letter[2] = {static_cast<char>('A' + i), '\0'};
    SetDlgItemTextA(page, 1228, letter);
    SetDlgItemTextA(page, 1230, FormatByteSize(volumes[i].totalBytes));
    SetDlgItemTextA(page, 1231, FormatByteSize(volumes[i].freeBytes));
    return;
  }
}

void ShowSummary(HWND page) {
  const SystemReport& report = GetSystemInfoReport();
  SetDlgItemTextA(page, 1225, report.processorName);
  SetDlgItemTextA(page, 1236, ClockText(report.clock).c_str());
  SetDlgItemTextA(page, 1229, report.osText);
  SetDlgItemTextA(page, 1226, FormatByteSize(report.physicalMemory));
  ShowSystemDrive(page);
  // The graphics boxes keep their template text when there is no application object to ask.
  if (TheD3DApplication) {
    SetDlgItemTextA(page, 1232, TheD3DApplication->identifier.Description);
    SetDlgItemTextA(page, 1233, VersionText(TheD3DApplication->identifier.DriverVersion).c_str());
  }
  const bool haveSound = !SoundDevices.empty();
  SetDlgItemTextA(page, 1234, haveSound ? SoundDevices.front().description.c_str() : "");
  // The two halves are joined into the layout VersionText expects. Without a sound device the
  // version is 0 and reads "0.00.00.0000".
  const int64_t soundVersion =
      haveSound ? (static_cast<int64_t>(SoundDevices.front().versionHigh) << 32) |
                      SoundDevices.front().versionLow
                : 0;
  SetDlgItemTextA(page, 1235, VersionText(soundVersion).c_str());
}

// Swaps the summary for the log. The summary boxes are disabled as well as hidden, which keeps the
// keyboard focus out of them.
void ShowDetail(HWND page, bool detail) {
  for (int id : kSummaryBoxes) {
    const HWND box = GetDlgItem(page, id);
    ShowWindow(box, detail ? SW_HIDE : SW_SHOW);
    EnableWindow(box, detail ? FALSE : TRUE);
  }
  ShowWindow(GetDlgItem(page, kLogBox), detail ? SW_SHOW : SW_HIDE);
}

void SettingsDialogEnvironmentPageOnCreate(HWND page) {
  PlacePage(page);
  // ShowDetail runs only on a click, so the unchecked box and the hidden log are set here to agree
  // with each other.
  CheckDlgButton(page, kDetailCheck, BST_UNCHECKED);
  ShowWindow(GetDlgItem(page, kLogBox), SW_HIDE);
  SetDlgItemTextA(page, kLogBox, LogFileText().c_str());
  ShowSummary(page);
  AttachHelpTable(page, kSettingsDialogEnvironmentPageHelp);
}

// Reads the file again instead of the log box, so lines written since the page was opened are
// copied too.
void CopyLog(HWND page) {
  const std::string text = LogFileText();
  // Returning before the clipboard is opened leaves its present contents alone when there is no
  // log.
  if (text.empty()) return;
  if (!OpenClipboard(page)) return;
  // From here to CloseClipboard there is no early return; an open clipboard would stay blocked for
  // other programs.
  EmptyClipboard();
  SetClipboardTextA(text);
  CloseClipboard();
}

}  // namespace

INT_PTR EnvironmentPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: SettingsDialogEnvironmentPageOnCreate(page); return TRUE;
    case WM_COMMAND:
      // The high word is the notification code; anything but a click is accepted and ignored.
      if (HIWORD(wParam) != BN_CLICKED) return TRUE;
      if (LOWORD(wParam) == kCopyButton) CopyLog(page);
      if (LOWORD(wParam) == kDetailCheck)
        ShowDetail(page, IsDlgButtonChecked(page, kDetailCheck) == BST_CHECKED);
      return TRUE;
    default: return FALSE;
  }
}
