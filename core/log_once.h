// Lines that a failure would write every frame (a missing script function, a texture that fails to
// load, a missing table) are written once per cause.
#pragma once

#include <string_view>

// True the first time `cause` is asked about in this run; a repeating failure logs only then.
bool FirstTimeOf(std::string_view cause);
