// The sound manager and its sounds: one device, a list of static buffers played once, looping or
// fire-and-forget, with own, group and master volumes in hundredths of a decibel and timed fades.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "platform/win32/error_text.h"
#include "platform/win32/sync.h"
#include "platform/win32/types.h"

class DirectSound;
class IDirectSound8;
class IDirectSoundBuffer8;
struct WAVEFORMATEX;

// Sound groups of `DSSound::group`.
inline constexpr int32_t kSoundGroupNone = 0;
inline constexpr int32_t kSoundGroupEffects = 1;
inline constexpr int32_t kSoundGroupVoices = 2;

// A sound's window timer is this plus its id; fades and play-and-delete share it.
inline constexpr UINT_PTR kSoundTimerBase = 9000;

// One sound: a static secondary buffer and the volumes and timer state around it.
class DSSound {
 public:
  // Drops one reference; the last one destroys and deletes the sound.
  uint32_t Release();
  // Stops and releases the buffer, frees the name, kills the timer and leaves the manager's list.
  void Destroy();
  // S_OK when the name was copied or cleared (none clears it).
  HRESULT SetName(const char* text);
  HRESULT SetVolume(LONG volume);
  // Plays once; the sound deletes itself once its one-second timer finds it stopped. The caller's
  // reference passes to the timer.
  HRESULT PlayAndDelete();
  // A linear walk in decibels from the own volume to the target in 100 steps over `timeMs`.
  HRESULT Fade(LONG target, uint32_t timeMs);
  // Seconds left until the end of the buffer (or of its loop); the length when it is not playing.
  HRESULT GetCurrentPosition(double* seconds);
  HRESULT GetLength(double* seconds);

  // The lowest of the own, the applied master and the manager's master volume.
  LONG EffectiveVolume() const;
  // Sets the effective volume on the buffer.
  HRESULT ApplyVolume();

  uint32_t references = 0;
  std::string name;
  LONG ownVolume = 0;
  LONG appliedMasterVolume = 0;
  int32_t group = kSoundGroupNone;
  int32_t percentage = 0;
  uint32_t id = 0;
  DWORD creationFlags = 0;
  DirectSound* manager = nullptr;
  IDirectSoundBuffer8* buffer = nullptr;
  uint32_t bufferBytes =
      0;  // the buffer's size, which its length and position are measured against
  int32_t fadeStepsLeft = 0;
  LONG fadeStep = 0;
  LONG fadeTarget = 0;
};

// One record of the sound device list.
struct SoundDeviceRecord {
  std::string description;
  std::string driverFile;    // or the hardware id when no file name is known
  uint32_t versionHigh = 0;  // major << 16 | minor
  uint32_t versionLow = 0;   // build << 16 | revision
};

// The sound manager: the device, the window that owns the sounds' timers and the list of sounds.
class DirectSound {
 public:
  // Replaces any manager by a new one initialised on the window; on failure none remains.
  static HRESULT Create(HWND window);
  // The same on a device that has no audio output (the caller pulls its mix); takes the reference.
  static HRESULT CreateOn(HWND window, IDirectSound8* device);
  // Destroys every sound, releases the device and drops the manager.
  static void Destroy();
  static bool IsCreated();

  HRESULT Initialize(HWND window);
  void DestroyAllSounds();
  HRESULT CreateWaveBuffer(uint32_t minimumLength, const char* fileName, DSSound** out, DWORD flags,
                           float gain);
  HRESULT CreateBuffer(DSSound** out, DWORD flags, const WAVEFORMATEX& format, const void* data,
                       uint32_t size);
  HRESULT PlayOnce(const char* fileName, DWORD flags, float gain, LONG volume);
  DSSound* FindSound(const char* name);
  bool MoveToFront(DSSound* sound);
  void SetMasterVolume(LONG volume);

  static LONG LinearToVolume(double linear);
  static double VolumeToLinear(LONG volume);

  IDirectSound8* device = nullptr;
  HWND window = nullptr;
  IDirectSoundBuffer8* primary = nullptr;
  std::list<DSSound*> sounds;
  uint32_t nextSoundId = 0;
  LONG masterVolume = 0;

 private:
  HRESULT SetUpDevice(HWND window);
  void Release();
};

// The manager; null until `DirectSound::Create` succeeds.
extern DirectSound* TheDirectSound;
// Filled by the manager's initialisation; the settings dialog shows the first record.
extern std::vector<SoundDeviceRecord> SoundDevices;
// The recursive lock over the list, every sound's teardown, volume and timers.
CriticalSection& SoundLock();

// The ticks of a sound's window timer (id kSoundTimerBase + the sound's id), as WM_TIMER calls them:
// one looks whether a played-once sound has stopped and deletes it, the other takes one fade step.
void PlayAndDeleteTick(HWND window, UINT message, UINT_PTR timerId, DWORD time);
void FadeTick(HWND window, UINT message, UINT_PTR timerId, DWORD time);

// The name of a sound result code, as the log lines give it.
std::string DSErrorText(HRESULT result);
