// Voice groups: the state word of each group (section "voice" of the settings), the volume a voice
// file plays at, whether a group has been heard, and the groups' samples for the settings page.
#pragma once

#include <cstdint>
#include <string>

// The group of a voice file name: the first row whose code starts it (any case), else
// kVoiceGroupCount (no group).
int32_t VoiceGroupOf(const char* name);

// The words of the ten groups and of group 10, which stays 0.
uint32_t* VoiceGroupWords();
// Reads the "male" and "female" switches and every group's word; a group without a stored word
// is marked to be initialised by its first voice.
void LoadVoiceSettings();
// From the settings page: the row with that label gets the volume, the switch and its master
// switch as stored now. Nothing is written.
void SetVoiceGroupVolume(int32_t volume, int32_t labelId, bool enabled);

// The volume 0..100 the voice plays at. With `record` the name becomes its group's sample. The
// first ask of a group stores its word 100, which marks it heard.
int32_t GetVoiceVolume(const char* name, bool record);
// The group's word is stored, or the group is not hidden until heard.
bool IsVoiceGroupKnown(const char* name);

void LoadVoiceSamples();
// Writes every sample back under "S_" and the group's key, then forgets them.
void SaveVoiceSamples();
// The group's last voice; false when it has none.
bool GetVoiceSample(int32_t group, std::string& name);

// Forgets the words, the initialisation marks and the samples (for a fresh start).
void ForgetVoiceGroups();
