// The device calls: creation on an output or without one, buffer creation with its checks, the
// cooperative level, and the listing of outputs with the GUIDs that name them.
#include "platform/dsound/sound_device.h"

#include <string>

#include "platform/dsound/audio_out.h"

namespace {

// GUIDs of the listed outputs: a fixed tag with the output's number in the first field.
constexpr GUID kOutputTag = {0, 0x6F63, 0x7276, {0x61, 0x6C, 0x69, 0x73, 0x00, 0x00, 0x00, 0x01}};

// Numbers start at 1 because OutputName takes 0 as naming no output: index 0 gives Data1 = 1,
// which OutputName turns back into names[0].
GUID OutputGuid(uint32_t index) {
  GUID guid = kOutputTag;
  guid.Data1 = index + 1;
  return guid;
}

// The output a GUID names; false when it names none of the current outputs.
bool OutputName(const GUID& guid, std::string* name) {
  // Clearing the number in a copy lets one comparison check the remaining fields against the tag
  // before Data1 is used as an index.
  GUID tag = guid;
  tag.Data1 = 0;
  if (!(tag == kOutputTag) || guid.Data1 == 0) return false;
  const AudioOutputs outputs = ListAudioOutputs();
  if (guid.Data1 > outputs.names.size()) return false;
  *name = outputs.names[guid.Data1 - 1];
  return true;
}

HRESULT CheckSecondary(const DSBUFFERDESC& desc) {
  if (!desc.lpwfxFormat) return DSERR_INVALIDPARAM;
  if (desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX)
    return DSERR_INVALIDPARAM;
  if (!IsPlayableFormat(*desc.lpwfxFormat)) return DSERR_BADFORMAT;
  // At least one whole block must fit: 8 channels of 16 bits make a block of 16 bytes.
  if (desc.dwBufferBytes < desc.lpwfxFormat->nBlockAlign) return DSERR_INVALIDPARAM;
  return DS_OK;
}

}  // namespace

IDirectSound8::IDirectSound8() : mixer_(std::make_shared<Mixer>()) {}

// Defined here, where AudioOut is a complete type: the header just declares it, and unique_ptr
// needs the full type to delete it.
IDirectSound8::~IDirectSound8() = default;

ULONG IDirectSound8::AddRef() { return ++references_; }

ULONG IDirectSound8::Release() {
  // The result of the atomic decrement is kept in a local, so a single caller sees 0 and nothing
  // reads the object after the delete.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT IDirectSound8::SetCooperativeLevel(HWND window, DWORD level) {
  if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
  level_ = level;
  return DS_OK;
}

HRESULT IDirectSound8::CreateSoundBuffer(LPCDSBUFFERDESC desc, IDirectSoundBuffer8** out,
                                         void* outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  // A description shorter by one GUID passes too, so code below must not read a GUID at its end.
  if (!desc || desc->dwSize < sizeof(DSBUFFERDESC) - sizeof(GUID)) return DSERR_INVALIDPARAM;
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    *out = new IDirectSoundBuffer8(this, desc->dwFlags);
    return DS_OK;
  }
  if (const HRESULT checked = CheckSecondary(*desc); FAILED(checked)) return checked;
  *out = new IDirectSoundBuffer8(mixer_, desc->dwFlags, *desc->lpwfxFormat, desc->dwBufferBytes);
  return DS_OK;
}

bool IDirectSound8::MixInto(int16_t* stereo, size_t frames) {
  if (out_) return false;
  mixer_->MixInto(stereo, frames);
  return true;
}

HRESULT DirectSoundCreate8(LPCGUID device, IDirectSound8** out, void* outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  std::string name;
  // A null device leaves the name empty, which stands for the default output.
  if (device && !OutputName(*device, &name)) return DSERR_NODRIVER;
  auto* sound = new IDirectSound8;
  sound->out_ = AudioOut::Open(sound->mixer_, name);
  if (!sound->out_) {
    // Drops the one reference the new object started with, which deletes it; *out stays null.
    sound->Release();
    return DSERR_NODRIVER;
  }
  *out = sound;
  return DS_OK;
}

HRESULT CreatePulledDirectSound8(IDirectSound8** out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = new IDirectSound8;
  return DS_OK;
}

HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, void* context) {
  if (!callback) return DSERR_INVALIDPARAM;
  const AudioOutputs outputs = ListAudioOutputs();
  if (!callback(nullptr, "Primary Sound Driver", "", context)) return DS_OK;
  for (uint32_t i = 0; i < outputs.names.size(); ++i) {
    // The GUID lives for one pass of the loop, so a callback that wants to keep it must copy it.
    GUID guid = OutputGuid(i);
    if (!callback(&guid, outputs.names[i].c_str(), outputs.driver.c_str(), context)) break;
  }
  return DS_OK;
}
