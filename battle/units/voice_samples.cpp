/*
 * Turns a sample name and kind into a sound started once, and works out its level and pan. A
 * request looks up the decoded file in one cache shared by both kinds, decodes it on a miss, then
 * fills a new DirectSound buffer from the kept PCM. The cache entry also carries the time that
 * spaces out repeats of the same sample, so clearing the cache forgets those times too.
 */
#include "battle/units/voice_samples.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/path_table.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "core/volume.h"
#include "media/sound/sound.h"
#include "media/sound/sound_decode.h"
#include "platform/dsound/sound_buffer.h"
#include "scenario/picture_paths.h"

namespace orvane::battle {

namespace {

constexpr double kSameSampleGap = 0.01;
constexpr int32_t kFullLevel = 10000;
constexpr int32_t kPanRange = 10000;
constexpr double kDecibelScale = 3320.0;

struct sample_key_t {
  std::string name;
  int32_t kind;
  bool operator==(const sample_key_t&) const = default;
};

struct sample_key_hash_t {
  size_t operator()(const sample_key_t& key) const {
    return voice_cache_hash(key.name.c_str(), key.kind);
  }
};

struct decoded_sample_t {
  std::vector<uint8_t> pcm;
  WAVEFORMATEX format{};
  // A start is refused until the clock has passed this time; 0 lets a newly decoded sample through
  // once the clock is above 0.
  double next_start = 0.0;
};

using sample_cache_t = std::unordered_map<sample_key_t, decoded_sample_t, sample_key_hash_t>;

sample_cache_t& voice_samples_cache() {
  static sample_cache_t samples = [] {
    sample_cache_t made(8);
    made.max_load_factor(1.0f);
    return made;
  }();
  return samples;
}

// The file of the name under the kind's folder; false for a name that could leave it.
bool sample_path(const char* name, int32_t kind, char* path) {
  // A kind other than kVoiceKind falls back to the sound folder.
  const bool voice = kind == kVoiceKind;
  if (!IsSafePictureName(voice ? "voice" : "sound", name)) return false;
  return BuildPathTo(voice ? PathKey::kVoice : PathKey::kSound, path, name) != nullptr;
}

// The entry of the name and kind, decoded on first use; null when the file cannot be decoded.
decoded_sample_t* find_or_decode(const char* name, int32_t kind) {
  sample_cache_t& samples = voice_samples_cache();
  // The key builds a std::string, so the name must not be null; play_voice_sample checks that
  // first.
  const sample_key_t key{name, kind};
  if (const auto found = samples.find(key); found != samples.end()) return &found->second;
  char path[kPathBufferSize];
  decoded_sample_t sample;
  // The path is filled only when sample_path succeeds, so it has to run before the decode. A
  // failure is not cached, and the next request tries the file again.
  if (!sample_path(name, kind, path) ||
      DecodeSoundFile(path, &sample.format, &sample.pcm, 0, 1.0f) == 0) {
    return nullptr;
  }
  // Map elements keep their address when the table grows, so the returned pointer holds until the
  // cache is cleared.
  return &samples.emplace(key, std::move(sample)).first->second;
}

bool start_buffer(const decoded_sample_t& sample, int32_t kind, float volume, float pan) {
  if (TheDirectSound == nullptr) return false;
  DSSound* sound = nullptr;
  // DirectSound accepts SetPan only on a buffer created with this flag, so both depend on the same
  // test.
  const DWORD flags = pan != 0.0f ? DSBCAPS_CTRLPAN : 0;
  if (FAILED(TheDirectSound->CreateBuffer(&sound, flags, sample.format, sample.pcm.data(),
                                          static_cast<uint32_t>(sample.pcm.size())))) {
    return false;
  }
  if (pan != 0.0f) sound->buffer->SetPan(voice_pan(pan));
  sound->SetVolume(voice_attenuation(kind, volume));
  return SUCCEEDED(sound->PlayAndDelete());
}

}  // namespace

bool play_voice_sample(const char* name, int32_t kind, float volume, float pan) {
  if (name == nullptr) return false;
  decoded_sample_t* sample = find_or_decode(name, kind);
  if (sample == nullptr) return false;
  const double now = GetSeconds();
  if (now <= sample->next_start) return false;
  if (!start_buffer(*sample, kind, volume, pan)) return false;
  // Set only after a successful start, so a failed one does not hold back the next try. A start at
  // 5.00 s refuses the sample up to and including 5.01 s.
  sample->next_start = now + kSameSampleGap;
  return true;
}

bool try_play_unit_voice(const char* name, float volume, float pan) {
  // Written as a negated comparison so that a NaN volume is refused as well.
  if (!(volume > 0.0f) || SeLevel <= 0) return false;
  return play_voice_sample(name, kSoundKind, volume, pan);
}

void voice_cache_clear() { voice_samples_cache().clear(); }

int32_t voice_attenuation(int32_t kind, float volume) {
  // A setting of 10000 gives 0, no attenuation; 7000 gives -3000.
  const int32_t level = (kind == kVoiceKind ? VoiceLevel : SeLevel) - kFullLevel;
  if (volume == 1.0f) return level;
  return LinearToVolume(VolumeToLinear(level) * volume);
}

int32_t voice_pan(float pan) {
  // The ends return early because the logarithm of 0 below would be infinite.
  if (pan <= -1.0f) return -kPanRange;
  if (pan >= 1.0f) return kPanRange;
  if (pan < 0.0f) {
    // A pan of -0.5 gives 3320 * log10(0.5), cut to -999; +0.5 mirrors it to 999. Very near the
    // ends the result passes 10000 and is clamped before the cast.
    const double value = std::trunc(kDecibelScale * std::log10(1.0 + pan));
    return static_cast<int32_t>(std::max(value, -static_cast<double>(kPanRange)));
  }
  if (pan > 0.0f) {
    const double value = -kDecibelScale * std::log10(1.0 - pan);
    return static_cast<int32_t>(std::min(value, static_cast<double>(kPanRange)));
  }
  return 0;
}

uint32_t voice_cache_hash(const char* name, int32_t kind) {
  uint32_t hash = 2166136261u;
  for (const char* c = name; *c != '\0'; ++c) {
    hash *= 16777619u;
    // Bytes from 0x80 up are sign-extended, so they flip the upper 24 bits too: 0xE9 enters as
    // 0xFFFFFFE9.
    hash ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
  }
  return hash ^ static_cast<uint32_t>(kind);
}

}  // namespace orvane::battle
