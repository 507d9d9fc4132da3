// The sound page's volume rows (master, music, sound effects, voices) with their notify callbacks,
// the music attenuation, the voice boost gain, and the sound and voice page procedures.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32/dialog_template.h"

class DSSound;

// Notify codes of a volume row.
enum : int {
  kVolumePageOpened = 0,
  kVolumeChanged = 1,
  kVolumeMuteChanged = 2,
  kVolumeReset = 3,
  kVolumeIsMuted = 4,
  kVolumeLevel = 5,
};

// One volume row of the sound page: its controls, the running volume (percent) and mute flag it
// edits, and its notify callback. The two virtual slots start and stop a test sound.
class volume_t {
 public:
  using notify_t = std::function<long(int code)>;

  volume_t(int slider, int box, int mute, int label, int32_t* volume, int32_t* muteFlag,
           notify_t notify);
  virtual ~volume_t() = default;
  virtual void StartTest() {}
  virtual void StopTest() {}

  long Notify(int code) const { return notify ? notify(code) : 0; }
  // The row's windows on the page, taken again each time the page is made.
  void Attach(HWND pageWindow);
  // Slider, box, mute box, and the enabled state of slider, box and label (off while muted).
  void ShowState();
  void RefreshEnabled();

  int sliderId, boxId, muteId, labelId;
  HWND page = nullptr;
  int32_t* volume;
  int32_t* mute;
  notify_t notify;
};

// The sound-effect and voice rows: a looping test sound of their group while the slider moves.
class se_volume_t : public volume_t {
 public:
  se_volume_t(int slider, int box, int mute, int label, int32_t* volume, int32_t* muteFlag,
              notify_t notify, int32_t soundGroup, const char* soundName);
  void StartTest() override;
  void StopTest() override;

  int32_t group;
  const char* testName;
  DSSound* testSound = nullptr;
};

// The four rows, static for the whole run.
volume_t& MasterVolumeRow();
volume_t& MusicVolumeRow();
se_volume_t& SeVolumeRow();
se_volume_t& VoiceVolumeRow();

long MasterVolumeNotify(int code);
long MusicVolumeNotify(int code);
long SeVolumeNotify(int code);
long VoiceVolumeNotify(int code);

// For each sound of the group: its own volume becomes level x percentage / 100 - 10000, and the
// buffer takes the new effective volume when that changed.
void ApplyGroupLevel(int32_t group, int32_t level);

// Voices and the popup's voice test are made with this gain while "VoicePower" is on.
extern float VoiceBoostGain;

INT_PTR SoundPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The name of a voice group's character on the voice page (UTF-8).
const char* VoiceGroupCharacter(int group);
INT_PTR VoicePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
