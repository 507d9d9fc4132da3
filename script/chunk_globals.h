// The global names a compiled chunk's own top level assigns, read from its dump: what a module
// defines can be known without running any of it.
#pragma once

#include <set>
#include <string>
#include <string_view>

// Fills `names` with every global the chunk's main function assigns (a `function name()` or a
// `name = ...` outside any function); false when the dump is not one this Lua writes.
bool TopLevelGlobalAssignments(std::string_view dump, std::set<std::string>* names);
