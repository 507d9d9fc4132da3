// The sound manager: the device with its 44.1 kHz 16-bit stereo primary buffer, the list of sounds,
// their creation from files, the master volume and the window timers that delete and fade sounds.
#include "media/sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "core/log.h"
#include "core/volume.h"
#include "media/sound/sound_decode.h"
#include "platform/dsound/sound_device.h"
#include "platform/win32/timers.h"

// Builds one global manager around a sound device, turns decoded files or raw samples into static
// buffers, and tears all of it down again. Create or CreateOn installs the manager first and then
// sets up the device, so a failure at any step can be undone by the same Destroy. Each
// successfully created sound joins the manager's list and gets an id, from which its window timer
// id follows; timer ticks find their sound again through that pair of window and id. Volume
// changes from the sound itself, a fade or the master volume all meet in ApplyVolume, and teardown
// runs through DSSound::Destroy, which takes the sound off the list.
DirectSound* TheDirectSound = nullptr;
std::vector<SoundDeviceRecord> SoundDevices;

// The lock is allocated on first use and never freed, so it stays usable even while static objects
// are being destroyed at exit.
CriticalSection& SoundLock() {
  static CriticalSection* lock = new CriticalSection;
  return *lock;
}

namespace {

void SoundLogFailure(const char* tag, HRESULT result) {
  LogPrintf("%s: %s", tag, DSErrorText(result).c_str());
}

UINT_PTR TimerIdOf(const DSSound& sound) { return kSoundTimerBase + sound.id; }

// DSSound has no destructor that does the teardown, so Destroy must come first: a bare delete
// would leave a dangling pointer in the manager's list. The reference count is not consulted here.
void DeleteSound(DSSound* sound) {
  sound->Destroy();
  delete sound;
}

// The sound whose timer this is: the manager's window and the id must both match.
DSSound* FindByTimer(HWND window, UINT_PTR timerId) {
  // A tick can still arrive after its manager or sound is gone, since killing a timer does not
  // remove a message already queued. Such a tick finds nothing here, and the callers then kill the
  // timer.
  if (!TheDirectSound || TheDirectSound->window != window) return nullptr;
  for (DSSound* sound : TheDirectSound->sounds) {
    if (TimerIdOf(*sound) == timerId) return sound;
  }
  return nullptr;
}

// The derived fields must agree with each other: 2 channels of 16 bits make a 4-byte frame, and
// 44100 frames of 4 bytes make 176400 bytes per second.
WAVEFORMATEX PrimaryFormat() {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = 44100;
  format.nAvgBytesPerSec = 176400;
  format.nBlockAlign = 4;
  format.wBitsPerSample = 16;
  return format;
}

// The first output with a GUID that opens is the one used.
struct DeviceSearch {
  bool found = false;
  GUID guid{};
  SoundDeviceRecord record;
};

// Returning TRUE moves the enumeration on to the next output and FALSE ends it. The entry without
// a GUID stands for the default output, which is passed over here because Initialize falls back to
// it anyway.
BOOL OnOutput(LPGUID guid, const char* description, const char* module, void* context) {
  if (!guid) return TRUE;
  IDirectSound8* probe = nullptr;
  // The device is opened only to prove that it can be, and released at once; Initialize opens it
  // again by its GUID.
  if (FAILED(DirectSoundCreate8(guid, &probe, nullptr))) return TRUE;
  probe->Release();
  auto* search = static_cast<DeviceSearch*>(context);
  search->found = true;
  search->guid = *guid;
  search->record.description = description ? description : "";
  search->record.driverFile = module ? module : "";
  return FALSE;
}

// The output in use, remembered by the initialisation; none means the default one.
bool FindOutput(GUID* guid) {
  DeviceSearch search;
  DirectSoundEnumerateA(OnOutput, &search);
  if (!search.found) return false;
  const SoundDeviceRecord& record = search.record;
  SoundDevices.push_back(record);
  LogPrintf("Sound Driver Name: %s", record.description.c_str());
  if (!record.driverFile.empty()) LogPrintf("Driver File Name: %s", record.driverFile.c_str());
  LogPrintf("Driver Version: %d.%02d.%02d.%04d", static_cast<int>(record.versionHigh >> 16),
            static_cast<int>(record.versionHigh & 0xFFFF),
            static_cast<int>(record.versionLow >> 16),
            static_cast<int>(record.versionLow & 0xFFFF));
  *guid = search.guid;
  return true;
}

}  // namespace

std::string DSErrorText(HRESULT result) {
  // Codes the sound interface shares with every interface keep their general names.
  static constexpr ResultName kNames[] = {
      {DS_OK, "DS_OK"},
      {DSERR_ALLOCATED, "DSERR_ALLOCATED"},
      {DSERR_CONTROLUNAVAIL, "DSERR_CONTROLUNAVAIL"},
      {E_INVALIDARG, "E_INVALIDARG"},
      {DSERR_INVALIDCALL, "DSERR_INVALIDCALL"},
      {E_FAIL, "E_FAIL"},
      {DSERR_PRIOLEVELNEEDED, "DSERR_PRIOLEVELNEEDED"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
      {DSERR_BADFORMAT, "DSERR_BADFORMAT"},
      {E_NOTIMPL, "E_NOTIMPL"},
      {DSERR_NODRIVER, "DSERR_NODRIVER"},
      {DSERR_ALREADYINITIALIZED, "DSERR_ALREADYINITIALIZED"},
      {DSERR_NOAGGREGATION, "DSERR_NOAGGREGATION"},
      {DSERR_BUFFERLOST, "DSERR_BUFFERLOST"},
      {DSERR_OTHERAPPHASPRIO, "DSERR_OTHERAPPHASPRIO"},
      {DSERR_UNINITIALIZED, "DSERR_UNINITIALIZED"},
      {E_NOINTERFACE, "E_NOINTERFACE"},
      {E_POINTER, "E_POINTER"},
  };
  return ResultNameOf(result, kNames);
}

// --- The manager ---

HRESULT DirectSound::Create(HWND window) {
  Destroy();
  auto* manager = new (std::nothrow) DirectSound;
  if (!manager) return E_OUTOFMEMORY;
  // Installed before it is initialised, because Destroy works on the global pointer and must be
  // able to find a half-built manager.
  TheDirectSound = manager;
  const HRESULT result = manager->Initialize(window);
  if (FAILED(result)) Destroy();
  return result;
}

HRESULT DirectSound::CreateOn(HWND window, IDirectSound8* device) {
  Destroy();
  auto* manager = new (std::nothrow) DirectSound;
  if (!manager) {
    // The device reference belongs to this function from the call on, so it is dropped here too;
    // later failures drop it through the manager's Release.
    device->Release();
    return E_OUTOFMEMORY;
  }
  TheDirectSound = manager;
  manager->device = device;
  const HRESULT result = manager->SetUpDevice(window);
  if (FAILED(result)) Destroy();
  return result;
}

void DirectSound::Destroy() {
  DirectSound* manager = TheDirectSound;
  if (!manager) return;
  // Sounds go before the device that made their buffers, and the manager is deleted last because
  // each sound's teardown still uses its window and list.
  manager->DestroyAllSounds();
  manager->Release();
  TheDirectSound = nullptr;
  delete manager;
}

bool DirectSound::IsCreated() { return TheDirectSound != nullptr; }

void DirectSound::Release() {
  if (primary) primary->Release();
  primary = nullptr;
  if (device) device->Release();
  device = nullptr;
}

HRESULT DirectSound::Initialize(HWND owner) {
  SoundDevices.clear();
  GUID guid{};
  const bool found = FindOutput(&guid);
  const HRESULT result = DirectSoundCreate8(found ? &guid : nullptr, &device, nullptr);
  if (FAILED(result)) {
    SoundLogFailure("DirectSound::Initialize", result);
    return result;
  }
  return SetUpDevice(owner);
}

HRESULT DirectSound::SetUpDevice(HWND owner) {
  // Set before any sound exists, since timers are started on this window and ticks are matched
  // against it.
  window = owner;
  // Setting the primary buffer's format below needs at least the priority level. Each later step
  // runs only if the one before it succeeded, so a single check at the end reports whichever
  // failed.
  HRESULT result = device->SetCooperativeLevel(owner, DSSCL_PRIORITY);
  if (SUCCEEDED(result)) {
    DSBUFFERDESC desc{
        sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, {}};
    result = device->CreateSoundBuffer(&desc, &primary, nullptr);
  }
  if (SUCCEEDED(result)) {
    const WAVEFORMATEX format = PrimaryFormat();
    result = primary->SetFormat(&format);
  }
  if (FAILED(result)) SoundLogFailure("DirectSound::Initialize", result);
  return result;
}

// The loop ends because deleting a sound also removes it from the list. That teardown takes the
// same lock again, which works only because the lock is recursive.
void DirectSound::DestroyAllSounds() {
  std::lock_guard lock(SoundLock());
  while (!sounds.empty()) DeleteSound(sounds.front());
}

HRESULT DirectSound::CreateWaveBuffer(uint32_t minimumLength, const char* fileName, DSSound** out,
                                      DWORD flags, float gain) {
  *out = nullptr;
  WAVEFORMATEX format{};
  std::vector<uint8_t> pcm;
  // Stays the result when the decoder returns 0, so a file that cannot be decoded is logged and
  // returned as E_FAIL.
  HRESULT result = E_FAIL;
  // The minimum length only ever lengthens: 1000 decoded bytes with a minimum of 4000 become 4000,
  // while 6000 stay 6000. Unsigned 8-bit samples rest at 0x80, 16-bit ones at 0.
  if (DecodeSoundFile(fileName, &format, &pcm, minimumLength, gain) != 0) {
    // Beyond the decoded bytes the buffer holds silence.
    if (pcm.size() < minimumLength)
      pcm.resize(minimumLength, format.wBitsPerSample == 8 ? 0x80 : 0);
    result = CreateBuffer(out, flags, format, pcm.data(), static_cast<uint32_t>(pcm.size()));
  }
  if (FAILED(result)) {
    LogPrintf("%s: %s \"%s\"", "DirectSound::CreateWaveBuffer", DSErrorText(result).c_str(),
              fileName);
  }
  return result;
}

// On success the caller owns one reference; on failure the output stays null. When data is given
// it must hold at least size bytes, as the whole buffer is filled from it.
HRESULT DirectSound::CreateBuffer(DSSound** out, DWORD flags, const WAVEFORMATEX& format,
                                  const void* data, uint32_t size) {
  *out = nullptr;
  if (!device) return E_FAIL;
  std::lock_guard lock(SoundLock());
  auto* sound = new DSSound;
  sound->references = 1;

  WAVEFORMATEX wave = format;
  // Volume control is added to the caller's flags because ApplyVolume depends on it. Global focus
  // keeps the sound audible when another window has the focus; if the device refuses it, the
  // buffer is tried once more without.
  DSBUFFERDESC desc{
      sizeof(DSBUFFERDESC), flags | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS, size, 0, &wave, {}};
  IDirectSoundBuffer8* created = nullptr;
  HRESULT result = device->CreateSoundBuffer(&desc, &created, nullptr);
  if (FAILED(result)) {
    desc.dwFlags &= ~DSBCAPS_GLOBALFOCUS;
    result = device->CreateSoundBuffer(&desc, &created, nullptr);
  }
  if (SUCCEEDED(result) && data) {
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    result = created->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER);
    if (SUCCEEDED(result)) {
      std::memcpy(part1, data, bytes1);
      // A lock may hand back the buffer in two pieces, the second continuing the data where the
      // first stopped.
      if (part2) std::memcpy(part2, static_cast<const uint8_t*>(data) + bytes1, bytes2);
      created->Unlock(part1, bytes1, part2, bytes2);
    }
  }
  if (SUCCEEDED(result)) {
    void* eight = nullptr;
    // The query adds a reference of its own, so the one from the creation is released below
    // whether or not the query succeeded.
    result = created->QueryInterface(IID_IDirectSoundBuffer8, &eight);
    sound->buffer = static_cast<IDirectSoundBuffer8*>(eight);
  }
  if (created) created->Release();
  if (FAILED(result)) {
    SoundLogFailure("DirectSound::CreateBuffer", result);
    // The sound has no manager yet, so its teardown stops before touching the list or a timer.
    DeleteSound(sound);
    return result;
  }

  sound->bufferBytes = size;
  sounds.push_back(sound);
  sound->id = nextSoundId++;
  sound->manager = this;
  sound->creationFlags = flags;
  // The count goes from 1 to 2 here and back to 1 with the release below, leaving exactly the
  // caller's reference.
  ++sound->references;
  sound->buffer->SetVolume(masterVolume);
  sound->Release();  // the creation reference; the caller keeps its own
  *out = sound;
  return S_OK;
}

HRESULT DirectSound::PlayOnce(const char* fileName, DWORD flags, float gain, LONG volume) {
  DSSound* sound = nullptr;
  const HRESULT result = CreateWaveBuffer(0, fileName, &sound, flags, gain);
  if (FAILED(result)) return result;
  sound->SetVolume(volume);
  // The sound may already be deleted when this returns, so the pointer must not be used
  // afterwards.
  sound->PlayAndDelete();
  return result;
}

DSSound* DirectSound::FindSound(const char* name) {
  if (!name) return nullptr;
  std::lock_guard lock(SoundLock());
  for (DSSound* sound : sounds) {
    if (sound->name == name) return sound;
  }
  return nullptr;
}

bool DirectSound::MoveToFront(DSSound* sound) {
  std::lock_guard lock(SoundLock());
  const auto it = std::find(sounds.begin(), sounds.end(), sound);
  if (it == sounds.end()) return false;
  // Splicing relinks the existing node without copying. It also changes which sound FindSound
  // returns when two share a name, as that search takes the first match.
  sounds.splice(sounds.begin(), sounds, it);
  return true;
}

void DirectSound::SetMasterVolume(LONG volume) {
  masterVolume = volume;
  std::lock_guard lock(SoundLock());
  for (DSSound* sound : sounds) {
    if (sound->appliedMasterVolume == volume) continue;
    sound->appliedMasterVolume = volume;
    sound->ApplyVolume();
  }
}

// The leading :: picks the free function; without it the method would call itself without end.
LONG DirectSound::LinearToVolume(double linear) { return ::LinearToVolume(linear); }

double DirectSound::VolumeToLinear(LONG volume) { return ::VolumeToLinear(volume); }

// --- One sound ---

uint32_t DSSound::Release() {
  // The count is kept in a local because the object no longer exists once DeleteSound has run.
  const uint32_t left = --references;
  if (left == 0) DeleteSound(this);
  return left;
}

void DSSound::Destroy() {
  std::lock_guard lock(SoundLock());
  if (buffer) {
    buffer->Stop();
    buffer->Release();
    buffer = nullptr;
  }
  name.clear();
  // Without a manager the sound was never listed and has no timer, so nothing more is left to
  // undo.
  if (!manager) return;
  if (manager->window) KillTimer(manager->window, TimerIdOf(*this));
  manager->sounds.remove(this);
}

// A cleared name is a success too: nothing was left to copy.
HRESULT DSSound::SetName(const char* text) {
  // A std::string must not be assigned a null pointer, hence the substitution.
  name = text ? text : "";
  return S_OK;
}

LONG DSSound::EffectiveVolume() const {
  const LONG master = manager ? manager->masterVolume : 0;
  // Volumes are attenuations with 0 as the loudest, so the lowest value wins and they do not add
  // up: an own volume of -600 under a master of -1000 gives -1000, not -1600.
  return std::min({ownVolume, appliedMasterVolume, master});
}

HRESULT DSSound::ApplyVolume() {
  if (!buffer) return DSERR_INVALIDCALL;
  return buffer->SetVolume(EffectiveVolume());
}

HRESULT DSSound::SetVolume(LONG volume) {
  if (volume == ownVolume) return S_OK;
  ownVolume = volume;
  return ApplyVolume();
}

HRESULT DSSound::PlayAndDelete() {
  const HRESULT result = buffer ? buffer->Play(0, 0, 0) : DSERR_INVALIDCALL;
  if (FAILED(result)) {
    SoundLogFailure("DSSound::PlayAndDelete", result);
    // A failed start deletes the sound at once, since no timer will do it; the caller must not
    // touch it after either outcome.
    DeleteSound(this);
    return result;
  }
  if (manager && manager->window)
    SetTimer(manager->window, TimerIdOf(*this), 1000, PlayAndDeleteTick);
  return result;
}

// The division drops the remainder, which the last step makes up. From 0 to -250 the step is -2:
// 99 ticks reach -198 and the hundredth sets -250. With 5000 ms the ticks are 50 ms apart.
HRESULT DSSound::Fade(LONG target, uint32_t timeMs) {
  fadeStepsLeft = 100;
  fadeStep = (target - ownVolume) / 100;
  fadeTarget = target;
  const UINT period = timeMs / 100;
  if (period == 0) {
    // Too short for a hundred timer steps: the fade ends at its target at once.
    std::lock_guard lock(SoundLock());
    fadeStepsLeft = 0;
    // Ends an earlier fade that may still be running, which would otherwise go on ticking.
    if (manager && manager->window) KillTimer(manager->window, TimerIdOf(*this));
    if (target == ownVolume) return S_OK;
    ownVolume = target;
    return ApplyVolume();
  }
  if (manager && manager->window) SetTimer(manager->window, TimerIdOf(*this), period, FadeTick);
  return S_OK;
}

HRESULT DSSound::GetLength(double* seconds) {
  *seconds = 0;
  if (!buffer) return DSERR_INVALIDCALL;
  WAVEFORMATEX format{};
  buffer->GetFormat(&format, sizeof format, nullptr);
  // The byte rate is the divisor below, so zero is refused. For example, 352800 bytes at 176400
  // per second last 2 seconds.
  if (format.wFormatTag != WAVE_FORMAT_PCM || format.nAvgBytesPerSec == 0) return DSERR_BADFORMAT;
  *seconds = static_cast<double>(bufferBytes) / format.nAvgBytesPerSec;
  return S_OK;
}

// A looping buffer reports the seconds to its loop end, as a one-shot one does to its end.
HRESULT DSSound::GetCurrentPosition(double* seconds) {
  *seconds = 0;
  if (!buffer) return DSERR_INVALIDCALL;
  DWORD status = 0;
  buffer->GetStatus(&status);
  if (!(status & DSBSTATUS_PLAYING)) return GetLength(seconds);
  DWORD play = 0;
  if (const HRESULT result = buffer->GetCurrentPosition(&play, nullptr); FAILED(result)) {
    SoundLogFailure("DSSound::GetCurrentPosition", result);
    // An unreadable position counts as the start, so the full length is reported instead of an
    // error.
    play = 0;
  }
  WAVEFORMATEX format{};
  buffer->GetFormat(&format, sizeof format, nullptr);
  if (format.nAvgBytesPerSec == 0) return DSERR_BADFORMAT;
  // With 352800 bytes at 176400 per second and the play cursor at 88200, 1.5 seconds are left.
  const double left = (static_cast<double>(bufferBytes) - play) / format.nAvgBytesPerSec;
  *seconds = left > 0 ? left : 0;
  return S_OK;
}

// --- Timer ticks ---

void PlayAndDeleteTick(HWND window, UINT, UINT_PTR timerId, DWORD) {
  // Held from the lookup to the deletion, so no other thread holding the lock can remove the sound
  // in between.
  std::lock_guard lock(SoundLock());
  DSSound* sound = FindByTimer(window, timerId);
  if (!sound) {
    KillTimer(window, timerId);
    return;
  }
  // Zero means not playing, so a sound without a buffer is deleted as well.
  DWORD status = 0;
  if (sound->buffer) sound->buffer->GetStatus(&status);
  if (!(status & DSBSTATUS_PLAYING)) DeleteSound(sound);
}

void FadeTick(HWND window, UINT, UINT_PTR timerId, DWORD) {
  std::lock_guard lock(SoundLock());
  DSSound* sound = FindByTimer(window, timerId);
  if (!sound) {
    KillTimer(window, timerId);
    return;
  }
  // The count drops before the test, so the tick that brings it from 1 to 0 sets the exact target
  // instead of adding another step.
  if (--sound->fadeStepsLeft <= 0) {
    if (sound->fadeTarget != sound->ownVolume) {
      sound->ownVolume = sound->fadeTarget;
      sound->ApplyVolume();
    }
    KillTimer(window, timerId);
    return;
  }
  const LONG next = sound->ownVolume + sound->fadeStep;
  // A distance under 100 gives a step of 0; the buffer is then left alone, but the timer keeps
  // counting down to the final jump.
  if (next == sound->ownVolume) return;
  sound->ownVolume = next;
  sound->ApplyVolume();
}
