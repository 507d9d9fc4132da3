// The volume rows and their callbacks, the music attenuation, and the sound page that moves them:
// sliders and number boxes in step, mutes that disable dependent rows, test sounds while dragging.
#include "shell/settings_dialog/sound_settings.h"

#include <algorithm>
#include <array>

#include "core/path_table.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/volume.h"
#include "media/movie/movie.h"
#include "media/sound/music.h"
#include "media/sound/sound.h"
#include "platform/dsound/sound_device.h"
#include "platform/win32/dialog.h"
#include "platform/win32/messages.h"
#include "shell/settings_dialog/settings_dialog_pages.h"

// Ties each volume to its controls and to the sound that is playing. A row joins a slider, number
// box, mute box and label to two values in Settings and a notify callback; the page finds the row
// by control id, stores the new value and then notifies. The callback recomputes the level from
// Settings and passes it to the music, the movie or the sounds of a group, while the master row
// forwards to the other three. The rows outlive the page: creation attaches the window to them,
// and destruction stores the values and detaches it.
float VoiceBoostGain = 5.0f;

namespace {

constexpr int kVoicePowerCheck = 1345;
constexpr int kSoundSettingsResetButton = 1369;

constexpr HelpEntry kSoundSettingsHelp[] = {
    {kSoundSettingsResetButton, ""},
    {2, "ウィンドウを閉じてゲームに戻ります。"},
    {1136, "全体の音量を設定します。"},
    {1370, "全体の音量を設定します。"},
    {1134, "音楽の音量を設定します。"},
    {1366, "音楽の音量を設定します。"},
    {1135, "効果音の音量を設定します。"},
    {1367, "効果音の音量を設定します。"},
    {1138, "音声の音量を設定します。"},
    {1368, "音声の音量を設定します。"},
    {1434, "音を鳴らさないようにします。"},
    {1431, "音楽を鳴らさないようにします。"},
    {1432, "効果音を鳴らさないようにします。"},
    {1433, "音声を鳴らさないようにします。"},
    {1345, "音声の音量を増幅します。"},
};

// Sets the default volume and lifts the mute, in Settings only. The caller must still send
// kVolumeChanged and call ShowState, or the sound and the controls keep the old state.
long ResetRow(volume_t& row, int32_t volume) {
  *row.volume = volume;
  *row.mute = 0;
  return 0;
}

// Rows in the order the page shows them and the order a reset walks them.
std::array<volume_t*, 4> ResetOrder() {
  return {&MasterVolumeRow(), &MusicVolumeRow(), &SeVolumeRow(), &VoiceVolumeRow()};
}

// Finds the row that owns a control; the match function chooses which of the row's ids is
// compared. An id that belongs to no row gives null, and the callers then ignore the message.
volume_t* RowOfControl(int id, bool (*match)(const volume_t&, int)) {
  for (volume_t* row : ResetOrder()) {
    if (match(*row, id)) return row;
  }
  return nullptr;
}

void SyncRow(volume_t& row) {
  SyncSliderEdit(*row.volume, row.sliderId, row.page, row.boxId, row.volume, 100);
}

}  // namespace

// The row keeps pointers to the volume and the mute flag, not copies, so a change made elsewhere
// in Settings is seen here too.
volume_t::volume_t(int slider, int box, int muteBox, int label, int32_t* volumeValue,
                   int32_t* muteFlag, notify_t callback)
    : sliderId(slider),
      boxId(box),
      muteId(muteBox),
      labelId(label),
      volume(volumeValue),
      mute(muteFlag),
      notify(std::move(callback)) {}

void volume_t::Attach(HWND pageWindow) { page = pageWindow; }

// Greys the controls of a muted row. The callback also reports a row as muted while the master is.
// The mute box itself is left alone, since a disabled one could not lift the mute again.
void volume_t::RefreshEnabled() {
  const BOOL enable = Notify(kVolumeIsMuted) ? FALSE : TRUE;
  // Without a sound device there is no voice to try the slider on: the voice slider stays off,
  // whatever the mutes do, while its box still takes a number.
  const bool sliderUsable = this != &VoiceVolumeRow() || TheDirectSound != nullptr;
  EnableWindow(GetDlgItem(page, sliderId), enable && sliderUsable ? TRUE : FALSE);
  EnableWindow(GetDlgItem(page, boxId), enable);
  EnableWindow(GetDlgItem(page, labelId), enable);
}

// Brings all controls of the row in line with Settings. Writing the box sends an edit notification
// back to the page, but SyncSliderEdit has stored the value before that, so no change is found and
// nobody is notified. Attach must have set the page first.
void volume_t::ShowState() {
  SyncRow(*this);
  CheckDlgButton(page, muteId, *mute ? BST_CHECKED : BST_UNCHECKED);
  RefreshEnabled();
}

se_volume_t::se_volume_t(int slider, int box, int muteBox, int label, int32_t* volumeValue,
                         int32_t* muteFlag, notify_t callback, int32_t soundGroup,
                         const char* soundName)
    : volume_t(slider, box, muteBox, label, volumeValue, muteFlag, std::move(callback)),
      group(soundGroup),
      testName(soundName) {}

// Called for every step of a slider drag. The first call creates the looping sound; later ones
// find it running and only apply the level. If creation fails, testSound stays null and the next
// step tries again.
void se_volume_t::StartTest() {
  if (!testSound && TheDirectSound) {
    char path[kPathBufferSize];
    DSSound* sound = nullptr;
    const PathKey key = group == kSoundGroupVoices ? PathKey::kVoice : PathKey::kSound;
    // A test sound that cannot be made is simply not played.
    if (BuildPathTo(key, path, testName) &&
        SUCCEEDED(TheDirectSound->CreateWaveBuffer(128, path, &sound, 0, 1.0f)) && sound) {
      sound->buffer->Play(0, 0, DSBPLAY_LOOPING);
      // ApplyGroupLevel below picks sounds by group and scales them by percentage, so both are set
      // before it runs.
      sound->group = group;
      sound->percentage = 100;
      testSound = sound;
    }
  }
  ApplyGroupLevel(group, static_cast<int32_t>(Notify(kVolumeLevel)));
}

// Without a running test sound this only applies the group's level again, so it can be called for
// any row at any time.
void se_volume_t::StopTest() {
  if (testSound) {
    DSSound* sound = testSound;
    // The pointer is cleared before the release, so the row never points to a sound it has given
    // up.
    testSound = nullptr;
    sound->Release();
  }
  ApplyGroupLevel(group, static_cast<int32_t>(Notify(kVolumeLevel)));
}

// The row is built on the first call and stays at the same address until the program ends. The
// callbacks and the page therefore share one row and its page handle.
volume_t& MasterVolumeRow() {
  static volume_t row(1136, 1370, 1434, 1435, &Settings.MasterVolume, &Settings.MasterMute,
                      MasterVolumeNotify);
  return row;
}

volume_t& MusicVolumeRow() {
  static volume_t row(1134, 1366, 1431, 1436, &Settings.MusicVolume, &Settings.MusicMute,
                      MusicVolumeNotify);
  return row;
}

se_volume_t& SeVolumeRow() {
  static se_volume_t row(1135, 1367, 1432, 1437, &Settings.SoundVolume, &Settings.SoundMute,
                         SeVolumeNotify, kSoundGroupEffects, "se901");
  return row;
}

// RefreshEnabled recognises this row by its address. Its group also makes StartTest look up the
// test sound under the voice path instead of the sound path.
se_volume_t& VoiceVolumeRow() {
  static se_volume_t row(1138, 1368, 1433, 1438, &Settings.VoiceVolume, &Settings.VoiceMute,
                         VoiceVolumeNotify, kSoundGroupVoices, "Se00033");
  return row;
}

// The master has no level of its own: a change makes the other three compute theirs again, and a
// request for its level returns 0.
long MasterVolumeNotify(int code) {
  switch (code) {
    case kVolumeChanged:
      MusicVolumeRow().Notify(kVolumeChanged);
      SeVolumeRow().Notify(kVolumeChanged);
      VoiceVolumeRow().Notify(kVolumeChanged);
      return 0;
    case kVolumeMuteChanged:
      for (volume_t* row : {&MusicVolumeRow(), static_cast<volume_t*>(&SeVolumeRow()),
                            static_cast<volume_t*>(&VoiceVolumeRow())}) {
        // The master can be notified while the sound page is closed; the rows then have no window
        // whose controls could be enabled.
        if (row->page) row->RefreshEnabled();
      }
      return 0;
    case kVolumeReset: return ResetRow(MasterVolumeRow(), 100);
    case kVolumeIsMuted: return Settings.MasterMute ? 1 : 0;
    default: return 0;
  }
}

// Stores the new level even when nothing plays, so that later requests for kVolumeLevel get it. A
// running movie takes its volume from the music row too.
long MusicVolumeNotify(int code) {
  switch (code) {
    case kVolumeChanged:
      MusicLevel = ComputeMusicLevel(Settings);
      if (MusicWindow) {
        // Current and target volume get the same value, so no difference is left between them and
        // the new level holds at once.
        MusicCurrentVolume = MusicLevel;
        MusicTargetVolume = MusicLevel;
        SendMessageA(MusicWindow, WM_MUSIC_VOLUME, static_cast<WPARAM>(MusicLevel), 0);
      }
      if (TheMovie) DSMovie9::SetVolume(MusicAttenuation());
      return 0;
    case kVolumeReset: return ResetRow(MusicVolumeRow(), MainSettings::kDefaultMusicVolume);
    case kVolumeIsMuted: return Settings.MasterMute || Settings.MusicMute ? 1 : 0;
    case kVolumeLevel: return MusicLevel;
    default: return 0;
  }
}

// The effect and voice rows also give the playing sounds of their group the new level at once:
// volumes and mutes act on the running sound.
long SeVolumeNotify(int code) {
  switch (code) {
    case kVolumeChanged:
      SeLevel = ComputeSeLevel(Settings);
      ApplyGroupLevel(kSoundGroupEffects, SeLevel);
      return 0;
    case kVolumeReset: return ResetRow(SeVolumeRow(), MainSettings::kDefaultSoundVolume);
    case kVolumeIsMuted: return Settings.MasterMute || Settings.SoundMute ? 1 : 0;
    case kVolumeLevel: return SeLevel;
    default: return 0;
  }
}

// Works like the effect callback, on the voice group. The level has to be recomputed before
// ApplyGroupLevel, because StartTest and StopTest later ask for this stored VoiceLevel.
long VoiceVolumeNotify(int code) {
  switch (code) {
    case kVolumeChanged:
      VoiceLevel = ComputeVoiceLevel(Settings);
      ApplyGroupLevel(kSoundGroupVoices, VoiceLevel);
      return 0;
    case kVolumeReset: return ResetRow(VoiceVolumeRow(), MainSettings::kDefaultVoiceVolume);
    case kVolumeIsMuted: return Settings.MasterMute || Settings.VoiceMute ? 1 : 0;
    case kVolumeLevel: return VoiceLevel;
    default: return 0;
  }
}

// Gives the sounds of one group a new level, under the sound lock for the whole walk through the
// list. Without a sound device it does nothing, though the callers have already stored their
// level.
void ApplyGroupLevel(int32_t group, int32_t level) {
  if (!TheDirectSound) return;
  std::lock_guard lock(SoundLock());
  for (DSSound* sound : TheDirectSound->sounds) {
    if (sound->group != group) continue;
    // Turns the level into DirectSound's scale, where 0 is full volume and -10000 silence. Level
    // 8000 at 100 percent gives -2000, at 50 percent -6000, and level 0 gives -10000.
    const LONG own = level * sound->percentage / 100 - 10000;
    if (own == sound->ownVolume) continue;
    sound->ownVolume = own;
    sound->ApplyVolume();
  }
}

namespace {

// Each row is attached before ShowState, which looks its controls up through the page handle.
void SoundSettingsOnCreate(HWND page) {
  PlacePage(page);
  for (volume_t* row :
       {static_cast<volume_t*>(&VoiceVolumeRow()), static_cast<volume_t*>(&SeVolumeRow()),
        &MusicVolumeRow(), &MasterVolumeRow()}) {
    row->Attach(page);
    SendDlgItemMessageA(page, row->sliderId, TBM_SETRANGEMIN, FALSE, 0);
    SendDlgItemMessageA(page, row->sliderId, TBM_SETRANGEMAX, FALSE, 100);
    SendDlgItemMessageA(page, row->sliderId, TBM_SETTICFREQ, 1000, 0);
    // Five characters still allow numbers above 100; the clamp in TakeTypedNumber limits those.
    SendDlgItemMessageA(page, row->boxId, EM_SETLIMITTEXT, 5, 0);
    row->ShowState();
    row->Notify(kVolumePageOpened);
  }
  CheckDlgButton(page, kVoicePowerCheck, Settings.VoicePower ? BST_CHECKED : BST_UNCHECKED);
  AttachHelpTable(page, kSoundSettingsHelp);
}

// Follows a slider. The volume is stored before the notification because the callback computes the
// level from Settings, and SyncRow then brings the number box up to date.
void SoundSettingsOnScroll(HWND page, HWND slider, WORD code) {
  volume_t* row = RowOfControl(GetDlgCtrlID(slider),
                               [](const volume_t& r, int id) { return r.sliderId == id; });
  if (!row) return;
  const int position = std::clamp(SliderPosition(page, row->sliderId), 0, 100);
  if (position != *row->volume) {
    *row->volume = position;
    row->Notify(kVolumeChanged);
  }
  SyncRow(*row);
  // Releasing the thumb ends the test sound and dragging it starts one. Keyboard steps arrive with
  // other codes, so they change the volume without a test sound.
  if (code == TB_THUMBPOSITION) row->StopTest();
  if (code == TB_THUMBTRACK) row->StartTest();
}

// Typing 150 stores 1, then 15, then 100, while the box still shows 150; only when it loses the
// focus is it rewritten as 100. An emptied box keeps the last stored volume, which comes back the
// same way.
void OnBox(HWND page, volume_t& row, WORD code) {
  if (code == EN_KILLFOCUS) {
    ShowValueAfterEdit(page, row.sliderId, row.boxId, row.volume, 100);
    return;
  }
  if (TakeTypedNumber(page, row.sliderId, row.boxId, row.volume, 100)) row.Notify(kVolumeChanged);
}

// The level is updated first and the enabled state after it. For the master, kVolumeMuteChanged
// refreshes the other three rows; the RefreshEnabled at the end covers the row itself.
void OnMute(HWND page, volume_t& row) {
  const int32_t checked = IsDlgButtonChecked(page, row.muteId) == BST_CHECKED ? 1 : 0;
  if (checked != *row.mute) {
    *row.mute = checked;
    row.Notify(kVolumeChanged);
    row.Notify(kVolumeMuteChanged);
  }
  CheckDlgButton(page, row.muteId, *row.mute ? BST_CHECKED : BST_UNCHECKED);
  row.RefreshEnabled();
}

// Resets row by row: the test sound stops, the defaults go into Settings, the callbacks apply them
// and ShowState redraws the controls. kVolumeReset has to come before kVolumeChanged, which would
// otherwise compute the level from the old values.
void SoundSettingsOnReset(HWND page) {
  if (!ConfirmPageReset(page)) return;
  Settings.MusicDevice = 1;
  for (volume_t* row : ResetOrder()) {
    row->StopTest();
    row->Notify(kVolumeReset);
    row->Notify(kVolumeChanged);
    row->Notify(kVolumeMuteChanged);
    row->ShowState();
  }
  // A disabled voice power box means the reset leaves VoicePower and the gain as they are.
  if (IsWindowEnabled(GetDlgItem(page, kVoicePowerCheck))) {
    CheckDlgButton(page, kVoicePowerCheck, BST_UNCHECKED);
    Settings.VoicePower = 0;
    VoiceBoostGain = 5.0f;
  }
}

// Stops the test sounds first, since a page closed in the middle of a drag gets no thumb release
// and the loop would play on.
void SoundSettingsOnDestroy() {
  for (volume_t* row : ResetOrder()) row->StopTest();
  const struct {
    const char* name;
    int32_t value;
  } written[] = {{"MasterVolume", Settings.MasterVolume}, {"SoundVolume", Settings.SoundVolume},
                 {"MusicVolume", Settings.MusicVolume},   {"VoiceVolume", Settings.VoiceVolume},
                 {"MasterMute", Settings.MasterMute},     {"SoundMute", Settings.SoundMute},
                 {"MusicMute", Settings.MusicMute},       {"VoiceMute", Settings.VoiceMute},
                 {"VoicePower", Settings.VoicePower}};
  for (const auto& value : written)
    RegWriteDword("main", value.name, static_cast<uint32_t>(value.value));
  // The rows live on, so their window handle is cleared; MasterVolumeNotify relies on a null page
  // to skip rows that are not shown.
  for (volume_t* row : ResetOrder()) row->page = nullptr;
}

void SoundSettingsOnCommand(HWND page, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  // One keystroke can send both EN_UPDATE and EN_CHANGE. The first stores the number and the
  // second finds it unchanged, so the row is notified once.
  if (code == EN_CHANGE || code == EN_UPDATE || code == EN_KILLFOCUS) {
    if (volume_t* row =
            RowOfControl(id, [](const volume_t& r, int box) { return r.boxId == box; })) {
      OnBox(page, *row, code);
    }
    return;
  }
  if (code != BN_CLICKED) return;
  if (id == kSoundSettingsResetButton) {
    SoundSettingsOnReset(page);
    return;
  }
  if (volume_t* row =
          RowOfControl(id, [](const volume_t& r, int mute) { return r.muteId == mute; })) {
    OnMute(page, *row);
  }
}

}  // namespace

// The rows hold a single page handle, so only one sound page can be open at a time: a second would
// take the rows over from the first.
INT_PTR SoundPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: SoundSettingsOnCreate(page); return TRUE;
    case WM_HSCROLL:
      SoundSettingsOnScroll(page, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return TRUE;
    case WM_COMMAND: SoundSettingsOnCommand(page, wParam); return TRUE;
    case WM_DESTROY: SoundSettingsOnDestroy(); return TRUE;
    default: return FALSE;
  }
}
