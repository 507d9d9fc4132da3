// How many bytes a message text shows: what `_GetMsgLength` answers.
#pragma once

#include <cstdint>
#include <string_view>

// The byte length of the text with its global words expanded, each ruby group "{base/ruby}"
// replaced by its base (a group without "/" goes whole) and each colour span "[...]" removed; an
// unclosed group or span drops the rest of the text.
int32_t GetMessageLength(std::string_view text);
