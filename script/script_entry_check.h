// Whether a script module could be entered by name, found out in a script state of its own before
// anything that depends on the answer changes.
#pragma once

// True when the name is one outside data may give, and the module loads and defines its jump and
// loop functions under that very name (the file lookup ignores case, the functions do not). The
// live scripts, their state and the script error count stay as they were; what is missing is logged.
bool CanEnterScript(const char* name);
