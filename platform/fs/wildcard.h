// The game's wildcard match of one name: "*" stands for any run of characters, "?" for one character,
// a double-byte CP932 character counting as one.
#pragma once

#include <string_view>

namespace platform {

// True when the name matches the pattern. Other characters must be equal: callers that ignore case
// lower both with LowerCp932 first. Linear in practice: only the last "*" is ever retried.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform
