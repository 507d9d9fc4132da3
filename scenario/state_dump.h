// The scenario's state written to the log when Shift+PrintScreen arrives: the save point kept for
// the next save, the process and script stacks, the backlog and the rows of the focused window.
#pragma once

void DumpScenarioState();
