// A sound buffer as the game uses it: the primary buffer that fixes the output format, and static
// secondary buffers filled through Lock and Unlock and played once or looping by the mixer.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/dsound/dsound_types.h"
#include "platform/dsound/mixer.h"

class IDirectSound8;

class IDirectSoundBuffer8 {
 public:
  HRESULT QueryInterface(REFIID iid, void** out);
  ULONG AddRef();
  ULONG Release();

  HRESULT GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, DWORD* sizeWritten);
  HRESULT SetFormat(LPCWAVEFORMATEX format);
  HRESULT GetStatus(DWORD* status);
  // Cursors in bytes of the buffer's own format; the write cursor is where writing is safe again.
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write);
  HRESULT SetCurrentPosition(DWORD position);
  HRESULT GetVolume(LONG* volume);
  HRESULT SetVolume(LONG volume);
  HRESULT GetPan(LONG* pan);
  HRESULT SetPan(LONG pan);
  HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
               DWORD flags);
  HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2);
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
  HRESULT Stop();

 private:
  friend class IDirectSound8;
  // The primary buffer: its owner decides whether the format may be set.
  IDirectSoundBuffer8(IDirectSound8* owner, DWORD flags);
  // A secondary buffer of `bytes` bytes in `format`, which the owner has checked.
  IDirectSoundBuffer8(std::shared_ptr<Mixer> mixer, DWORD flags, const WAVEFORMATEX& format,
                      DWORD bytes);
  ~IDirectSoundBuffer8();

  bool Staged(const void* part, DWORD bytes) const;
  void Commit(const void* part, DWORD bytes);

  std::atomic<ULONG> references_{1};
  DWORD flags_;
  IDirectSound8* owner_ = nullptr;  // primary only; held, so it outlives the primary buffer
  WAVEFORMATEX primaryFormat_{};    // primary only
  std::shared_ptr<Mixer> mixer_;    // secondary only
  std::unique_ptr<Voice> voice_;    // secondary only
  std::vector<uint8_t> staged_;     // the span between Lock and Unlock, empty otherwise
  DWORD stagedOffset_ = 0;          // where in the samples the staged span starts
};

using IDirectSoundBuffer = IDirectSoundBuffer8;
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer8*;
using LPDIRECTSOUNDBUFFER8 = IDirectSoundBuffer8*;

// True when the format is one a secondary buffer can play: PCM, 8 or 16 bits, 1 to 8 channels,
// a block of channels x bits / 8 bytes and a rate within DSBFREQUENCY_MIN..DSBFREQUENCY_MAX.
bool IsPlayableFormat(const WAVEFORMATEX& format);
