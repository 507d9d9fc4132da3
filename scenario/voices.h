// Voices of the scenario: the voices started since the last stop, their volume by group, fades and
// lengths.
#pragma once

#include <cstdint>

struct scenario_services;

// Plays the voice now at its group's volume; a voice of a new page first stops the previous
// page's voices. True also when nothing is to be heard (silent group, skip mode); false when the
// file cannot be played.
bool StartVoice(const char* name);
// `_playvoice`: starts the voice and attaches it to the current backlog entry unless recording is
// off.
void PlayVoice(const char* name);
// Some voice of the voice list still plays.
bool IsAnyVoicePlaying();
// Stops and releases every voice of the list (`_stopvoice`, the page end, the reset).
void StopAllVoices();
// With a name: the voice's length in seconds when it would be heard, else 0. Null: the longest
// time left among the voices still playing.
double GetVoiceTime(const char* name);
// Fades every voice of the list to `percent` of the current voice volume over the seconds.
void FadeVoice(int32_t percent, double seconds);

// The voice and backlog-record entries of the scenario's table.
void InstallVoiceAndBacklogServices(scenario_services& t);
