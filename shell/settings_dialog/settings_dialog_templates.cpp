// The layouts of the settings dialog, its pages, the sound and voice pages and the volume popup,
// registered with the dialog layer once.
#include "shell/settings_dialog/settings_dialog.h"

#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "services/scenario.h"
#include "shell/settings_dialog/sound_settings.h"

namespace {

using K = ControlKind;
// The usual style of a control, and the default of Ctl. A control without WS_VISIBLE starts hidden
// and one without WS_TABSTOP is skipped by the Tab key.
constexpr DWORD kShown = WS_VISIBLE | WS_TABSTOP;
// ES_NUMBER lets only digits be typed, but it sets no upper limit; the code behind a box has to
// clamp the number.
constexpr DWORD kNumberBox = WS_VISIBLE | WS_TABSTOP | ES_NUMBER;
// CBS_DROPDOWNLIST allows a choice from the list but no typed text, so the selected row is all a
// page has to read.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;

// Builds one control and converts its text from UTF-8. A null text gives an empty one, for
// controls that have no caption or get it while the page runs.
DialogControl Ctl(K kind, int id, const char* utf8, int x, int y, int cx, int cy,
                  DWORD style = kShown) {
  return {kind, id, utf8 ? SjisText(utf8) : "", x, y, cx, cy, style};
}

// The tab control of 320 by 220 leaves room for the pages, which are 310 by 195. PlacePage later
// moves a page out of the tab into this frame's window.
DialogTemplate Frame() {
  return {kSettingsDialogTemplate,
          SjisText("環境設定"),
          330,
          250,
          {Ctl(K::Tab, 1203, nullptr, 5, 5, 320, 220),
           Ctl(K::PushButton, IDOK, "閉じる", 265, 230, 60, 15, kShown | BS_DEFPUSHBUTTON)}};
}

// The texts 1430 and 1213 start empty. Box 1369 is a number box here, while the sound page uses
// the same id for its reset button, so a handler must know which page it serves.
DialogTemplate MessagePage() {
  DialogTemplate page{kMessagePageTemplate, "", 310, 195, {}};
  auto& c = page.controls;
  c.push_back(Ctl(K::CheckBox, 1188, "未読メッセージもスキップする", 5, 5, 150, 10));
  c.push_back(Ctl(K::CheckBox, 1382, "スキップをできるだけ解除しない", 5, 17, 150, 10));
  c.push_back(Ctl(K::CheckBox, 1189, "台詞以外スキップ", 5, 29, 150, 10));
  c.push_back(Ctl(K::CheckBox, 1190, "ルビを表示する", 160, 5, 145, 10));
  c.push_back(Ctl(K::CheckBox, 1192, "既読メッセージは色を変えて表示する", 160, 17, 145, 10));
  c.push_back(Ctl(K::CheckBox, 1191, "メッセージ枠にあるボタンを自動的に隠す", 160, 29, 145, 10));
  c.push_back(Ctl(K::Static, -1, "テキスト表示速度", 5, 45, 80, 10));
  c.push_back(Ctl(K::Trackbar, 1197, nullptr, 85, 43, 220, 15));
  c.push_back(Ctl(K::Static, 1430, nullptr, 5, 62, 300, 12));
  c.push_back(Ctl(K::Static, 1213, nullptr, 5, 82, 80, 10));
  c.push_back(Ctl(K::Trackbar, 1196, nullptr, 85, 80, 220, 15));
  c.push_back(Ctl(K::Static, -1, "透明度", 5, 102, 80, 10));
  c.push_back(Ctl(K::Trackbar, 1256, nullptr, 85, 100, 180, 15));
  c.push_back(Ctl(K::Edit, 1369, nullptr, 270, 100, 35, 12, kNumberBox));
  c.push_back(Ctl(K::PushButton, 1372, "このページを初期設定に戻す", 180, 175, 125, 15));
  return page;
}

// The ids must agree with the constants and the help table of the other page's code. The lists and
// the labels 1212, 1219 and 1444 are empty here and are filled when that page is created.
DialogTemplate OtherPage() {
  DialogTemplate page{kOtherPageTemplate, "", 310, 195, {}};
  auto& c = page.controls;
  c.push_back(Ctl(K::CheckBox, 1241, "エフェクトを有効にする", 5, 5, 150, 10));
  c.push_back(Ctl(K::CheckBox, 1445, "立ち絵を再利用し高速化する", 160, 5, 145, 10));
  c.push_back(Ctl(K::Static, -1, "カーソル", 5, 20, 60, 10));
  // The height of a combo box covers its dropped list too. That is why it can be 60 although the
  // next row starts only 15 lower.
  c.push_back(Ctl(K::ComboBox, 1364, nullptr, 70, 18, 100, 60, kList));
  c.push_back(Ctl(K::Static, -1, "偽装(ウィンドウ)", 5, 35, 60, 10));
  c.push_back(Ctl(K::ComboBox, 1362, nullptr, 70, 33, 100, 60, kList));
  c.push_back(Ctl(K::Static, -1, "偽装(フルスクリーン)", 5, 50, 60, 10));
  c.push_back(Ctl(K::ComboBox, 1363, nullptr, 70, 48, 100, 60, kList));
  c.push_back(Ctl(K::CheckBox, 1209, "解説ウィンドウ", 5, 68, 80, 10));
  c.push_back(Ctl(K::Trackbar, 1210, nullptr, 90, 66, 120, 15));
  c.push_back(Ctl(K::Static, 1212, nullptr, 215, 68, 90, 10));
  c.push_back(Ctl(K::CheckBox, 1211, "カーソル自動移動", 5, 86, 80, 10));
  c.push_back(Ctl(K::Trackbar, 1213, nullptr, 90, 84, 120, 15));
  c.push_back(Ctl(K::Static, 1219, nullptr, 215, 86, 90, 10));
  c.push_back(Ctl(K::Static, -1, "テクスチャ(縮小)", 5, 104, 60, 10));
  c.push_back(Ctl(K::ComboBox, 1255, nullptr, 70, 102, 100, 80, kList));
  c.push_back(Ctl(K::Static, -1, "テクスチャ(拡大)", 5, 119, 60, 10));
  c.push_back(Ctl(K::ComboBox, 1258, nullptr, 70, 117, 100, 80, kList));
  c.push_back(Ctl(K::Static, -1, "バトル", 5, 137, 60, 10));
  c.push_back(Ctl(K::Trackbar, 1443, nullptr, 70, 135, 140, 15));
  c.push_back(Ctl(K::Static, 1444, nullptr, 215, 137, 90, 10));
  c.push_back(Ctl(K::PushButton, 1371, "このページを初期設定に戻す", 180, 175, 125, 15));
  return page;
}

// Each row is a fixed caption with an empty text beside it, whose id the page uses to fill in the
// value.
DialogTemplate EnvironmentPage() {
  DialogTemplate page{kEnvironmentPageTemplate, "", 310, 195, {}};
  auto& c = page.controls;
  const struct {
    const char* label;
    int id;
  } rows[] = {{"CPU", 1225},        {"クロック", 1236}, {"OS", 1229},        {"メモリ", 1226},
              {"ドライブ", 1228},   {"容量", 1230},     {"空き", 1231},      {"ビデオ", 1232},
              {"バージョン", 1233}, {"サウンド", 1234}, {"バージョン", 1235}};
  // Eleven rows, 13 apart, run from 5 to 135, so the last one ends at 145, above the check box and
  // the button at the bottom.
  int y = 5;
  for (const auto& row : rows) {
    c.push_back(Ctl(K::Static, -1, row.label, 5, y, 60, 10));
    c.push_back(Ctl(K::Static, row.id, nullptr, 70, y, 235, 10));
    y += 13;
  }
  // The edit box lies over the same area as the rows and lacks WS_VISIBLE, so the page opens with
  // the rows showing and this box hidden.
  c.push_back(Ctl(K::Edit, 1207, nullptr, 5, 5, 300, 145,
                  WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL));
  c.push_back(Ctl(K::CheckBox, 1227, "詳細表示", 5, 177, 80, 10));
  c.push_back(Ctl(K::PushButton, 1206, "コピー(&C)", 225, 175, 80, 15));
  return page;
}

// Every row carries the ids of one volume row in the order slider, box, mute, label. They must
// match the numbers given to the row constructors in the sound settings, which find their controls
// by them.
DialogTemplate SoundPage() {
  DialogTemplate page{kSoundPageTemplate, "", 310, 195, {}};
  auto& c = page.controls;
  const struct {
    const char* name;
    int slider, box, mute, label;
  } rows[] = {{"全体", 1136, 1370, 1434, 1435},
              {"音楽", 1134, 1366, 1431, 1436},
              {"効果音", 1135, 1367, 1432, 1437},
              {"音声", 1138, 1368, 1433, 1438}};
  int y = 5;
  for (const auto& row : rows) {
    c.push_back(Ctl(K::Static, -1, row.name, 5, y + 2, 40, 10));
    c.push_back(Ctl(K::Trackbar, row.slider, nullptr, 45, y, 160, 15));
    c.push_back(Ctl(K::Edit, row.box, nullptr, 210, y, 30, 12, kNumberBox));
    c.push_back(Ctl(K::Static, row.label, "%", 242, y + 2, 10, 10));
    c.push_back(Ctl(K::CheckBox, row.mute, "ミュート", 255, y + 2, 50, 10));
    y += 22;
  }
  // After four rows of 22, y is 93, just below the last one. The control starts both hidden and
  // disabled, and the page's reset leaves the setting behind it alone while it is disabled.
  c.push_back(Ctl(K::CheckBox, 1345, "音声を大きくする", 5, y, 120, 10, WS_TABSTOP | WS_DISABLED));
  c.push_back(Ctl(K::PushButton, 1369, "このページを初期設定に戻す", 180, 175, 125, 15));
  return page;
}

// Lays the voice groups out in two columns, each with a bare check box and a button that carries
// the name. The other controls follow below, at a height that depends on the number of groups.
DialogTemplate VoicePage() {
  DialogTemplate page{kVoicePageTemplate, "", 310, 195, {}};
  auto& c = page.controls;
  int row = 0;
  for (const VoiceGroupRow& group : VoiceGroupTable) {
    // A row whose button is 0 ends the table; rows after it are not used.
    if (group.button == 0) break;
    // Even rows go to the left column and odd ones to the right: row 3 lands at x = 155 and y =
    // 23.
    const int x = 5 + (row % 2) * 150;
    const int y = 5 + (row / 2) * 18;
    c.push_back(Ctl(K::CheckBox, group.checkBox, nullptr, x, y + 2, 12, 10));
    c.push_back(Ctl(K::PushButton, group.button, VoiceGroupCharacter(row), x + 14, y, 130, 14));
    ++row;
  }
  // Rounds up to whole lines, so that an odd last group still counts as one: five groups fill
  // three lines and give 5 + 54 + 4 = 63.
  const int y = 5 + ((row + 1) / 2) * 18 + 4;
  c.push_back(Ctl(K::CheckBox, 1214, "男性", 5, y, 60, 10));
  c.push_back(Ctl(K::CheckBox, 1217, "女性", 70, y, 60, 10));
  c.push_back(
      Ctl(K::CheckBox, 1149, "ページ切り替え時、常に音声をストップする", 5, y + 14, 250, 10));
  c.push_back(Ctl(K::PushButton, 1375, "このページを初期設定に戻す", 180, 175, 125, 15));
  return page;
}

// Slider 1138 and box 1368 are the ids of the voice row on the sound page, so code that works by
// those ids fits both windows.
DialogTemplate VolumePopup() {
  return {kVolumePopupTemplate,
          "",
          170,
          40,
          {Ctl(K::Trackbar, 1138, nullptr, 5, 5, 110, 15),
           Ctl(K::Edit, 1368, nullptr, 120, 5, 30, 12, kNumberBox),
           Ctl(K::PushButton, IDOK, "OK", 120, 22, 45, 14, kShown | BS_DEFPUSHBUTTON)}};
}

}  // namespace

// The static local runs its initializer on the first call only, so later calls register nothing
// again. The voice page is laid out from VoiceGroupTable at that moment and would not follow a
// later change of the table.
void RegisterSettingsDialogTemplates() {
  static const bool registered = [] {
    for (const DialogTemplate& made : {Frame(), MessagePage(), OtherPage(), EnvironmentPage(),
                                       SoundPage(), VoicePage(), VolumePopup()}) {
      RegisterDialogTemplate(made);
    }
    return true;
  }();
  (void)registered;
}
