// The audio output: an SDL audio device at 44.1 kHz 16-bit stereo whose thread pulls the mix.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Mixer;

class AudioOut {
 public:
  // Opens the named output (empty: the default one) and starts pulling from the mixer.
  // Null when SDL's audio cannot start or the output does not open.
  static std::unique_ptr<AudioOut> Open(std::shared_ptr<Mixer> mixer, const std::string& name);
  ~AudioOut();

  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

 private:
  AudioOut(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}
  static void Pull(void* self, uint8_t* stream, int bytes);

  std::shared_ptr<Mixer> mixer_;
  uint32_t device_ = 0;
};

// The outputs SDL knows and SDL's driver name (empty when the audio subsystem does not start).
struct AudioOutputs {
  std::string driver;
  std::vector<std::string> names;
};
AudioOutputs ListAudioOutputs();
