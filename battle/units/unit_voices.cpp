/*
 * Picks and plays the sample for a unit's line and keeps a timed queue of other sounds. A request
 * narrows from unit to voice group to table row to one sample, and each stage returns false when
 * it stops the line. Cooldowns and queue both live on the unit but follow different clocks:
 * cooldowns are compared with GetSeconds, the queue with the unit's own voice_clock, which moves
 * only when stepped.
 */
#include "battle/units/unit_voices.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/random_shuffle.h"
#include "battle/unit.h"
#include "battle/units/voice_samples.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "gamedata/field_voice_tables.h"
#include "scenario/voice_groups.h"

namespace orvane::battle {

namespace {

constexpr int32_t kBossRace = 940;
constexpr int32_t kBossVoiceGroup = 999;
constexpr double kCategoryCooldown = 1.0;
constexpr int32_t kCooledCategories[] = {4, 5, 16, 17, 18};
constexpr size_t kNameCount = 4;
constexpr size_t kNameWidth = sizeof(sound::voiceinf_t::file) / kNameCount;
constexpr float kFullWeight = 100.0f;

struct unit_voices_candidate_t {
  std::string name;
  float weight;
};

// The unit row's group wins, then the race, then the boss flag; 0 means the unit has no voice.
int32_t voice_group_of(const unit_t& unit) {
  const int32_t group = unit.info != nullptr ? unit.info->voice_group : 0;
  if (group != 0) return group;
  if (unit.race_id() == kBossRace) return kBossRace;
  return unit.is_boss ? kBossVoiceGroup : 0;
}

bool cools_down(int32_t category) {
  for (const int32_t cooled : kCooledCategories)
    if (cooled == category) return true;
  return false;
}

// The row's names (each a bounded field of its own) that may play, with their volume weights.
std::vector<unit_voices_candidate_t> candidates_of(const sound::voiceinf_t& row, bool voice) {
  std::vector<unit_voices_candidate_t> candidates;
  for (size_t i = 0; i < kNameCount; ++i) {
    const char* field = row.file + i * kNameWidth;
    // The length is bounded by the field's width, because a name that fills it has no terminator
    // and would run on into the next.
    std::string name(field, strnlen(field, kNameWidth));
    if (name.empty()) continue;
    const float weight =
        voice ? static_cast<float>(GetVoiceVolume(name.c_str(), false)) : kFullWeight;
    if (weight > 0.0f) candidates.push_back({std::move(name), weight});
  }
  return candidates;
}

}  // namespace

bool play_unit_voice(unit_t& unit, int32_t category, float volume, float pan) {
  const int32_t group = voice_group_of(unit);
  if (group == 0) return false;
  const double now = GetSeconds();
  if (const auto found = unit.voice_cooldowns.find(category);
      found != unit.voice_cooldowns.end() && now <= found->second) {
    return false;
  }
  if (!play_voice_group(group, category, volume, pan)) return false;
  // Set only after something played, so a failed roll does not block the category. Played at 12.0
  // s, a cooled category is refused up to and including 13.0 s.
  if (cools_down(category)) unit.voice_cooldowns[category] = now + kCategoryCooldown;
  return true;
}

bool play_voice_group(int32_t group, int32_t category, float volume, float pan) {
  if (!(volume > 0.0f) || VoiceLevel <= 0) return false;
  const sound::voiceinf_t* row =
      find_voiceinf(static_cast<uint32_t>(group), static_cast<uint32_t>(category));
  if (row == nullptr) return false;
  // The sign tells a voice from a plain sound and the size is the chance: -0.25 is a sound that
  // plays when the roll is under 0.25. A chance of 1 or more draws no random number.
  const float chance = std::fabs(row->chance);
  if (chance < 1.0f && !(RandomFloat() < chance)) return false;
  return play_voice_row(*row, volume, pan);
}

bool play_voice_row(const sound::voiceinf_t& row, float volume, float pan) {
  const bool voice = row.chance >= 0.0f;
  const int32_t kind = voice ? kVoiceKind : kSoundKind;
  std::vector<unit_voices_candidate_t> candidates = candidates_of(row, voice);
  // The names are tried in shuffled order until one plays, so the rest serve as fallbacks. At
  // volume 0.8 a weight of 50 plays at 0.4.
  if (candidates.size() > 1) random_shuffle_shared(candidates.begin(), candidates.end());
  for (const unit_voices_candidate_t& candidate : candidates) {
    if (play_voice_sample(candidate.name.c_str(), kind, volume * candidate.weight / kFullWeight,
                          pan)) {
      return true;
    }
  }
  return false;
}

void queue_sound(unit_t& unit, const char* name, double delay, float volume) {
  // The clock may restart only while nothing waits, since the queue's keys are times on it. At
  // clock 2.0 a delay of 0.5 gives the key 2.5; a second sound with the same key replaces the
  // first.
  if (unit.voice_queue.empty()) unit.voice_clock = 0.0;
  unit.voice_queue[unit.voice_clock + delay] = {name, volume};
}

void play_queued_voices(unit_t& unit, double step) {
  unit.voice_clock += step;
  while (!unit.voice_queue.empty() && unit.voice_queue.begin()->first <= unit.voice_clock) {
    // Moved out before the entry is erased, since playing still needs the name.
    const unit_t::voice_t voice = std::move(unit.voice_queue.begin()->second);
    unit.voice_queue.erase(unit.voice_queue.begin());
    try_play_unit_voice(voice.name.c_str(), voice.volume, 0.0f);
  }
}

}  // namespace orvane::battle
