// The SDL side of the output: the subsystem's start and stop, the device, and its pull callback.
#include "platform/dsound/audio_out.h"

#include <SDL.h>

#include "platform/dsound/mixer.h"

namespace {

// About 23 ms at 44.1 kHz: small enough for a prompt play cursor, large enough for a busy machine.
constexpr Uint16 kDeviceFrames = 1024;

}  // namespace

std::unique_ptr<AudioOut> AudioOut::Open(std::shared_ptr<Mixer> mixer, const std::string& name) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  std::unique_ptr<AudioOut> out(new AudioOut(std::move(mixer)));
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(kMixRate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kMixChannels;
  wanted.samples = kDeviceFrames;
  wanted.callback = &AudioOut::Pull;
  wanted.userdata = out.get();
  SDL_AudioSpec obtained{};
  out->device_ =
      SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &wanted, &obtained, 0);
  if (out->device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

AudioOut::~AudioOut() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOut::Pull(void* self, uint8_t* stream, int bytes) {
  auto* out = static_cast<AudioOut*>(self);
  out->mixer_->MixInto(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 4);
}

AudioOutputs ListAudioOutputs() {
  AudioOutputs outputs;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return outputs;
  const char* driver = SDL_GetCurrentAudioDriver();
  outputs.driver = driver ? driver : "";
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    if (name) outputs.names.emplace_back(name);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return outputs;
}
