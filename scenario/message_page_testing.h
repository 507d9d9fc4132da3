// Test support for the page close: the question whether a voice still plays, answered by the test.
#pragma once

// Null puts the voice list's own answer back.
void SetVoicePlayingQueryForTesting(bool (*query)());
