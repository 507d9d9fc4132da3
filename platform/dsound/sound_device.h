// The sound device: one per run, made by DirectSoundCreate8 on an audio output, or by
// CreatePulledDirectSound8 with no output at all, where the caller pulls the mixed frames itself.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/dsound/dsound_types.h"
#include "platform/dsound/sound_buffer.h"

class AudioOut;

class IDirectSound8 {
 public:
  ULONG AddRef();
  ULONG Release();
  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, IDirectSoundBuffer8** out, void* outer);
  HRESULT SetCooperativeLevel(HWND window, DWORD level);

  // Mixes the next frames into interleaved 16-bit stereo at 44.1 kHz. Only for a device without
  // an audio output (false otherwise: the output pulls on its own thread).
  bool MixInto(int16_t* stereo, size_t frames);

 private:
  friend class IDirectSoundBuffer8;
  friend HRESULT DirectSoundCreate8(LPCGUID device, IDirectSound8** out, void* outer);
  friend HRESULT CreatePulledDirectSound8(IDirectSound8** out);
  IDirectSound8();
  ~IDirectSound8();

  std::atomic<ULONG> references_{1};
  std::atomic<DWORD> level_{0};
  std::shared_ptr<Mixer> mixer_;
  std::unique_ptr<AudioOut> out_;
};

using LPDIRECTSOUND8 = IDirectSound8*;

// Opens the audio output (the default one, or the one an enumerated GUID names) through SDL's
// audio subsystem, 44.1 kHz 16-bit stereo. DSERR_NODRIVER when there is no usable output.
HRESULT DirectSoundCreate8(LPCGUID device, IDirectSound8** out, void* outer);
// A device with no audio output: nothing plays until MixInto pulls the frames.
HRESULT CreatePulledDirectSound8(IDirectSound8** out);

// Lists the audio outputs: first the default one (no GUID, "Primary Sound Driver", no module),
// then every output SDL knows, with a GUID DirectSoundCreate8 accepts and SDL's driver as the
// module. The callback returns FALSE to stop the listing.
using LPDSENUMCALLBACKA = BOOL (*)(LPGUID guid, const char* description, const char* module,
                                   void* context);
HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, void* context);
