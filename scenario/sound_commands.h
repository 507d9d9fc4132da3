// Scenario music and sound commands (Part 5.143), as the scenario reset reaches them.
#pragma once

// Stops and drops every named sound effect.
void StopAllSounds();
