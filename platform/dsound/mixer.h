// The software mixer behind every secondary buffer: the voices that play, their gains and cursors,
// and the mix of all playing voices into 44.1 kHz 16-bit stereo frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dsound/dsound_types.h"

// The output format of the mixer, which is also the primary buffer's format.
inline constexpr DWORD kMixRate = 44100;
inline constexpr WORD kMixChannels = 2;
inline constexpr WORD kMixBits = 16;

// The amplitude of a volume in hundredths of a decibel: 10^(v/2000); silence at DSBVOLUME_MIN.
float AmplitudeOfVolume(LONG volume);

// One buffer's samples and the state the mixer advances. The samples never move while the voice
// lives; once the voice is made they change only through the mixer's lock, since a streaming writer
// fills the region the mixer is about to read.
struct Voice {
  Voice(const WAVEFORMATEX& format, DWORD bytes);

  WAVEFORMATEX format;
  std::vector<uint8_t> samples;  // written under the mixer's lock
  uint32_t frames;               // whole frames in the samples

  // Guarded by the mixer's lock.
  bool playing = false;
  bool looping = false;
  uint64_t position = 0;  // in frames, 32.32 fixed point
  uint64_t step = 0;      // frames per output frame, 32.32 fixed point
  LONG volume = DSBVOLUME_MAX;
  LONG pan = DSBPAN_CENTER;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
};

// Shared by the device object, its buffers and the audio thread. Every call takes one short lock;
// the audio thread holds it only while it mixes one block.
class Mixer {
 public:
  void Play(Voice& voice, bool looping);
  void Stop(Voice& voice);
  DWORD Status(const Voice& voice);
  // The play cursor in bytes of the voice's own format: the first frame not yet mixed.
  DWORD PlayCursor(const Voice& voice);
  void SetPosition(Voice& voice, DWORD bytes);
  void SetVolume(Voice& voice, LONG volume);
  void SetPan(Voice& voice, LONG pan);
  LONG Volume(const Voice& voice);
  LONG Pan(const Voice& voice);
  // Copy `bytes` bytes out of or into the samples from `offset` on, wrapping at their end; the lock
  // is taken piece by piece, so that a large copy never holds up the output for long.
  void ReadSamples(const Voice& voice, DWORD offset, uint8_t* out, DWORD bytes);
  void WriteSamples(Voice& voice, DWORD offset, const uint8_t* in, DWORD bytes);

  // Mixes the playing voices into interleaved stereo frames, advancing their cursors.
  void MixInto(int16_t* stereo, size_t frames);

 private:
  void MixBlock(float* accumulator, size_t frames);
  void Forget(Voice& voice);
  // Calls copy(sample offset, piece index, piece bytes) for each piece of the wrapped span.
  template <typename Copy>
  void InPieces(const Voice& voice, DWORD offset, DWORD bytes, Copy copy);

  std::mutex mutex_;
  std::vector<Voice*> playing_;
};
