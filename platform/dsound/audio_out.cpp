// The SDL side of the output: the subsystem's start and stop, the device, and its pull callback.
#include "platform/dsound/audio_out.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

#include "platform/dsound/mixer.h"

// An open SDL device and the mix its thread pulls; no mixer while it waits for reuse (silence).
struct SdlAudioDevice {
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
  SdlAudioDevice(std::string name, std::shared_ptr<Mixer> mixer)
      : name(std::move(name)), mixer(std::move(mixer)) {}
  ~SdlAudioDevice() {
    if (id != 0) SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Changes the mix under the device's lock, so that the thread never pulls from a stale one.
  void Feed(std::shared_ptr<Mixer> next) {
    SDL_LockAudioDevice(id);
    mixer.swap(next);
    SDL_UnlockAudioDevice(id);
  }

  static void Pull(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    if (!device->mixer) {
      std::memset(stream, 0, static_cast<size_t>(bytes));
      return;
    }
    device->mixer->MixInto(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 4);
  }

  const std::string name;
  std::shared_ptr<Mixer> mixer;
  SDL_AudioDeviceID id = 0;
};

namespace {

// About 23 ms at 44.1 kHz: small enough for a prompt play cursor, large enough for a busy machine.
constexpr Uint16 kDeviceFrames = 1024;

// The one device waiting for reuse, closed at exit by the slot's destruction.
struct WaitingDevice {
  std::mutex lock;
  std::unique_ptr<SdlAudioDevice> device;
};

WaitingDevice& Waiting() {
  static WaitingDevice waiting;
  return waiting;
}

// The waiting device, whatever its output: the caller reuses it or closes it, since some drivers
// open one device at a time.
std::unique_ptr<SdlAudioDevice> TakeWaiting() {
  WaitingDevice& waiting = Waiting();
  std::lock_guard hold(waiting.lock);
  return std::move(waiting.device);
}

std::unique_ptr<SdlAudioDevice> OpenNew(std::shared_ptr<Mixer> mixer, const std::string& name) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  auto device = std::make_unique<SdlAudioDevice>(name, std::move(mixer));
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(kMixRate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kMixChannels;
  wanted.samples = kDeviceFrames;
  wanted.callback = &SdlAudioDevice::Pull;
  wanted.userdata = device.get();
  SDL_AudioSpec obtained{};
  device->id = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &wanted, &obtained, 0);
  if (device->id == 0) return nullptr;
  return device;
}

}  // namespace

std::unique_ptr<AudioOut> AudioOut::Open(std::shared_ptr<Mixer> mixer, const std::string& name) {
  std::unique_ptr<SdlAudioDevice> device = TakeWaiting();
  if (device && device->name == name) {
    device->Feed(std::move(mixer));
  } else {
    device.reset();
    device = OpenNew(std::move(mixer), name);
    if (!device) return nullptr;
  }
  SDL_PauseAudioDevice(device->id, 0);
  return std::unique_ptr<AudioOut>(new AudioOut(std::move(device)));
}

AudioOut::AudioOut(std::unique_ptr<SdlAudioDevice> device) : device_(std::move(device)) {}

AudioOut::~AudioOut() {
  device_->Feed(nullptr);
  std::unique_ptr<SdlAudioDevice> replaced;
  WaitingDevice& waiting = Waiting();
  std::lock_guard hold(waiting.lock);
  replaced = std::move(waiting.device);
  waiting.device = std::move(device_);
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
