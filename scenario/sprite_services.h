// The sprite entries of the scenario's service table: the frame loop's advance and auto-draw.
#pragma once

struct scenario_services;

void InstallSpriteServices(scenario_services& services);
