// The game's wildcard match of one name: "*" stands for any run of units, "?" for one unit. File
// searches step by character (a double-byte CP932 character counts as one); the pack archive's
// search steps by byte and folds ASCII letters, as its tables were always searched.
#pragma once

#include <string_view>

namespace platform {

enum class WildcardUnit { kCharacter, kByteFoldingAscii };

// True when the name matches the pattern. By character, other characters must be equal: callers
// that ignore case lower both with LowerCp932 first. Linear in practice: only the last "*" is ever
// retried.
bool WildcardMatch(std::string_view pattern, std::string_view name,
                   WildcardUnit unit = WildcardUnit::kCharacter);

}  // namespace platform
