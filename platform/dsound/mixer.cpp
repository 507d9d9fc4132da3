// The mix: linear interpolation from each voice's rate to the output rate, per-channel gains from
// volume and pan, a float accumulator per block, and clipping to 16 bits at the end.
#include "platform/dsound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Bounds the accumulator on the stack of MixInto: 2048 floats, or 8 KiB.
constexpr size_t kBlockFrames = 1024;
// About a millisecond of copying at most under the lock at a time.
constexpr size_t kCopyPieceBytes = 64 * 1024;
// 2^-32, which turns the low half of a 32.32 position into a fraction of a frame.
constexpr float kFractionScale = 1.0f / 4294967296.0f;

// Widened before the shift so that no bits are lost. A 22050 Hz voice gets 0x80000000, half a
// frame for each output frame; 44100 Hz gets exactly one.
uint64_t StepFor(DWORD frequency) { return (uint64_t{frequency} << 32) / kMixRate; }

// One frame of a voice as a left and a right sample in 16-bit units. 8-bit samples are unsigned
// around 128; channels beyond two fold in, even ones to the left and odd ones to the right.
template <int Bits, int Channels>
struct Fetch {
  static float Sample(const uint8_t* p, int channel) {
    // Brings 8-bit samples to the 16-bit scale: 128 becomes 0, 0 becomes -32768 and 255 becomes
    // 32512.
    if constexpr (Bits == 8) return (static_cast<float>(p[channel]) - 128.0f) * 256.0f;
    int16_t value;
    std::memcpy(&value, p + channel * 2, 2);
    return static_cast<float>(value);
  }
  static void Frame(const uint8_t* p, int channels, float& left, float& right) {
    if constexpr (Channels == 1) {
      left = right = Sample(p, 0);
    } else if constexpr (Channels == 2) {
      left = Sample(p, 0);
      right = Sample(p, 1);
    } else {
      // Each side is averaged, so that extra channels do not make it louder. Five channels put
      // three on the left and two on the right. This branch serves three channels or more, so
      // neither divisor is zero.
      float sums[2] = {0.0f, 0.0f};
      for (int c = 0; c < channels; ++c) sums[c & 1] += Sample(p, c);
      const int lefts = (channels + 1) / 2;
      const int rights = channels / 2;
      left = sums[0] / static_cast<float>(lefts);
      right = sums[1] / static_cast<float>(rights);
    }
  }
};

// Mixes up to `frames` output frames of one voice; a voice that is not looping stops after its
// last frame and rewinds, so that a later Play starts it again from the beginning.
template <int Bits, int Channels>
void MixVoice(Voice& voice, float* out, size_t frames) {
  using F = Fetch<Bits, Channels>;
  const uint8_t* base = voice.samples.data();
  const int channels = voice.format.nChannels;
  const size_t align = voice.format.nBlockAlign;
  const uint64_t end = uint64_t{voice.frames} << 32;
  const uint32_t last = voice.frames - 1;
  for (size_t i = 0; i < frames; ++i) {
    if (voice.position >= end) {
      if (!voice.looping) break;
      // The remainder keeps the part of the step that overshot the end, so a loop stays in time:
      // position 100.25 of 100 frames becomes 0.25. It also copes with a step longer than the
      // whole voice.
      voice.position %= end;
    }
    const uint32_t index = static_cast<uint32_t>(voice.position >> 32);
    const float fraction = static_cast<float>(voice.position & 0xFFFFFFFFu) * kFractionScale;
    // The neighbour to interpolate towards. A loop blends its last frame into its first, while a
    // single play holds the last frame rather than reading past the samples.
    const uint32_t next = index < last ? index + 1 : (voice.looping ? 0 : last);
    float l0, r0, l1, r1;
    F::Frame(base + index * align, channels, l0, r0);
    F::Frame(base + next * align, channels, l1, r1);
    // Added, not assigned, because all voices share the accumulator. Between 1000 and 2000 at a
    // fraction of 0.25 the sample is 1250 before the gain.
    out[2 * i] += (l0 + (l1 - l0) * fraction) * voice.gainLeft;
    out[2 * i + 1] += (r0 + (r1 - r0) * fraction) * voice.gainRight;
    voice.position += voice.step;
  }
  // Tested again after the loop, so that a voice ending exactly with the block stops now and not
  // one block later. Only the flag is cleared here, since MixBlock is still walking the list that
  // holds the voice.
  if (voice.position >= end && !voice.looping) {
    voice.playing = false;
    voice.position = 0;
  }
}

// Picks the sample layout once per voice and block, which keeps these branches out of the loop
// over frames. Three or more channels share the general version, which takes its count from the
// format.
void MixAny(Voice& voice, float* out, size_t frames) {
  const bool eight = voice.format.wBitsPerSample == 8;
  switch (voice.format.nChannels) {
    case 1: return eight ? MixVoice<8, 1>(voice, out, frames) : MixVoice<16, 1>(voice, out, frames);
    case 2: return eight ? MixVoice<8, 2>(voice, out, frames) : MixVoice<16, 2>(voice, out, frames);
    default:
      return eight ? MixVoice<8, 0>(voice, out, frames) : MixVoice<16, 0>(voice, out, frames);
  }
}

int16_t Clip(float value) {
  // Loud voices can add up beyond 16 bits. Clamping first makes 40000 into 32767, where converting
  // an out-of-range value would not give a defined sample.
  const float clipped = std::clamp(value, -32768.0f, 32767.0f);
  return static_cast<int16_t>(std::lrint(clipped));
}

// Runs under the lock whenever volume or pan changes, so that the mixing loop only multiplies and
// never computes a power.
void UpdateGains(Voice& voice) {
  const float amplitude = AmplitudeOfVolume(voice.volume);
  // The pan attenuates only the far channel, by |pan| hundredths of a decibel.
  voice.gainLeft = amplitude * (voice.pan > 0 ? AmplitudeOfVolume(-voice.pan) : 1.0f);
  voice.gainRight = amplitude * (voice.pan < 0 ? AmplitudeOfVolume(voice.pan) : 1.0f);
}

}  // namespace

float AmplitudeOfVolume(LONG volume) {
  if (volume <= DSBVOLUME_MIN) return 0.0f;
  if (volume >= DSBVOLUME_MAX) return 1.0f;
  // -2000, or -20 dB, gives 0.1, and -600 gives about 0.5.
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

// Starts out silent, which is 0x80 for unsigned 8-bit samples and 0 for 16-bit ones. The block
// align must not be zero, and a partial frame at the end is not counted.
Voice::Voice(const WAVEFORMATEX& wave, DWORD bytes)
    : format(wave),
      samples(bytes, wave.wBitsPerSample == 8 ? 0x80 : 0),
      frames(bytes / wave.nBlockAlign),
      step(StepFor(wave.nSamplesPerSec)) {}

void Mixer::Play(Voice& voice, bool looping) {
  std::lock_guard lock(mutex_);
  // Set before the early return: Play on a voice that is already playing changes its loop mode
  // without listing it twice. The position is untouched, so a stopped voice resumes where it was.
  voice.looping = looping;
  if (voice.playing) return;
  voice.playing = true;
  playing_.push_back(&voice);
}

// Once this returns, the mixer holds no pointer to the voice, and the lock ensures that no mix is
// in progress. The buffer's destructor relies on that before it frees the voice. The position is
// kept.
void Mixer::Stop(Voice& voice) {
  std::lock_guard lock(mutex_);
  voice.playing = false;
  Forget(voice);
}

// The caller must hold the lock, which is not recursive. A voice that is not listed is simply not
// found.
void Mixer::Forget(Voice& voice) { std::erase(playing_, &voice); }

DWORD Mixer::Status(const Voice& voice) {
  std::lock_guard lock(mutex_);
  if (!voice.playing) return 0;
  return DSBSTATUS_PLAYING | (voice.looping ? DSBSTATUS_LOOPING : 0);
}

DWORD Mixer::PlayCursor(const Voice& voice) {
  std::lock_guard lock(mutex_);
  // A looping voice wraps only when its next frame is mixed, so between blocks its position may
  // lie past the end. Frame 101 of 100 is capped to 100, and the remainder then reports 0.
  const uint64_t frame = std::min<uint64_t>(voice.position >> 32, voice.frames);
  return static_cast<DWORD>(frame % voice.frames * voice.format.nBlockAlign);
}

void Mixer::SetPosition(Voice& voice, DWORD bytes) {
  std::lock_guard lock(mutex_);
  // Rounds down to a whole frame and clears the fraction: byte 10 with 4-byte frames is frame 2.
  voice.position = uint64_t{bytes / voice.format.nBlockAlign} << 32;
}

void Mixer::SetVolume(Voice& voice, LONG volume) {
  std::lock_guard lock(mutex_);
  // The range is not checked here; the buffer's SetVolume does that before calling.
  voice.volume = volume;
  UpdateGains(voice);
}

void Mixer::SetPan(Voice& voice, LONG pan) {
  std::lock_guard lock(mutex_);
  voice.pan = pan;
  UpdateGains(voice);
}

LONG Mixer::Volume(const Voice& voice) {
  std::lock_guard lock(mutex_);
  return voice.volume;
}

LONG Mixer::Pan(const Voice& voice) {
  std::lock_guard lock(mutex_);
  return voice.pan;
}

template <typename Copy>
void Mixer::InPieces(const Voice& voice, DWORD offset, DWORD bytes, Copy copy) {
  const size_t size = voice.samples.size();
  // For 100 bytes of samples, offset 90 and 30 bytes to copy, the pieces are 10 bytes at 90 and
  // then 20 bytes at 0.
  size_t at = size == 0 ? 0 : offset % size;
  size_t done = 0;
  while (done < bytes && size > 0) {
    const size_t piece = std::min({size_t{bytes} - done, size - at, kCopyPieceBytes});
    {
      // Released after each piece, so the mixer can run between two of them: a long copy is not
      // atomic as a whole. The size is read without the lock because the samples are never
      // resized.
      std::lock_guard lock(mutex_);
      copy(at, done, piece);
    }
    done += piece;
    at = (at + piece) % size;
  }
}

void Mixer::ReadSamples(const Voice& voice, DWORD offset, uint8_t* out, DWORD bytes) {
  InPieces(voice, offset, bytes, [&](size_t at, size_t index, size_t piece) {
    std::memcpy(out + index, voice.samples.data() + at, piece);
  });
}

void Mixer::WriteSamples(Voice& voice, DWORD offset, const uint8_t* in, DWORD bytes) {
  InPieces(voice, offset, bytes, [&](size_t at, size_t index, size_t piece) {
    std::memcpy(voice.samples.data() + at, in + index, piece);
  });
}

void Mixer::MixBlock(float* accumulator, size_t frames) {
  for (Voice* voice : playing_) MixAny(*voice, accumulator, frames);
  // Finished voices are dropped only after the walk, since erasing during it would invalidate the
  // iteration. The caller holds the lock.
  std::erase_if(playing_, [](const Voice* voice) { return !voice->playing; });
}

void Mixer::MixInto(int16_t* stereo, size_t frames) {
  float accumulator[kBlockFrames * 2];
  // Held across all blocks of the request, so the list of voices and their gains cannot change
  // from outside between them.
  std::lock_guard lock(mutex_);
  while (frames > 0) {
    const size_t count = std::min(frames, kBlockFrames);
    // The voices only add, so each block must start from zero; with nothing playing, the output is
    // silence.
    std::fill_n(accumulator, count * 2, 0.0f);
    MixBlock(accumulator, count);
    for (size_t i = 0; i < count * 2; ++i) stereo[i] = Clip(accumulator[i]);
    stereo += count * 2;
    frames -= count;
  }
}
