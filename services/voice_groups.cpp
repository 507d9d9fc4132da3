// The voice group table and the state word rule, which the scenario's voices and the settings
// page's voice template share.
#include <algorithm>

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
