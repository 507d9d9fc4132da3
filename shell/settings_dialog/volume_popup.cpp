// The voice group's volume popup: its title from the group's button, the slider and box in step,
// and a looping test voice at the level the popup would give it.
#include "shell/settings_dialog/volume_popup.h"

#include <cstring>
#include <string>

#include "core/path_table.h"
#include "core/settings.h"
#include "core/volume.h"
#include "media/sound/sound.h"
#include "platform/dsound/sound_device.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/cursor.h"
#include "platform/win32/dialog.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "services/scenario.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "shell/settings_dialog/settings_dialog_pages.h"
#include "shell/settings_dialog/sound_settings.h"

namespace {

// Runs a modal dialog that edits a voice group's percentage. RunVolumePopup keeps a Popup on its
// stack and hands it over through lParam; WM_INITDIALOG publishes it in current, and the scroll
// and box handlers change its volume there. Dragging the slider plays a looping sample that
// follows the level. OK ends the dialog with 1, the only result that copies the volume back to the
// caller, and WM_DESTROY releases the sample before the Popup goes out of scope.
constexpr int kSlider = 1138;
constexpr int kBox = 1368;

constexpr HelpEntry kVolumePopupHelp[] = {
    {kSlider, "音声の音量を設定します。"},
    {kBox, "音声の音量を設定します。"},
};

// Filled by position in RunVolumePopup, so the order of the first four fields matters; testSound
// starts null.
struct Popup {
  HWND page;
  int button;
  int32_t group;
  int32_t volume;
  DSSound* testSound = nullptr;
};

// Null outside the time between WM_INITDIALOG and WM_DESTROY, which is why the handlers test it:
// controls can send notifications before it is set.
Popup* current = nullptr;

// The caption's name: the text before " : ".
std::string NamePart(const char* caption) {
  // Cuts at the first separator: "A : 80%" gives "A", and a caption without one is kept whole.
  const char* cut = std::strstr(caption, " : ");
  return cut ? std::string(caption, static_cast<size_t>(cut - caption)) : std::string(caption);
}

void ReleaseTest(Popup& popup) {
  if (!popup.testSound) return;
  DSSound* sound = popup.testSound;
  popup.testSound = nullptr;
  sound->Release();
}

void StartTest(Popup& popup) {
  // Drag messages keep coming, so a sample already playing is left alone rather than started
  // again.
  if (popup.testSound || !TheDirectSound) return;
  std::string name;
  if (!ScenarioServices().GetLastGroupVoice(popup.group, name) || name.empty()) name = "Se00033";
  char path[kPathBufferSize];
  DSSound* sound = nullptr;
  const float gain = Settings.VoicePower ? VoiceBoostGain : 1.0f;
  if (!BuildPathTo(PathKey::kVoice, path, name.c_str())) return;
  if (FAILED(TheDirectSound->CreateWaveBuffer(128, path, &sound, 0, gain)) || !sound) return;
  sound->buffer->Play(0, 0, DSBPLAY_LOOPING);
  popup.testSound = sound;
}

void VolumePopupOnInit(HWND dialog, Popup* popup) {
  current = popup;
  char caption[256];
  GetWindowTextA(GetDlgItem(popup->page, popup->button), caption, sizeof caption);
  SetWindowTextA(dialog, NamePart(caption).c_str());
  // The popup opens centred on the pointer, its client area's centre there, raised by a small
  // caption's height; its size is kept.
  POINT pointer{};
  RECT client{}, frame{};
  if (GetCursorPos(&pointer) && GetClientRect(dialog, &client) && GetWindowRect(dialog, &frame)) {
    // With the pointer at (500, 400), a 200 by 60 client area and a caption of 17, the window goes
    // to (400, 353).
    MoveWindow(dialog, pointer.x - client.right / 2,
               pointer.y - client.bottom / 2 - GetSystemMetrics(SM_CYSMCAPTION),
               frame.right - frame.left, frame.bottom - frame.top, FALSE);
  }
  SetupSlider(dialog, kSlider, 0, 100, popup->volume, 10);
  SendDlgItemMessageA(dialog, kBox, EM_SETLIMITTEXT, 3, 0);
  SyncSliderEdit(popup->volume, kSlider, dialog, kBox, &popup->volume, 100);
  AttachHelpTable(dialog, kVolumePopupHelp);
}

void VolumePopupOnScroll(HWND dialog, WORD code) {
  if (!current) return;
  SyncSliderEdit(SliderPosition(dialog, kSlider), kSlider, dialog, kBox, &current->volume, 100);
  if (code == TB_THUMBTRACK) StartTest(*current);
  if (!current->testSound) return;
  // TB_THUMBPOSITION comes when the thumb is let go and ends the sample; keys or clicks on the
  // track move the value without starting one.
  if (code == TB_THUMBPOSITION) {
    ReleaseTest(*current);
    return;
  }
  current->testSound->SetVolume(PopupTestVolume(VoiceLevel, current->volume));
}

void VolumePopupOnBox(HWND dialog, WORD code) {
  if (!current) return;
  if (code == EN_KILLFOCUS) {
    ShowValueAfterEdit(dialog, kSlider, kBox, &current->volume, 100);
    return;
  }
  TakeTypedNumber(dialog, kSlider, kBox, &current->volume, 100);
}

INT_PTR PopupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: VolumePopupOnInit(dialog, reinterpret_cast<Popup*>(lParam)); return TRUE;
    case WM_HSCROLL: VolumePopupOnScroll(dialog, LOWORD(wParam)); return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == EN_UPDATE ||
          HIWORD(wParam) == EN_KILLFOCUS) {
        if (LOWORD(wParam) == kBox) VolumePopupOnBox(dialog, HIWORD(wParam));
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) EndDialog(dialog, 1);
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
    case WM_DESTROY:
      if (current) ReleaseTest(*current);
      current = nullptr;
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int32_t PopupTestVolume(int32_t voiceLevel, int32_t percentage) {
  const int32_t volume = voiceLevel - 10000;
  // A level of 9000 gives -1000; at 100 percent or more that is returned as it is, and at 50 its
  // linear value is halved before being converted back.
  if (percentage >= 100) return volume;
  return LinearToVolume(VolumeToLinear(volume) * percentage / 100.0);
}

bool RunVolumePopup(HWND page, int button, int32_t group, int32_t* volume) {
  RegisterSettingsDialogTemplates();
  Popup popup{page, button, group, *volume};
  const INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kVolumePopupTemplate), page,
                                         PopupProc, reinterpret_cast<LPARAM>(&popup));
  // Covers both a cancel (0) and a dialog that could not be made; the caller's volume is untouched
  // then.
  if (result != 1) return false;
  *volume = popup.volume;
  return true;
}
