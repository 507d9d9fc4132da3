// The voice group table, the state word rule and the interim voice-group bodies that read
// section "voice" of the settings store.
#include "services/voice_groups.h"

#include <algorithm>
#include <string>

#include "platform/registry/registry.h"
#include "services/scenario.h"

const std::array<VoiceGroupRow, kVoiceGroupCount + 1> VoiceGroupTable{{
    {1230, 1409, 1, 0, "Ov", "ORVEK"},
    {1232, 1411, 1, 0, "Bt", "BRANTEL"},
    {1235, 1418, 1, 0, "Kv", "KESTOV"},
    {1237, 1420, 1, 0, "Dh", "DOMHALT"},
    {1225, 1404, 0, 0, "Me", "MENS"},
    {1355, 1414, 1, 1, "Zd", "PIROU"},
    {1226, 1415, 1, 1, "Vs", "VESSA"},
    {1227, 1416, 1, 1, "Rn", "RENSA"},
    {1228, 1417, 1, 1, "Tv", "TAVI"},
    {1234, 1412, 0, 1, "La", "LADIES"},
    {0, 0, 0, 0, nullptr, nullptr},
}};

uint32_t MakeVoiceGroupWord(int32_t volume, bool enabled, bool sexSwitchOn) {
  uint32_t word = static_cast<uint32_t>(std::clamp(volume, 0, 100));
  if (!enabled) word |= kVoiceGroupOff;
  if (!sexSwitchOn) word |= kVoiceGroupSexOff;
  return word;
}

namespace interim_voice {
namespace {

uint32_t groupState[kVoiceGroupCount + 1] = {};

// A DWORD of section "voice"; false when the key or value is missing or larger than 4 bytes.
bool ReadVoiceDword(const char* name, uint32_t* value) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\BrenlowWorks\\corvalis_plus\\voice", 0, KEY_READ,
                    &key) != ERROR_SUCCESS) {
    return false;
  }
  uint32_t read = 0;
  uint32_t size = sizeof(read);
  const int32_t result =
      RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<uint8_t*>(&read), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return false;
  *value = read;
  return true;
}

bool SexSwitchOn(const VoiceGroupRow& row) {
  uint32_t on = 1;
  ReadVoiceDword(row.female ? "female" : "male", &on);
  return on != 0;
}

}  // namespace

uint32_t* VoiceGroupState() { return groupState; }

void LoadVoiceTable() {
  for (int group = 0; group < kVoiceGroupCount; ++group) {
    const VoiceGroupRow& row = VoiceGroupTable[group];
    uint32_t word = 0;
    ReadVoiceDword(row.registryName, &word);
    if (SexSwitchOn(row)) {
      word &= ~kVoiceGroupSexOff;
    } else {
      word |= kVoiceGroupSexOff;
    }
    groupState[group] = word;
  }
}

void SetVoiceGroupVolume(int32_t volume, int32_t button, bool enabled) {
  for (int group = 0; group < kVoiceGroupCount; ++group) {
    const VoiceGroupRow& row = VoiceGroupTable[group];
    if (row.button != button) continue;
    groupState[group] = MakeVoiceGroupWord(volume, enabled, SexSwitchOn(row));
    return;
  }
}

}  // namespace interim_voice
