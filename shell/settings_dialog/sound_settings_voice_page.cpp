// The voice page: one button and one on/off box per voice group, the male and female switches and
// the voice-skip option; group words are written to section "voice" as soon as they change.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "core/settings_store.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/messages.h"
#include "services/scenario.h"
#include "shell/settings_dialog/settings_dialog_pages.h"
#include "shell/settings_dialog/sound_settings.h"
#include "shell/settings_dialog/volume_popup.h"

namespace {

// Lets the player turn voices on or off by group or by sex and set a group's volume. The live
// words sit in the scenario service and their saved copies in section "voice"; a handler changes
// the live word, writes it with WriteState, then calls RefreshRow, which draws from the saved
// copy. That order matters: a refresh before the write would show the old value. The voice-skip
// option goes another way and reaches the store when the page is destroyed.
constexpr int kVoiceSkipCheck = 1149;
constexpr int kMaleCheck = 1214;
constexpr int kFemaleCheck = 1217;
constexpr int kSoundSettingsVoicePageResetButton = 1375;

constexpr HelpEntry kSoundSettingsVoicePageHelp[] = {
    {kSoundSettingsVoicePageResetButton, ""},
    {2, "ウィンドウを閉じてゲームに戻ります。"},
    {1214, "男性陣全ての音声をON/OFFします。"},
    {1217, "女性陣全ての音声をON/OFFします。"},
    {1149, "シナリオパートでページを切り替えるときに再生中の音声をストップします。"},
};

// The table ends at the first row whose button id is 0, or at kVoiceGroupCount when it is full, so
// a row placed after a zero button would not be reached.
int GroupCount() {
  int count = 0;
  while (count < kVoiceGroupCount && VoiceGroupTable[static_cast<size_t>(count)].button != 0)
    ++count;
  return count;
}

const VoiceGroupRow& Row(int group) { return VoiceGroupTable[static_cast<size_t>(group)]; }

uint32_t& StateOf(int group) { return ScenarioServices().VoiceGroupState()[group]; }

bool ReadVoiceWord(const char* name, uint32_t* word) {
  return RegReadValue("voice", name, word, sizeof *word);
}

// The characters of the sample game, one a group, as the page names them (UTF-8).
constexpr const char* kGroupCharacters[kVoiceGroupCount] = {
    "オルヴェク", "ブランテル", "ケストフ", "ドムハルト", "男性その他",
    "ピルー",     "ミナ",       "レンサ",   "タヴィ",     "女性その他",
};

bool SoundSettingsVoicePageChecked(HWND page, int id) {
  return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

bool SexSwitchOn(HWND page, const VoiceGroupRow& row) {
  return SoundSettingsVoicePageChecked(page, row.female ? kFemaleCheck : kMaleCheck);
}

void RefreshRow(HWND page, int group) {
  const VoiceGroupRow& row = Row(group);
  const HWND button = GetDlgItem(page, row.button);
  const HWND check = GetDlgItem(page, row.checkBox);
  uint32_t word = 100;
  const bool stored = ReadVoiceWord(row.registryName, &word);
  // A principal group without a saved word stays unnamed and locked; other groups are named even
  // then, with the preset 100.
  if (!stored && row.principal) {
    SetWindowTextA(button, SjisText("？？？"));
    EnableWindow(button, FALSE);
    EnableWindow(check, FALSE);
    CheckDlgButton(page, row.checkBox, BST_CHECKED);
    return;
  }
  char caption[300];
  // The low 16 bits are the percentage, so 0x0064 gives "name : 100%". The popup takes its title
  // from the text before " : ", so a new separator here needs the same change in NamePart.
  std::snprintf(caption, sizeof caption, "%s : %d%%", SjisText(VoiceGroupCharacter(group)),
                static_cast<int>(static_cast<int16_t>(word & 0xFFFF)));
  SetWindowTextA(button, caption);
  const bool usable = SexSwitchOn(page, row);
  // The box shows the group's own flag even while its sex is switched off, so the player's choice
  // stays visible behind the disabled control.
  const bool on = (word & kVoiceGroupOff) == 0;
  EnableWindow(button, usable && on ? TRUE : FALSE);
  EnableWindow(check, usable ? TRUE : FALSE);
  CheckDlgButton(page, row.checkBox, on ? BST_CHECKED : BST_UNCHECKED);
}

void WriteState(int group) { RegWriteDword("voice", Row(group).registryName, StateOf(group)); }

bool IsStored(int group) {
  uint32_t word = 0;
  return ReadVoiceWord(Row(group).registryName, &word);
}

void SoundSettingsVoicePageOnCreate(HWND page) {
  PlacePage(page);
  CheckDlgButton(page, kVoiceSkipCheck, Settings.VoiceSkip ? BST_CHECKED : BST_UNCHECKED);
  uint32_t male = 1;
  uint32_t female = 1;
  ReadVoiceWord("male", &male);
  ReadVoiceWord("female", &female);
  CheckDlgButton(page, kMaleCheck, male ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(page, kFemaleCheck, female ? BST_CHECKED : BST_UNCHECKED);
  for (int group = 0; group < GroupCount(); ++group) {
    RefreshRow(page, group);
    AttachHelpBalloon(GetDlgItem(page, Row(group).button), SjisText("音声の音量を設定します。"));
    AttachHelpBalloon(GetDlgItem(page, Row(group).checkBox), SjisText("音声をON/OFFします。"));
  }
  AttachHelpTable(page, kSoundSettingsVoicePageHelp);
}

void OnSexSwitch(HWND page, bool femaleClicked) {
  const bool maleOn = SoundSettingsVoicePageChecked(page, kMaleCheck);
  const bool femaleOn = SoundSettingsVoicePageChecked(page, kFemaleCheck);
  RegWriteDword("voice", "male", maleOn ? 1 : 0);
  RegWriteDword("voice", "female", femaleOn ? 1 : 0);
  const bool on = femaleClicked ? femaleOn : maleOn;
  for (int group = 0; group < GroupCount(); ++group) {
    if ((Row(group).female != 0) != femaleClicked) continue;
    if (on) {
      StateOf(group) &= ~kVoiceGroupSexOff;
    } else {
      // This flag is separate from kVoiceGroupOff, so switching the sex back on returns a group to
      // its own on or off state.
      StateOf(group) |= kVoiceGroupSexOff;
    }
    // Saving an unsaved group here would make IsStored true, and RefreshRow would then reveal a
    // principal that still shows as unknown.
    if (IsStored(group)) WriteState(group);
    RefreshRow(page, group);
  }
}

void OnGroupCheck(HWND page, int group) {
  if (SoundSettingsVoicePageChecked(page, Row(group).checkBox)) {
    StateOf(group) &= ~kVoiceGroupOff;
  } else {
    StateOf(group) |= kVoiceGroupOff;
  }
  // No IsStored test is needed: a principal without a saved word has its box disabled, so a click
  // comes from a row already named.
  WriteState(group);
  RefreshRow(page, group);
}

void OnGroupButton(HWND page, int group) {
  int32_t volume = static_cast<int32_t>(StateOf(group) & kVoiceGroupVolumeMask);
  // The popup edits a local copy; when it is cancelled or cannot open, the live word, the saved
  // word and the row stay as they are.
  if (!RunVolumePopup(page, Row(group).button, group, &volume)) return;
  const bool enabled = (StateOf(group) & kVoiceGroupOff) == 0;
  ScenarioServices().SetVoiceGroupVolume(volume, Row(group).button, enabled);
  WriteState(group);
  RefreshRow(page, group);
}

void SoundSettingsVoicePageOnReset(HWND page) {
  if (!ConfirmPageReset(page)) return;
  // VoiceSkip is not written to the store here; the cleared box is what the destroy handler reads
  // and saves.
  Settings.VoiceSkip = 0;
  CheckDlgButton(page, kVoiceSkipCheck, BST_UNCHECKED);
  RegWriteDword("voice", "male", 1);
  RegWriteDword("voice", "female", 1);
  // Both boxes are set before the loop because RefreshRow reads them to decide which rows are
  // enabled.
  CheckDlgButton(page, kMaleCheck, BST_CHECKED);
  CheckDlgButton(page, kFemaleCheck, BST_CHECKED);
  for (int group = 0; group < GroupCount(); ++group) {
    StateOf(group) = MakeVoiceGroupWord(100, true, true);
    if (IsStored(group)) WriteState(group);
    RefreshRow(page, group);
  }
}

void SoundSettingsVoicePageOnCommand(HWND page, WPARAM wParam) {
  if (HIWORD(wParam) != BN_CLICKED) return;
  const int id = LOWORD(wParam);
  if (id == kMaleCheck || id == kFemaleCheck) {
    OnSexSwitch(page, id == kFemaleCheck);
    return;
  }
  if (id == kSoundSettingsVoicePageResetButton) {
    SoundSettingsVoicePageOnReset(page);
    return;
  }
  for (int group = 0; group < GroupCount(); ++group) {
    if (id == Row(group).checkBox) OnGroupCheck(page, group);
    if (id == Row(group).button) OnGroupButton(page, group);
  }
}

void SoundSettingsVoicePageOnDestroy(HWND page) {
  // WM_DESTROY reaches the page while its child windows still exist, so the box can still be read.
  // Without the box nothing is saved, since a missing control would read as unchecked and
  // overwrite the option with 0.
  if (!GetDlgItem(page, kVoiceSkipCheck)) return;
  Settings.VoiceSkip = SoundSettingsVoicePageChecked(page, kVoiceSkipCheck) ? 1 : 0;
  RegWriteDword("main", "VoiceSkip", static_cast<uint32_t>(Settings.VoiceSkip));
}

}  // namespace

const char* VoiceGroupCharacter(int group) { return kGroupCharacters[group]; }

INT_PTR VoicePageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: SoundSettingsVoicePageOnCreate(page); return TRUE;
    case WM_COMMAND: SoundSettingsVoicePageOnCommand(page, wParam); return TRUE;
    case WM_DESTROY: SoundSettingsVoicePageOnDestroy(page); return TRUE;
    default: return FALSE;
  }
}
