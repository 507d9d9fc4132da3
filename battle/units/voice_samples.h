// The units' one-shot sound player: decoded voice lines and sound files kept per game mode, each
// played on a buffer of its own at the kind's volume setting, turned left or right by a pan.
#pragma once

#include <cstdint>

namespace orvane::battle {

inline constexpr int32_t kSoundKind = 0;  // "sound\" at the sound volume setting
inline constexpr int32_t kVoiceKind = 1;  // "voice\" at the voice volume setting

// Plays the named file of the kind once; false when it cannot be decoded, started the same sample
// within the last 0.01 s, or no buffer could be made.
bool play_voice_sample(const char* name, int32_t kind, float volume, float pan);
// A named sound of kind 0 when the volume and the sound volume setting are above 0.
bool try_play_unit_voice(const char* name, float volume, float pan);
// Empties the decoded files; playing buffers hold copies of their own.
void voice_cache_clear();

// The kind's volume setting scaled by the linear volume, in hundredths of a decibel.
int32_t voice_attenuation(int32_t kind, float volume);
// -1 full left .. 1 full right as the buffer's pan, -10000 .. 10000.
int32_t voice_pan(float pan);

// The cache's hash of a file name and kind: 32-bit FNV-1 over the name's signed bytes, exclusive-or
// the kind.
uint32_t voice_cache_hash(const char* name, int32_t kind);

}  // namespace orvane::battle
