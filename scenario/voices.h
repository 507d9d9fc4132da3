// Voices (Part 5.142), as the scenario process and the scenario reset reach them.
#pragma once

// Some voice of the voice list still plays.
bool IsAnyVoicePlaying();
// Stops and releases every voice of the list (`_stopvoice`, the page end, the reset).
void StopAllVoices();
