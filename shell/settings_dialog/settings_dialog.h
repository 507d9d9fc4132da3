// The in-game settings dialog ("環境設定"): five tab pages over the running settings of section
// "main" (and "voice"), opened inside the GDI mode at the page of a menu command.
#pragma once

#include <cstdint>

#include "platform/win32/dialog_template.h"

inline constexpr int kSettingsDialogTemplate = 163;
inline constexpr int kSoundPageTemplate = 137;
inline constexpr int kMessagePageTemplate = 166;
inline constexpr int kVoicePageTemplate = 165;
inline constexpr int kOtherPageTemplate = 145;
inline constexpr int kEnvironmentPageTemplate = 167;
inline constexpr int kVolumePopupTemplate = 247;

// Runs the dialog modally inside the GDI mode. The start command picks the first tab: 40077 sound,
// 40068 message, 40097 voice, 40090 other, 40078 environment; any other value the tab shown last.
void OpenSettingsDialog(int32_t startCommand);

// Registers the templates of the dialog, its pages and the volume popup (once).
void RegisterSettingsDialogTemplates();

// The dialog and page procedures, for the dialog itself and for tests that drive a page alone.
INT_PTR SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR MessagePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR OtherPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR EnvironmentPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The tab index remembered for the rest of the run (0 in a new run).
int SettingsDialogRememberedTab();
void ResetSettingsDialogRememberedTab();

// The message page's sample text reveal: one more character per whole interval, all at once for
// an interval of 0 or less, and a restart from none half a second after all show.
struct SampleReveal {
  int shown = 0;
  double accumulator = 0.0;
  void Advance(double elapsed, double interval, int total);
};

// One frame drawn with a zero step, when the device exists, so a changed look shows behind the
// dialog at once.
void RedrawBehindDialog();
