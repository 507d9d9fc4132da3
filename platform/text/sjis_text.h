// The system's Japanese texts: written in the source as UTF-8, held by the program as Shift-JIS.
// Every Japanese literal of the game goes through SjisText, converted once and kept for the run.
#pragma once

#include <string_view>

// The CP932 bytes of a UTF-8 literal, zero-terminated; the pointer stays valid until exit.
const char* SjisText(std::string_view utf8);
