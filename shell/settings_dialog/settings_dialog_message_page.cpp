// The message page: the message-window colour in HSV (each component a slider and a number box),
// the text speed with its revealing sample, the auto-mode speed and the message check boxes.
#include <array>
#include <chrono>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "core/settings_store.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/messages.h"
#include "platform/win32/timers.h"
#include "services/scenario.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "shell/settings_dialog/settings_dialog_pages.h"

namespace {

constexpr UINT_PTR kSampleTimer = 3;
constexpr int kTextSpeedSlider = 1197;
constexpr int kAutoSpeedSlider = 1196;
constexpr int kAutoSpeedLabel = 1213;
constexpr int kSampleBox = 1430;
constexpr int kResetButton = 1372;
constexpr uint32_t kRegBinary = 3;

// A colour component: its slider, its number box and its largest value.
struct ColourControl {
  int slider;
  int box;
  // A pointer to member lets the same code read and write any of the four components of
  // workingColour.
  int32_t HsvColor::*component;
  int32_t maximum;
};
constexpr std::array<ColourControl, 4> kColourControls{{
    {1006, 1377, &HsvColor::hue, 359},
    {1108, 1378, &HsvColor::saturation, 255},
    {1009, 1379, &HsvColor::value, 255},
    {1256, 1369, &HsvColor::alpha, 255},
}};

// Ties a check box to its field in Settings and to the name it is stored under in section "main".
struct CheckSetting {
  int box;
  int32_t MainSettings::*value;
  const char* name;
};
constexpr std::array<CheckSetting, 6> kChecks{{
    {1188, &MainSettings::MsgSkipUnseen, "MsgSkipUnseen"},
    {1382, &MainSettings::MsgSkipLowCancel, "MsgSkipLowCancel"},
    {1190, &MainSettings::MsgUseRuby, "MsgUseRuby"},
    {1189, &MainSettings::MsgAutoNoVoiceToSkip, "MsgAutoNoVoiceToSkip"},
    {1192, &MainSettings::MsgAlreadyColor, "MsgAlreadyColor"},
    {1191, &MainSettings::MsgBtnAutoHide, "MsgBtnAutoHide"},
}};

// One position of the auto-speed slider; the row index is the slider position. Unit and interval
// belong together and are always set as a pair.
struct AutoSpeedRow {
  int32_t unit;
  int32_t interval;
  const char* label;
};
// The units must keep falling from row to row, because AutoSpeedRowFor stops at the first one that
// is not above the setting.
constexpr std::array<AutoSpeedRow, 5> kAutoSpeeds{{
    {100, 2000, "速度（鈍速）"},
    {80, 1500, "速度（低速）"},
    {60, 1000, "速度（普通）"},
    {35, 700, "速度（高速）"},
    {10, 300, "速度（超速）"},
}};

constexpr const char* kSample = "テキスト表示のサンプルです。";
// Must equal the number of characters in kSample: ShowSample cuts the text by this count, two
// bytes each, so 14 stands for 28 bytes.
constexpr int kSampleCharacters = 14;

constexpr HelpEntry kSettingsDialogMessagePageHelp[] = {
    {kResetButton, ""},
    {2, "ウィンドウを閉じてゲームに戻ります。"},
    {1188,
     "スキップモードの時、未読部分も飛ばします。\r\nCtrlキーは未読部分も強制的に飛ばします。"},
    {1382, "スキップモードをできるだけ解除しないようにします。"},
    {1190, "難しい漢字にルビを振ります。\r\n次ページの表示から有効になります。"},
    {1197, "テキストの表示速度を設定します。"},
    {1196, "オートモード中の、読み進める速さを指定します。"},
    {1189, "オートモードの時、音声のない部分を飛ばします。"},
    {1006, "メッセージ背景色の色を調整します。"},
    {1377, "メッセージ背景色の色を調整します。"},
    {1108, "メッセージ背景色の鮮やかさを調整します。"},
    {1378, "メッセージ背景色の鮮やかさを調整します。"},
    {1009, "メッセージ背景色の明るさを調整します。"},
    {1379, "メッセージ背景色の明るさを調整します。"},
    {1256, "メッセージ背景色の透明度を調整します。"},
    {1369, "メッセージ背景色の透明度を調整します。"},
    {1192,
     "既に読んだことのあるメッセージを、いつもと違う色で表示します。\r\n次ページの表示から有効にな"
     "ります。"},
    {1191, "メッセージ枠のボタンを、使っていないときに隠します。"},
};

// The page's state while it is open; one page at a time.
HsvColor workingColour;
SampleReveal reveal;
// The count last written to the sample box, so that ticks which reveal nothing new leave the box
// alone.
int shownCharacters = -1;
std::chrono::steady_clock::time_point lastTick;

// The row whose unit is the first not above `unit`; row 2 when none is.
int AutoSpeedRowFor(int32_t unit) {
  // A unit of 70 passes over 100 and 80 and lands on the row of 60, index 2. A unit of 5 is below
  // every row and gets the normal speed, also index 2.
  for (size_t i = 0; i < kAutoSpeeds.size(); ++i) {
    if (kAutoSpeeds[i].unit <= unit) return static_cast<int>(i);
  }
  return 2;
}

void ShowAutoSpeed(HWND page, int row) {
  SendDlgItemMessageA(page, kAutoSpeedSlider, TBM_SETPOS, TRUE, row);
  SetDlgItemTextA(page, kAutoSpeedLabel, SjisText(kAutoSpeeds[static_cast<size_t>(row)].label));
}

// Sets the HSV and ARGB forms together, since OnDestroy stores both and OnCreate starts from the
// HSV one. ApplyWindowColor is given no colour, so Settings must be up to date before it is
// called.
void ApplyColour() {
  Settings.WndColorHSV = workingColour;
  Settings.WndColor = HsvToArgb(workingColour);
  ScenarioServices().ApplyWindowColor();
  RedrawBehindDialog();
}

// Brings slider, number box and working component to one value; the result tells OnColourScroll
// whether the colour has to be applied.
bool SyncComponent(HWND page, const ColourControl& control, int32_t value) {
  return SyncSliderEdit(value, control.slider, page, control.box,
                        &(workingColour.*control.component), control.maximum);
}

void ShowAllComponents(HWND page) {
  for (const ColourControl& control : kColourControls) {
    SyncComponent(page, control, workingColour.*control.component);
  }
}

void OnCreate(HWND page) {
  PlacePage(page);
  // Copied first, because the slider setup and ShowAllComponents below read their values from it.
  workingColour = Settings.WndColorHSV;
  for (const ColourControl& control : kColourControls) {
    SetupSlider(page, control.slider, 0, control.maximum, workingColour.*control.component);
    // Three digits are enough for the largest values, 359 and 255.
    SendDlgItemMessageA(page, control.box, EM_SETLIMITTEXT, 3, 0);
  }
  ShowAllComponents(page);
  for (const CheckSetting& check : kChecks) {
    CheckDlgButton(page, check.box, Settings.*check.value ? BST_CHECKED : BST_UNCHECKED);
  }
  SetupSlider(page, kTextSpeedSlider, 0, 12, Settings.TextSpeed, 1);
  // The reveal state is global and survives the page, so a reopened page has to start it afresh,
  // with the count matching the emptied box.
  reveal = SampleReveal{};
  shownCharacters = 0;
  SetDlgItemTextA(page, kSampleBox, "");
  // Set before the timer starts; otherwise the first tick would count all the time since the page
  // was last open.
  lastTick = std::chrono::steady_clock::now();
  SetTimer(page, kSampleTimer, 10, nullptr);
  // The 0 is only a starting position; ShowAutoSpeed moves the slider to the stored speed and sets
  // its label.
  SetupSlider(page, kAutoSpeedSlider, 0, 4, 0);
  ShowAutoSpeed(page, AutoSpeedRowFor(Settings.MsgAutoUnit));
  AttachHelpTable(page, kSettingsDialogMessagePageHelp);
}

// Every slider's component is taken; components without a slider keep their values.
void OnColourScroll(HWND page) {
  bool changed = false;
  for (const ColourControl& control : kColourControls) {
    if (!GetDlgItem(page, control.slider)) continue;
    // `|=` evaluates its right side even when `changed` is already true, so no component is
    // skipped. The colour is applied once after the loop, which costs one redraw instead of up to
    // four.
    changed |= SyncComponent(page, control, SliderPosition(page, control.slider));
  }
  if (changed) ApplyColour();
}

// While typing, a number that is taken is applied at once. Leaving the box only rewrites what the
// box shows from the component, so no redraw is needed.
void OnColourBox(HWND page, const ColourControl& control, WORD code) {
  int32_t* component = &(workingColour.*control.component);
  if (code == EN_KILLFOCUS) {
    ShowValueAfterEdit(page, control.slider, control.box, component, control.maximum);
    return;
  }
  if (TakeTypedNumber(page, control.slider, control.box, component, control.maximum)) ApplyColour();
}

void OnScroll(HWND page, HWND slider) {
  const int id = GetDlgCtrlID(slider);
  if (id == kTextSpeedSlider) {
    // Nothing else to update: OnSampleTick reads the setting on every tick, so the sample follows
    // the new speed by itself.
    Settings.TextSpeed = SliderPosition(page, kTextSpeedSlider);
    return;
  }
  if (id == kAutoSpeedSlider) {
    const int row = SliderPosition(page, kAutoSpeedSlider);
    // Guards the table lookups below and in ShowAutoSpeed, which indexes without a check.
    if (row < 0 || row >= static_cast<int>(kAutoSpeeds.size())) return;
    Settings.MsgAutoUnit = kAutoSpeeds[static_cast<size_t>(row)].unit;
    Settings.MsgAutoInterval = kAutoSpeeds[static_cast<size_t>(row)].interval;
    ShowAutoSpeed(page, row);
    return;
  }
  for (const ColourControl& control : kColourControls) {
    if (control.slider == id) OnColourScroll(page);
  }
}

void ShowSample(HWND page) {
  if (reveal.shown == shownCharacters) return;
  shownCharacters = reveal.shown;
  // Every character of the sample is double-byte.
  const std::string text(SjisText(kSample), static_cast<size_t>(shownCharacters) * 2);
  SetDlgItemTextA(page, kSampleBox, text.c_str());
}

// Measures the real time since the last tick instead of assuming the timer's 10 ms, so late or
// merged timer messages do not slow the sample down.
void OnSampleTick(HWND page) {
  const auto now = std::chrono::steady_clock::now();
  const double elapsed = std::chrono::duration<double>(now - lastTick).count();
  lastTick = now;
  reveal.Advance(elapsed, ScenarioServices().TextRevealInterval(Settings.TextSpeed),
                 kSampleCharacters);
  ShowSample(page);
}

// Colour and speeds go straight into Settings. The check boxes change on the page only, and
// OnDestroy carries them over when the page closes.
void OnReset(HWND page) {
  if (!ConfirmPageReset(page)) return;
  // Saturation 0 at full value is white; the alpha of 150 out of 255 leaves it partly transparent.
  workingColour = HsvColor{0, 0, 255, 150};
  ShowAllComponents(page);
  ApplyColour();
  CheckDlgButton(page, 1190, BST_CHECKED);
  CheckDlgButton(page, 1188, BST_UNCHECKED);
  CheckDlgButton(page, 1382, BST_UNCHECKED);
  Settings.TextSpeed = 8;
  SendDlgItemMessageA(page, kTextSpeedSlider, TBM_SETPOS, TRUE, 8);
  // 60 and 1000 are the middle row of kAutoSpeeds; a change to that row has to be repeated here.
  Settings.MsgAutoUnit = 60;
  Settings.MsgAutoInterval = 1000;
  ShowAutoSpeed(page, AutoSpeedRowFor(60));
  CheckDlgButton(page, 1189, BST_UNCHECKED);
  CheckDlgButton(page, 1192, BST_UNCHECKED);
  CheckDlgButton(page, 1191, BST_UNCHECKED);
}

// Takes the check boxes into Settings and stores the page's settings. This also runs on a tab
// change, and the boxes can still be read because a window gets WM_DESTROY before its children are
// destroyed.
void OnDestroy(HWND page) {
  KillTimer(page, kSampleTimer);
  for (const CheckSetting& check : kChecks) {
    // A box the page does not have leaves its value as it is.
    if (!GetDlgItem(page, check.box)) continue;
    Settings.*check.value = IsDlgButtonChecked(page, check.box) == BST_CHECKED ? 1 : 0;
  }
  // A separate loop, so settings without a box on the page are written too, with the value they
  // already had.
  for (const CheckSetting& check : kChecks) {
    RegWriteDword("main", check.name, static_cast<uint32_t>(Settings.*check.value));
  }
  RegWriteDword("main", "TextSpeed", static_cast<uint32_t>(Settings.TextSpeed));
  RegWriteDword("main", "MsgAutoInterval", static_cast<uint32_t>(Settings.MsgAutoInterval));
  RegWriteDword("main", "MsgAutoUnit", static_cast<uint32_t>(Settings.MsgAutoUnit));
  RegWriteDword("main", "WndColor", Settings.WndColor);
  // Stored as the raw bytes of the structure, so a change to HsvColor's fields or their order
  // changes the stored format.
  RegWriteValue("main", "WndColorHSV", kRegBinary, &Settings.WndColorHSV, sizeof(HsvColor));
}

void OnCommand(HWND page, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == kResetButton && code == BN_CLICKED) {
    OnReset(page);
    return;
  }
  // Only edit-box notifications go on to the colour boxes. Check-box clicks end here, as their
  // state is not read until OnDestroy.
  if (code != EN_CHANGE && code != EN_UPDATE && code != EN_KILLFOCUS) return;
  for (const ColourControl& control : kColourControls) {
    if (control.box == id) OnColourBox(page, control, code);
  }
}

}  // namespace

INT_PTR MessagePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OnCreate(page); return TRUE;
    // For a slider, lParam of WM_HSCROLL is the handle of the control that moved; OnScroll turns
    // it back into an id.
    case WM_HSCROLL: OnScroll(page, reinterpret_cast<HWND>(lParam)); return TRUE;
    case WM_COMMAND: OnCommand(page, wParam); return TRUE;
    case WM_TIMER:
      if (wParam == kSampleTimer) OnSampleTick(page);
      return TRUE;
    case WM_DESTROY: OnDestroy(page); return TRUE;
    default: return FALSE;
  }
}
