// UTF-16 and UTF-32 text to UTF-8, for names that outside files store in UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// One character as UTF-8; what is no character (a surrogate, beyond U+10FFFF) becomes '?'.
void AppendUtf8(std::string& out, char32_t c);

// Surrogate pairs are joined; a lone surrogate becomes '?'.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace platform
