// Whether a script module could be entered by name, found out from its compiled code alone before
// anything that depends on the answer changes.
#pragma once

// True when the name is one outside data may give, and the module compiles and its top level
// defines its jump and loop functions under that very name (the file lookup ignores case, the
// functions do not). Nothing of the module runs: the live scripts, their state and the script
// error count stay as they were; what is missing is logged.
bool CanEnterScript(const char* name);
