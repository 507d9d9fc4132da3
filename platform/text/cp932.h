// Shift-JIS (code page 932) text: character stepping, the game's case rules and conversion to and
// from Unicode. Game text stays CP932 bytes everywhere; it is converted only at the platform's edge.
#pragma once

#include <string>
#include <string_view>

// True for the bytes that start a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsDBCSLeadByte(unsigned char byte);

// The next character of a zero-terminated CP932 string; never steps past the terminating zero,
// nor over a zero trail byte.
const char* CharNextA(const char* text);

// Lower-cases character by character: single-byte A-Z, and the full-width Latin, Greek and
// Cyrillic capitals to their small forms. A trail byte is never changed on its own.
std::string LowerCp932(std::string_view text);

// Compares two CP932 strings ignoring case as LowerCp932 does: negative, 0 or positive.
int lstrcmpiA(const char* a, const char* b);

// Conversions through iconv "CP932". Bytes or characters the target cannot hold become '?'.
std::string Cp932ToUtf8(std::string_view text);
std::string Utf8ToCp932(std::string_view text);
std::u32string Cp932ToUtf32(std::string_view text);
