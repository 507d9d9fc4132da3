// Puts the bodies of the music, sound and save-point commands into the scenario's service table.
#pragma once

struct scenario_services;

void InstallReplayServices(scenario_services& t);
