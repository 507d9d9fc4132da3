// The other page: effects and picture cache, cursor set, disguise kinds, help balloons, cursor
// auto-move, texture filters and the battle speed.
#include <algorithm>
#include <array>
#include <cstdio>

#include "core/login_state.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/system_report.h"
#include "media/device/d3d_application.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/messages.h"
#include "shell/cursor/cursor.h"
#include "shell/launcher/launch_settings.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "shell/settings_dialog/settings_dialog_pages.h"

namespace {

// Runs one page of the settings dialog: it fills the controls from Settings, carries changes back
// into Settings and stores the values when the page window is destroyed. OtherPageProc hands each
// message to one handler. Sliders, combo boxes and the balloon and auto-move check boxes act at
// once, and the Show functions then redraw slider, label and enabled state from Settings. The
// effect and cache check boxes are read only on destruction. The kWritten values are stored at
// that point, while a texture filter is stored as soon as it is chosen. The control ids must match
// the page's template.
constexpr int kEffects = 1241, kCacheStand = 1445;
constexpr int kCursorList = 1364, kWindowDisguise = 1362, kFullScreenDisguise = 1363;
constexpr int kBalloonCheck = 1209, kBalloonSlider = 1210, kBalloonLabel = 1212;
// An id is unique within one page only: 1213 is this slider here and a static text on the message
// page.
constexpr int kAutoMoveCheck = 1211, kCursorSpeedSlider = 1213, kCursorSpeedLabel = 1219;
constexpr int kMinFilterList = 1255, kMagFilterList = 1258;
constexpr int kBattleSlider = 1443, kBattleLabel = 1444;
constexpr int kSettingsDialogOtherPageResetButton = 1371;

// The index is the stored disguise type: FillChoiceList adds the names in this order and
// OnChoiceSelected stores the selected row. Reordering them would change the meaning of saved
// settings.
constexpr const char* kDisguiseNames[] = {"黒画面", "メモ帳風", "タスクトレイ"};
constexpr const char* kCursorSpeedNames[] = {"瞬時", "高速", "中速", "低速"};  // "CursorSpeed" 1..4
// Index 0 belongs to BattleSpeed -1, so the normal speed, BattleSpeed 0, is the second name.
constexpr const char* kBattleSpeedNames[] = {"０.７５倍", "１倍", "１.２５倍",
                                             "１.５倍",   "２倍", "３倍"};
// The index is the filter number, kept in Settings and in the item data of each list row.
constexpr const char* kFilterNames[] = {"なし",       "線形",       "異方性(x2)",
                                        "異方性(x4)", "異方性(x8)", "異方性(x16)"};

// The written values of the page, in the order they are written.
struct WrittenValue {
  const char* name;
  // A pointer to the member, not a copy of the value: the number is read from Settings when the
  // page closes, after the last change.
  int32_t MainSettings::*value;
};
// Values without a control on this page, such as ShadowEnable and ReflectLevel, are written back
// as they stand in Settings. The texture filters are not listed because OnFilterSelected and the
// reset store them themselves.
constexpr WrittenValue kWritten[] = {
    {"BalloonEnable", &MainSettings::BalloonEnable},
    {"BalloonTime", &MainSettings::BalloonTime},
    {"AdvEffectEnable", &MainSettings::AdvEffectEnable},
    {"AdvCacheStand", &MainSettings::AdvCacheStand},
    {"ShadowEnable", &MainSettings::ShadowEnable},
    {"GlareEnable", &MainSettings::GlareEnable},
    {"BumpEnable", &MainSettings::BumpEnable},
    {"ReflectLevel", &MainSettings::ReflectLevel},
    {"CursorAutoMove", &MainSettings::CursorAutoMove},
    {"CursorSpeed", &MainSettings::CursorSpeed},
    {"CursorImage", &MainSettings::CursorImage},
    {"LimitDifferenceCG", &MainSettings::LimitDifferenceCG},
    {"HSceneSkip", &MainSettings::HSceneSkip},
    {"WindowDisguiseType", &MainSettings::WindowDisguiseType},
    {"FullScreenDisguiseType", &MainSettings::FullScreenDisguiseType},
    {"BattleSpeed", &MainSettings::BattleSpeed},
};

// The ids are the same numbers as the constants above and the template's, so an id has to change
// in all three places.
constexpr HelpEntry kSettingsDialogOtherPageHelp[] = {
    {kSettingsDialogOtherPageResetButton, ""},
    {2, "ウィンドウを閉じてゲームに戻ります。"},
    {1209, "特定のメニューで説明ウィンドウが開きます。"},
    {1210, "説明ウィンドウが開くまでの時間を設定します。"},
    {1211, "メニューが開いたときにマウスカーソルが自動的に移動します。"},
    {1213, "マウスカーソルが移動する速さを指定します。"},
    {1364, "マウスカーソルの見た目を変更します。"},
    {1241, "シナリオパートのエフェクトを有効にします。"},
    {1445,
     "立ち絵を再利用し、高速にスキップできるようにします。\r\nメモリが少ない環境では効果が弱い場合"
     "があります。"},
    {1255,
     "テクスチャ表示に使用するフィルタの指定です。\r\n基本的に下のものほど滑らかになります。"},
    {1258,
     "テクスチャ表示に使用するフィルタの指定です。\r\n基本的に下のものほど滑らかになります。"},
    {1362, "ウィンドウモード時の偽装の種類です。\r\nゲーム中にF1を押すと偽装します。"},
    {1363, "フルスクリーン時の偽装の種類です。\r\nゲーム中にF1を押すと偽装します。"},
    {1443,
     "バトル全体の速度を変更します。\r\n自分自身だけでなく敵も速くなるので注意してください。\r\nま"
     "た、受けるダメージも倍率通りになるので注意してください。"},
    {1242, "主要キャラが会話シーンで裸になります。"},
};

void SetCheck(HWND page, int id, int32_t on) {
  CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

bool SettingsDialogOtherPageChecked(HWND page, int id) {
  return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

void EnablePair(HWND page, int slider, int label, bool enable) {
  EnableWindow(GetDlgItem(page, slider), enable ? TRUE : FALSE);
  EnableWindow(GetDlgItem(page, label), enable ? TRUE : FALSE);
}

// Shows BalloonTime, which is in milliseconds, as slider steps of 500 and as seconds with one
// decimal: 1500 gives position 3 and 1.5 seconds. A stored 700 gives position 1 but a label of
// 0.7, until a move of the slider replaces it with a multiple of 500.
void ShowBalloon(HWND page) {
  SendDlgItemMessageA(page, kBalloonSlider, TBM_SETPOS, TRUE, Settings.BalloonTime / 500);
  char text[64];
  std::snprintf(text, sizeof text, SjisText("表示まで %d.%d秒"), Settings.BalloonTime / 1000,
                Settings.BalloonTime % 1000 / 100);
  SetDlgItemTextA(page, kBalloonLabel, text);
  EnablePair(page, kBalloonSlider, kBalloonLabel, Settings.BalloonEnable != 0);
}

// The slider runs against the stored number so that its right end is the fastest: CursorSpeed 1
// (instant) sits at position 4 and CursorSpeed 4 (slow) at position 1.
void ShowCursorSpeed(HWND page) {
  SendDlgItemMessageA(page, kCursorSpeedSlider, TBM_SETPOS, TRUE, 5 - Settings.CursorSpeed);
  // A stored number outside 1..4 would index past the names, so it leaves the brackets of the
  // label empty.
  const int32_t speed = Settings.CursorSpeed;
  char text[64];
  std::snprintf(text, sizeof text, SjisText("速度(%s)"),
                speed >= 1 && speed <= 4 ? SjisText(kCursorSpeedNames[speed - 1]) : "");
  SetDlgItemTextA(page, kCursorSpeedLabel, text);
  EnablePair(page, kCursorSpeedSlider, kCursorSpeedLabel, Settings.CursorAutoMove != 0);
}

void ShowBattleSpeed(HWND page) {
  SendDlgItemMessageA(page, kBattleSlider, TBM_SETPOS, TRUE, Settings.BattleSpeed + 1);
  const int32_t index = Settings.BattleSpeed + 1;
  char text[64];
  std::snprintf(text, sizeof text, SjisText("速度(%s)"),
                index >= 0 && index <= 5 ? SjisText(kBattleSpeedNames[index]) : "");
  SetDlgItemTextA(page, kBattleLabel, text);
}

// Tells whether the device can do a filter. The minifying and magnifying filters have separate
// capability bits, so the two lists may offer different rows.
bool FilterOffered(uint32_t caps, uint32_t maxAnisotropy, int candidate, bool minification) {
  if (candidate == 0) {
    return caps & (minification ? D3DPTFILTERCAPS_MINFPOINT : D3DPTFILTERCAPS_MAGFPOINT);
  }
  if (candidate == 1) {
    return caps & (minification ? D3DPTFILTERCAPS_MINFLINEAR : D3DPTFILTERCAPS_MAGFLINEAR);
  }
  if (!(caps &
        (minification ? D3DPTFILTERCAPS_MINFANISOTROPIC : D3DPTFILTERCAPS_MAGFANISOTROPIC))) {
    return false;
  }
  // Candidates 2 to 5 stand for 2, 4, 8 and 16 samples. With a MaxAnisotropy of 8, candidate 4
  // gives 1 << 3 = 8 and is offered, while candidate 5 gives 16 and is not.
  return (1u << (candidate - 1)) <= maxAnisotropy;
}

// Looks for the row by its item data, because a row's index differs from its filter number once an
// unsupported filter has been left out. If the number is not in the list, the selection stays as
// it was.
void SelectFilter(HWND page, int list, int32_t number) {
  const int count = static_cast<int>(SendDlgItemMessageA(page, list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (SendDlgItemMessageA(page, list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == number) {
      SendDlgItemMessageA(page, list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
}

void FillFilterList(HWND page, int list, bool minification, int32_t setting) {
  // Without a Direct3D application the capabilities are all zero, FilterOffered refuses every
  // candidate and the list stays empty.
  const D3DCAPS9 caps = TheD3DApplication ? TheD3DApplication->caps : D3DCAPS9{};
  for (int candidate = 0; candidate < 6; ++candidate) {
    if (!FilterOffered(caps.TextureFilterCaps, caps.MaxAnisotropy, candidate, minification))
      continue;
    // The row number comes from the list itself, and the filter number is attached to that row for
    // SelectFilter and OnFilterSelected to read.
    const LRESULT at = SendDlgItemMessageA(
        page, list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SjisText(kFilterNames[candidate])));
    SendDlgItemMessageA(page, list, CB_SETITEMDATA, static_cast<WPARAM>(at), candidate);
  }
  SelectFilter(page, list, setting);
}

// Here the row index is itself the setting, unlike in the filter lists. An index past the last row
// makes CB_SETCURSEL clear the selection.
void FillChoiceList(HWND page, int list, int32_t selected) {
  for (const char* name : kDisguiseNames) {
    SendDlgItemMessageA(page, list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SjisText(name)));
  }
  SendDlgItemMessageA(page, list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Fills the page from Settings. Each slider gets its range from SetupSlider before its Show
// function sets the position again, since a trackbar limits a position to its current range.
void SettingsDialogOtherPageOnCreate(HWND page) {
  PlacePage(page);
  SetCheck(page, kEffects, Settings.AdvEffectEnable);
  SetCheck(page, kCacheStand, Settings.AdvCacheStand);
  for (size_t i = 0; i < CursorSetCount(); ++i) {
    SendDlgItemMessageA(page, kCursorList, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(CursorSetName(i)));
  }
  SendDlgItemMessageA(page, kCursorList, CB_SETCURSEL, static_cast<WPARAM>(Settings.CursorImage),
                      0);
  FillChoiceList(page, kWindowDisguise, Settings.WindowDisguiseType);
  FillChoiceList(page, kFullScreenDisguise, Settings.FullScreenDisguiseType);
  SetCheck(page, kBalloonCheck, Settings.BalloonEnable);
  SetupSlider(page, kBalloonSlider, 0, 3, Settings.BalloonTime / 500, 1);
  ShowBalloon(page);
  SetCheck(page, kAutoMoveCheck, Settings.CursorAutoMove);
  SetupSlider(page, kCursorSpeedSlider, 1, 4, 5 - Settings.CursorSpeed);
  ShowCursorSpeed(page);
  // The filter settings are read again before the lists select them. This is how the values a
  // reset has stored, but not put into Settings, are picked up when the page next opens.
  ReadTextureFilterSettings();
  FillFilterList(page, kMinFilterList, true, Settings.TextureFilterMin);
  FillFilterList(page, kMagFilterList, false, Settings.TextureFilterMag);
  SetupSlider(page, kBattleSlider, 0, 5, Settings.BattleSpeed + 1);
  ShowBattleSpeed(page);
  AttachHelpTable(page, kSettingsDialogOtherPageHelp);
}

// Turns the slider position back into the setting with the inverse of the Show function's formula,
// then calls that function so the label follows the drag. The two formulas must be changed
// together.
void SettingsDialogOtherPageOnScroll(HWND page, HWND slider) {
  switch (GetDlgCtrlID(slider)) {
    case kBattleSlider:
      Settings.BattleSpeed = SliderPosition(page, kBattleSlider) - 1;
      ShowBattleSpeed(page);
      return;
    case kBalloonSlider:
      Settings.BalloonTime = SliderPosition(page, kBalloonSlider) * 500;
      ShowBalloon(page);
      return;
    case kCursorSpeedSlider:
      Settings.CursorSpeed = 5 - SliderPosition(page, kCursorSpeedSlider);
      ShowCursorSpeed(page);
      return;
    default: return;
  }
}

// Stores the filter at once and redraws what lies behind the dialog, so the player can judge the
// choice while the page is still open.
void OnFilterSelected(HWND page, int list) {
  const LRESULT at = SendDlgItemMessageA(page, list, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL returns -1 when nothing is selected; there is no item data to read then.
  if (at < 0) return;
  const auto number = static_cast<int32_t>(
      SendDlgItemMessageA(page, list, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  const bool minification = list == kMinFilterList;
  RegWriteDword("main", minification ? "TextureFilterMin" : "TextureFilterMag",
                static_cast<uint32_t>(number));
  (minification ? Settings.TextureFilterMin : Settings.TextureFilterMag) = number;
  RedrawBehindDialog();
}

// Changes Settings only; the value is stored with the rest of kWritten when the page is destroyed.
void OnChoiceSelected(HWND page, int list) {
  const LRESULT at = SendDlgItemMessageA(page, list, CB_GETCURSEL, 0, 0);
  if (at < 0) return;
  const auto value = static_cast<int32_t>(at);
  if (list == kWindowDisguise) Settings.WindowDisguiseType = value;
  if (list == kFullScreenDisguise) Settings.FullScreenDisguiseType = value;
  if (list == kCursorList) Settings.CursorImage = value;
}

// Puts the defaults into both Settings and the controls. Setting a check box or a combo box from
// code sends no BN_CLICKED or CBN_SELCHANGE, so the command handlers do not run and each value has
// to be set in both places.
void SettingsDialogOtherPageOnReset(HWND page) {
  if (!ConfirmPageReset(page)) return;
  Settings.CursorAutoMove = 1;
  Settings.CursorSpeed = 4;
  SetCheck(page, kAutoMoveCheck, 1);
  ShowCursorSpeed(page);
  // The default set may lie past a shorter cursor table: the last set stands in, as at start-up.
  const auto sets = static_cast<int32_t>(CursorSetCount());
  Settings.CursorImage = sets > 0 ? std::min(kDefaultCursorImage, sets - 1) : kDefaultCursorImage;
  SendDlgItemMessageA(page, kCursorList, CB_SETCURSEL, static_cast<WPARAM>(Settings.CursorImage),
                      0);
  Settings.BalloonEnable = 1;
  Settings.BalloonTime = 500;
  SetCheck(page, kBalloonCheck, 1);
  ShowBalloon(page);
  Settings.WindowDisguiseType = 1;
  Settings.FullScreenDisguiseType = 1;
  SendDlgItemMessageA(page, kWindowDisguise, CB_SETCURSEL, 1, 0);
  SendDlgItemMessageA(page, kFullScreenDisguise, CB_SETCURSEL, 1, 0);
  // The running filters take these when the page next opens or at the next start.
  SelectFilter(page, kMinFilterList, 1);
  SelectFilter(page, kMagFilterList, 1);
  // Stored here because kWritten leaves the filters out and no selection message reaches
  // OnFilterSelected. Filter 1 is the linear one.
  RegWriteDword("main", "TextureFilterMin", 1);
  RegWriteDword("main", "TextureFilterMag", 1);
  Settings.BattleSpeed = 0;
  ShowBattleSpeed(page);
  Settings.AdvEffectEnable = 1;
  SetCheck(page, kEffects, 1);
  // This default depends on the machine's physical memory, so the check box shows the computed
  // result instead of a fixed state.
  Settings.AdvCacheStand = AdvCacheStandFor(GetPhysicalMemory());
  SetCheck(page, kCacheStand, Settings.AdvCacheStand);
  Settings.LimitDifferenceCG = 0;
  Settings.HSceneSkip = 1;
  Settings.AdvNude = 0;
}

// Acts on three of the check boxes and buttons and on the five lists. Clicks on the effect and
// cache check boxes pass through without effect here, because SettingsDialogOtherPageOnDestroy
// reads their state.
void SettingsDialogOtherPageOnCommand(HWND page, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  // The notification code is tested before the id, since its meaning depends on the kind of
  // control: 1 is CBN_SELCHANGE from a combo box but another message from a button.
  if (code == CBN_SELCHANGE) {
    if (id == kMinFilterList || id == kMagFilterList) OnFilterSelected(page, id);
    if (id == kWindowDisguise || id == kFullScreenDisguise || id == kCursorList)
      OnChoiceSelected(page, id);
    return;
  }
  if (code != BN_CLICKED) return;
  if (id == kBalloonCheck) {
    Settings.BalloonEnable = SettingsDialogOtherPageChecked(page, kBalloonCheck) ? 1 : 0;
    ShowBalloon(page);
  } else if (id == kAutoMoveCheck) {
    Settings.CursorAutoMove = SettingsDialogOtherPageChecked(page, kAutoMoveCheck) ? 1 : 0;
    ShowCursorSpeed(page);
  } else if (id == kSettingsDialogOtherPageResetButton) {
    SettingsDialogOtherPageOnReset(page);
  }
}

// WM_DESTROY reaches a window before its children are destroyed, so the check boxes can still be
// read. They must be read before the loop, which writes whatever Settings holds.
void SettingsDialogOtherPageOnDestroy(HWND page) {
  if (GetDlgItem(page, kEffects))
    Settings.AdvEffectEnable = SettingsDialogOtherPageChecked(page, kEffects) ? 1 : 0;
  if (GetDlgItem(page, kCacheStand))
    Settings.AdvCacheStand = SettingsDialogOtherPageChecked(page, kCacheStand) ? 1 : 0;
  // "LimitDifferenceCG" and "AdvNude" have no control on this page: they keep their values.
  for (const WrittenValue& written : kWritten) {
    // The cast keeps the bits of a negative value: BattleSpeed -1 is written as 0xFFFFFFFF.
    RegWriteDword("main", written.name, static_cast<uint32_t>(Settings.*written.value));
  }
  if (IsOnline()) {
    RegWriteDword("main", "AdvNude", static_cast<uint32_t>(Settings.AdvNude));
  }
}

}  // namespace

// A trackbar reports its movement through WM_HSCROLL with its own window handle in lParam, which
// is how the scroll handler knows the slider.
INT_PTR OtherPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: SettingsDialogOtherPageOnCreate(page); return TRUE;
    case WM_HSCROLL:
      SettingsDialogOtherPageOnScroll(page, reinterpret_cast<HWND>(lParam));
      return TRUE;
    case WM_COMMAND: SettingsDialogOtherPageOnCommand(page, wParam); return TRUE;
    case WM_DESTROY: SettingsDialogOtherPageOnDestroy(page); return TRUE;
    default: return FALSE;
  }
}
