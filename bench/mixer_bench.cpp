// Mixes 32 playing voices (mixed rates, channels and sample sizes, some looping) for one second of
// output through the pulled device, printing the time taken as a fraction of one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dsound/sound_device.h"

namespace {

// MakeVoice derives each voice from its index alone, so every iteration mixes the same set, built
// and released while timing is paused. Only the MixInto loop lies between the two clock readings.
// Those seconds, summed and divided by the iterations, are the core share directly, because one
// iteration yields one second of output.
constexpr int kVoices = 32;
constexpr size_t kOutputFrames = 44100;

WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
  const WORD align = static_cast<WORD>(channels * bits / 8);
  return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// Two seconds of noise-like samples, so that no voice ends within the measured second.
IDirectSoundBuffer8* MakeVoice(IDirectSound8* device, int index) {
  // Rate and channels both follow the index, so 44100 and 48000 are mono, 22050 and 11025 stereo.
  // Index 1 gives stereo 22050 at 16 bits: 4 bytes a frame, 88200 a second, a buffer of 176400
  // bytes.
  static const DWORD rates[] = {44100, 22050, 48000, 11025};
  WAVEFORMATEX format = Pcm(index % 2 ? 2 : 1, rates[index % 4], index % 3 ? 16 : 8);
  DSBUFFERDESC desc{sizeof(DSBUFFERDESC),
                    DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN,
                    format.nAvgBytesPerSec * 2,
                    0,
                    &format,
                    {}};
  IDirectSoundBuffer8* buffer = nullptr;
  device->CreateSoundBuffer(&desc, &buffer, nullptr);
  void* part = nullptr;
  DWORD bytes = 0;
  buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  auto* p = static_cast<uint8_t*>(part);
  // The product wraps at 32 bits and its bits 13 to 20 become the byte, so the data is the same on
  // every run.
  for (DWORD i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  buffer->Unlock(part, bytes, nullptr, 0);
  buffer->SetVolume(-100 * (index % 20));
  buffer->SetPan(-5000 + 300 * index);
  buffer->Play(0, 0, index % 4 == 0 ? DSBPLAY_LOOPING : 0);
  return buffer;
}

void MixOneSecond(benchmark::State& state) {
  IDirectSound8* device = nullptr;
  CreatePulledDirectSound8(&device);
  std::vector<int16_t> out(kOutputFrames * 2);
  std::vector<IDirectSoundBuffer8*> voices;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Fresh voices each time, as a voice that does not loop lasts only two iterations.
    for (IDirectSoundBuffer8* voice : voices) voice->Release();
    voices.clear();
    for (int i = 0; i < kVoices; ++i) voices.push_back(MakeVoice(device, i));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    // As the output pulls it: blocks of 1024 frames.
    for (size_t done = 0; done < kOutputFrames; done += 1024) {
      // Samples are interleaved stereo, hence done * 2; after 43 full blocks the last one has 68
      // frames.
      device->MixInto(out.data() + done * 2, std::min<size_t>(1024, kOutputFrames - done));
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(out.data());
  }
  const double share = seconds / static_cast<double>(state.iterations());
  state.counters["core_share"] = share;
  std::printf("mixing %d voices for 1 s of output: %.3f %% of one core (target: under 2 %%)\n",
              kVoices, share * 100.0);
  for (IDirectSoundBuffer8* voice : voices) voice->Release();
  device->Release();
}

}  // namespace

BENCHMARK(MixOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
