// Voices (Part 5.142). Interim: no voice plays.
#include "scenario/voices.h"

bool IsAnyVoicePlaying() { return false; }

void StopAllVoices() {}
