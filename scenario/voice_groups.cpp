// Voice groups: words read from and stored in section "voice", the volume rule and the samples.
#include "scenario/voice_groups.h"

#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>

#include "core/settings.h"
#include "core/settings_store.h"
#include "platform/registry/registry.h"
#include "services/scenario.h"

namespace {

// Keeps a word of volume and switch bits for each voice group and works out how loud a named voice
// plays. VoiceGroupOf finds the group by the name's prefix; names that match none share the extra
// slot kVoiceGroupCount. LoadVoiceSettings fills the words and marks groups with nothing stored,
// which GetVoiceVolume gives their default on first use. The names recorded as samples are loaded
// when first needed and written back by SaveVoiceSamples.
constexpr size_t kSampleBufferSize = 1024;

std::array<uint32_t, kVoiceGroupCount + 1> Words{};
std::array<bool, kVoiceGroupCount + 1> NeedsInit{};
// Empty means not loaded yet, as opposed to loaded with no samples.
std::optional<std::map<int32_t, std::string>> Samples;

bool MasterSwitchOn(const VoiceGroupRow& row) {
  // Starts at 1, so a switch that was never stored counts as on.
  uint32_t on = 1;
  RegReadValue("voice", row.female ? "female" : "male", &on, sizeof on);
  return on != 0;
}

std::string SampleKey(const VoiceGroupRow& row) { return std::string("S_") + row.registryName; }

std::map<int32_t, std::string>& LoadedSamples() {
  if (!Samples) LoadVoiceSamples();
  return *Samples;
}

// The code starts the name, letters compared without regard to case.
bool StartsWithCode(const char* name, const char* code) {
  // A name shorter than the code fails at its terminator, so nothing is read past its end.
  for (; *code != '\0'; ++name, ++code) {
    if (std::tolower(static_cast<unsigned char>(*name)) !=
        std::tolower(static_cast<unsigned char>(*code))) {
      return false;
    }
  }
  return true;
}

bool Audible(uint32_t word) { return (word & (kVoiceGroupOff | kVoiceGroupSexOff)) == 0; }

void MarkHeard(int32_t group) {
  // `group` must have a table row. The extra slot never gets here, because its NeedsInit is never
  // set.
  NeedsInit[group] = false;
  const VoiceGroupRow& row = VoiceGroupTable[group];
  Words[group] = MakeVoiceGroupWord(100, true, MasterSwitchOn(row));
  RegWriteDword("voice", row.registryName, Words[group]);
}

}  // namespace

// The first match wins, so a longer prefix has to stand in the table before a shorter one that
// begins it.
int32_t VoiceGroupOf(const char* name) {
  for (int32_t group = 0; group < kVoiceGroupCount; ++group) {
    if (StartsWithCode(name, VoiceGroupTable[group].prefix)) return group;
  }
  return kVoiceGroupCount;
}

uint32_t* VoiceGroupWords() { return Words.data(); }

void LoadVoiceSettings() {
  for (int32_t group = 0; group < kVoiceGroupCount; ++group) {
    const VoiceGroupRow& row = VoiceGroupTable[group];
    uint32_t word = 0;
    NeedsInit[group] = !RegReadValue("voice", row.registryName, &word, sizeof word);
    // The switch bit is always taken afresh from the master switch, whatever the stored word says.
    if (MasterSwitchOn(row)) {
      word &= ~kVoiceGroupSexOff;
    } else {
      word |= kVoiceGroupSexOff;
    }
    Words[group] = word;
  }
}

// Changes the first group with this button, in memory only; an unknown button changes nothing.
void SetVoiceGroupVolume(int32_t volume, int32_t labelId, bool enabled) {
  for (int32_t group = 0; group < kVoiceGroupCount; ++group) {
    const VoiceGroupRow& row = VoiceGroupTable[group];
    if (row.button != labelId) continue;
    Words[group] = MakeVoiceGroupWord(volume, enabled, MasterSwitchOn(row));
    return;
  }
}

int32_t GetVoiceVolume(const char* name, bool record) {
  if (name == nullptr || name[0] == '\0') return 0;
  // Such names bypass the groups, the recording and even a VoiceLevel of 0.
  if (name[0] == '_') return 100;
  const int32_t group = VoiceGroupOf(name);
  // Recorded before the checks below, so a muted voice also becomes its group's sample.
  if (record) LoadedSamples()[group] = name;
  if (NeedsInit[group]) MarkHeard(group);
  const uint32_t word = Words[group];
  if (VoiceLevel == 0 || name[0] == '*' || !Audible(word)) return 0;
  return static_cast<int16_t>(word & kVoiceGroupVolumeMask);
}

bool IsVoiceGroupKnown(const char* name) {
  const int32_t group = VoiceGroupOf(name != nullptr ? name : "");
  // A name outside the groups counts as known, and must return here since it has no table row.
  if (group == kVoiceGroupCount) return true;
  const VoiceGroupRow& row = VoiceGroupTable[group];
  uint32_t word = 0;
  return RegReadValue("voice", row.registryName, &word, sizeof word) || row.principal == 0;
}

void LoadVoiceSamples() {
  Samples.emplace();
  for (int32_t group = 0; group < kVoiceGroupCount; ++group) {
    char text[kSampleBufferSize] = {};
    uint32_t read = 0;
    const std::string key = SampleKey(VoiceGroupTable[group]);
    if (!RegReadValue("voice", key.c_str(), text, sizeof text, &read)) continue;
    // Bounded by the bytes read, as a stored string may lack its terminator.
    const std::string sample(text, strnlen(text, read));
    if (!sample.empty()) (*Samples)[group] = sample;
  }
}

void SaveVoiceSamples() {
  if (!Samples) return;
  for (const auto& [group, sample] : *Samples) {
    // The extra slot's sample has no table row and so no key to be stored under.
    if (group >= kVoiceGroupCount) continue;
    const std::string key = SampleKey(VoiceGroupTable[group]);
    // The added byte stores the terminator that REG_SZ data should include.
    RegWriteValue("voice", key.c_str(), REG_SZ, sample.c_str(),
                  static_cast<uint32_t>(sample.size() + 1));
  }
  // Dropped after saving; the next use loads them again.
  Samples.reset();
}

bool GetVoiceSample(int32_t group, std::string& name) {
  const std::map<int32_t, std::string>& samples = LoadedSamples();
  const auto found = samples.find(group);
  name = found != samples.end() ? found->second : std::string();
  return !name.empty();
}

void ForgetVoiceGroups() {
  Words.fill(0);
  NeedsInit.fill(false);
  Samples.reset();
}
