// The global save file's two flags, "SystemFlag" and "CompleteFlag", which carry the state of the
// newest automatic save into every load and every fresh start.
#pragma once

// Copies both flags from the global save file into the live variables (the zero value for one the
// file lacks); false, nothing changed, without a readable global file whose variables parse.
bool RestoreGlobalFlags();
