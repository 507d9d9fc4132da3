// The default audio renderer on a looping streaming buffer of the sound device. Slots are found from
// the media time, so a gap, a late chunk or a pause never shifts the sound against the pictures.
#include "platform/dshow/audio_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/dsound/sound_device.h"

namespace {

constexpr int64_t kRingFrames = kMovieSampleRate;  // one second
constexpr int64_t kBytesPerFrame = 4;              // 16-bit stereo
// How far ahead of the play cursor a slot may be written: the rest of the ring is still playing.
constexpr int64_t kWriteAhead = kRingFrames * 9 / 10;

std::mutex deviceLock;
IDirectSound8* soundDevice = nullptr;

int64_t FrameOf(double seconds) {
  return static_cast<int64_t>(std::llround(seconds * kMovieSampleRate));
}

}  // namespace

void SetMovieSoundDevice(IDirectSound8* device) {
  std::lock_guard<std::mutex> guard(deviceLock);
  soundDevice = device;
}

std::unique_ptr<MovieAudioOut> MovieAudioOut::Create() {
  std::lock_guard<std::mutex> guard(deviceLock);
  if (soundDevice == nullptr) return nullptr;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = kMovieSampleRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = kBytesPerFrame;
  format.nAvgBytesPerSec = kMovieSampleRate * kBytesPerFrame;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
  desc.dwBufferBytes = static_cast<DWORD>(kRingFrames * kBytesPerFrame);
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer8* buffer = nullptr;
  if (FAILED(soundDevice->CreateSoundBuffer(&desc, &buffer, nullptr)) || buffer == nullptr)
    return nullptr;
  soundDevice->AddRef();
  return std::unique_ptr<MovieAudioOut>(new MovieAudioOut(soundDevice, buffer));
}

MovieAudioOut::MovieAudioOut(IDirectSound8* device, IDirectSoundBuffer8* buffer)
    : device_(device), buffer_(buffer) {}

MovieAudioOut::~MovieAudioOut() {
  buffer_->Stop();
  buffer_->Release();
  device_->Release();
}

void MovieAudioOut::Start(double mediaTime, bool fresh) {
  const int64_t frame = FrameOf(mediaTime);
  if (fresh) {
    void* part = nullptr;
    DWORD bytes = 0;
    if (SUCCEEDED(buffer_->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
      std::memset(part, 0, bytes);
      buffer_->Unlock(part, bytes, nullptr, 0);
    }
    clearedUntil_ = frame;
  }
  buffer_->SetCurrentPosition(static_cast<DWORD>(frame % kRingFrames * kBytesPerFrame));
  buffer_->Play(0, 0, DSBPLAY_LOOPING);
}

void MovieAudioOut::Stop() { buffer_->Stop(); }

HRESULT MovieAudioOut::SetVolume(LONG volume) { return buffer_->SetVolume(volume); }

void MovieAudioOut::ClearAhead(double now) {
  const int64_t until = FrameOf(now) + kWriteAhead;
  if (until <= clearedUntil_) return;
  // A long stall can leave more than the ring behind: clearing the ring once is enough.
  const int64_t from = std::max(clearedUntil_, until - kRingFrames);
  Fill(from, nullptr, until - from);
  clearedUntil_ = until;
}

void MovieAudioOut::Write(const AudioChunk& chunk, double now) {
  ClearAhead(now);
  const int64_t first = FrameOf(chunk.time);
  const auto count = static_cast<int64_t>(chunk.samples.size() / 2);
  const int64_t from = std::max(first, FrameOf(now));
  const int64_t to = std::min(first + count, clearedUntil_);
  if (to <= from) return;
  Fill(from, chunk.samples.data() + (from - first) * 2, to - from);
}

// Copies `count` frames (silence for null) into the slots of absolute frames from `frame` on.
void MovieAudioOut::Fill(int64_t frame, const int16_t* samples, int64_t count) {
  while (count > 0) {
    const int64_t slot = frame % kRingFrames;
    const int64_t run = std::min(count, kRingFrames - slot);
    void* part = nullptr;
    DWORD bytes = 0;
    const auto offset = static_cast<DWORD>(slot * kBytesPerFrame);
    const auto length = static_cast<DWORD>(run * kBytesPerFrame);
    if (FAILED(buffer_->Lock(offset, length, &part, &bytes, nullptr, nullptr, 0))) return;
    if (samples != nullptr) {
      std::memcpy(part, samples, bytes);
      samples += run * 2;
    } else {
      std::memset(part, 0, bytes);
    }
    buffer_->Unlock(part, bytes, nullptr, 0);
    frame += run;
    count -= run;
  }
}
