// The audio output: an SDL audio device at 44.1 kHz 16-bit stereo whose thread pulls the mix.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Mixer;
struct SdlAudioDevice;

class AudioOut {
 public:
  // Opens the named output (empty: the default one) and starts pulling from the mixer.
  // Null when SDL's audio cannot start or the output does not open.
  static std::unique_ptr<AudioOut> Open(std::shared_ptr<Mixer> mixer, const std::string& name);
  // The device falls silent and stays open for the next `Open` of its output: closing waits for
  // the device thread's next period (about 46 ms with no sound hardware), and the sound start-up
  // opens each output once to try it and at once again to use it. A device left waiting closes
  // when another output opens or another device takes its place, and at exit.
  ~AudioOut();

  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

 private:
  explicit AudioOut(std::unique_ptr<SdlAudioDevice> device);

  std::unique_ptr<SdlAudioDevice> device_;
};

// The outputs SDL knows and SDL's driver name (empty when the audio subsystem does not start).
struct AudioOutputs {
  std::string driver;
  std::vector<std::string> names;
};
AudioOutputs ListAudioOutputs();
