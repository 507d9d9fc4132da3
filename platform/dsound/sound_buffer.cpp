// The buffer calls: checks of their arguments and flags as the interface defines them, with the
// playing state kept by the mixer.
#include "platform/dsound/sound_buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/dsound/sound_device.h"

namespace {

// How far ahead of the play cursor the mixer may already have read: one output block at the
// slowest rate, rounded up to whole frames.
constexpr DWORD kWriteLeadMs = 25;

WAVEFORMATEX OutputFormat() {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = kMixChannels;
  format.nSamplesPerSec = kMixRate;
  format.wBitsPerSample = kMixBits;
  format.nBlockAlign = kMixChannels * kMixBits / 8;
  format.nAvgBytesPerSec = kMixRate * format.nBlockAlign;
  return format;
}

}  // namespace

bool IsPlayableFormat(const WAVEFORMATEX& format) {
  if (format.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
  if (format.nChannels < 1 || format.nChannels > 8) return false;
  if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8) return false;
  return format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

IDirectSoundBuffer8::IDirectSoundBuffer8(IDirectSound8* owner, DWORD flags)
    : flags_(flags), owner_(owner), primaryFormat_(OutputFormat()) {
  owner_->AddRef();
}

IDirectSoundBuffer8::IDirectSoundBuffer8(std::shared_ptr<Mixer> mixer, DWORD flags,
                                         const WAVEFORMATEX& format, DWORD bytes)
    : flags_(flags), mixer_(std::move(mixer)), voice_(std::make_unique<Voice>(format, bytes)) {}

IDirectSoundBuffer8::~IDirectSoundBuffer8() {
  // The mixer lets go of the voice before its samples go away.
  if (voice_) mixer_->Stop(*voice_);
  if (owner_) owner_->Release();
}

HRESULT IDirectSoundBuffer8::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const bool eight = iid == IID_IDirectSoundBuffer8 && voice_;
  if (!eight && !(iid == IID_IDirectSoundBuffer)) return E_NOINTERFACE;
  AddRef();
  *out = this;
  return S_OK;
}

ULONG IDirectSoundBuffer8::AddRef() { return ++references_; }

ULONG IDirectSoundBuffer8::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT IDirectSoundBuffer8::GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated,
                                       DWORD* sizeWritten) {
  const WAVEFORMATEX& own = voice_ ? voice_->format : primaryFormat_;
  if (!format && !sizeWritten) return DSERR_INVALIDPARAM;
  if (!format) {
    *sizeWritten = sizeof(WAVEFORMATEX);
    return DS_OK;
  }
  const DWORD size = std::min<DWORD>(sizeAllocated, sizeof(WAVEFORMATEX));
  std::memcpy(format, &own, size);
  if (sizeWritten) *sizeWritten = size;
  return DS_OK;
}

// The primary buffer takes any format the mixer could play; the output itself stays 44.1 kHz
// 16-bit stereo and converts from every secondary buffer's format.
HRESULT IDirectSoundBuffer8::SetFormat(LPCWAVEFORMATEX format) {
  if (voice_) return DSERR_INVALIDCALL;
  if (!format || !IsPlayableFormat(*format)) return DSERR_BADFORMAT;
  if (owner_->level_ < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
  primaryFormat_ = *format;
  primaryFormat_.nAvgBytesPerSec = format->nSamplesPerSec * format->nBlockAlign;
  primaryFormat_.cbSize = 0;
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = voice_ ? mixer_->Status(*voice_) : DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetCurrentPosition(DWORD* play, DWORD* write) {
  if (!voice_) return DSERR_INVALIDCALL;
  const DWORD cursor = mixer_->PlayCursor(*voice_);
  const DWORD size = static_cast<DWORD>(voice_->samples.size());
  if (play) *play = cursor;
  if (!write) return DS_OK;
  DWORD lead = 0;
  if (mixer_->Status(*voice_) & DSBSTATUS_PLAYING) {
    const uint64_t frames = uint64_t{voice_->format.nSamplesPerSec} * kWriteLeadMs / 1000 + 1;
    lead = static_cast<DWORD>(std::min<uint64_t>(frames * voice_->format.nBlockAlign, size - 1));
  }
  *write = static_cast<DWORD>((uint64_t{cursor} + lead) % size);
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetCurrentPosition(DWORD position) {
  if (!voice_) return DSERR_INVALIDCALL;
  if (position >= voice_->samples.size()) return DSERR_INVALIDPARAM;
  mixer_->SetPosition(*voice_, position);
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetVolume(LONG* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  if (!voice_ || !(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  *volume = mixer_->Volume(*voice_);
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetVolume(LONG volume) {
  if (!voice_ || !(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  mixer_->SetVolume(*voice_, volume);
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetPan(LONG* pan) {
  if (!pan) return DSERR_INVALIDPARAM;
  if (!voice_ || !(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  *pan = mixer_->Pan(*voice_);
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetPan(LONG pan) {
  if (!voice_ || !(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  mixer_->SetPan(*voice_, pan);
  return DS_OK;
}

// The caller writes into a copy of the locked span, which Unlock hands to the mixer under its
// lock: the mixer may be reading those very samples on the output thread meanwhile.
HRESULT IDirectSoundBuffer8::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1,
                                  void** part2, DWORD* bytes2, DWORD flags) {
  if (!voice_) return DSERR_INVALIDCALL;
  if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
  const DWORD size = static_cast<DWORD>(voice_->samples.size());
  if (flags & DSBLOCK_FROMWRITECURSOR) GetCurrentPosition(nullptr, &offset);
  if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  const DWORD first = std::min(bytes, size - offset);
  // A lock that wraps needs somewhere to return its second part.
  if (first < bytes && (!part2 || !bytes2)) return DSERR_INVALIDPARAM;
  // One span at a time: a second lock before the unlock would take the first one's copy.
  if (!staged_.empty()) return DSERR_INVALIDCALL;
  staged_.resize(bytes);
  stagedOffset_ = offset;
  mixer_->ReadSamples(*voice_, offset, staged_.data(), bytes);
  *part1 = staged_.data();
  *bytes1 = first;
  if (part2) *part2 = first < bytes ? staged_.data() + first : nullptr;
  if (bytes2) *bytes2 = first < bytes ? bytes - first : 0;
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) {
  if (!voice_) return DSERR_INVALIDCALL;
  if (staged_.empty() || !Staged(part1, bytes1) || (part2 && !Staged(part2, bytes2)))
    return DSERR_INVALIDPARAM;
  Commit(part1, bytes1);
  if (part2) Commit(part2, bytes2);
  std::vector<uint8_t>().swap(staged_);
  return DS_OK;
}

bool IDirectSoundBuffer8::Staged(const void* part, DWORD bytes) const {
  const uint8_t* begin = staged_.data();
  const uint8_t* end = begin + staged_.size();
  const auto* p = static_cast<const uint8_t*>(part);
  return p >= begin && p <= end && bytes <= static_cast<size_t>(end - p);
}

// The staged bytes go back to the place of the buffer they were copied from.
void IDirectSoundBuffer8::Commit(const void* part, DWORD bytes) {
  const auto* p = static_cast<const uint8_t*>(part);
  const auto index = static_cast<DWORD>(p - staged_.data());
  const uint64_t offset = (uint64_t{stagedOffset_} + index) % voice_->samples.size();
  mixer_->WriteSamples(*voice_, static_cast<DWORD>(offset), p, bytes);
}

// The primary buffer always plays: the output runs whether or not it is asked to.
HRESULT IDirectSoundBuffer8::Play(DWORD reserved, DWORD priority, DWORD flags) {
  if (reserved != 0) return DSERR_INVALIDPARAM;
  if (!voice_) return DS_OK;
  mixer_->Play(*voice_, (flags & DSBPLAY_LOOPING) != 0);
  return DS_OK;
}

HRESULT IDirectSoundBuffer8::Stop() {
  if (voice_) mixer_->Stop(*voice_);
  return DS_OK;
}
