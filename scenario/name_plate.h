// Name plates ("mainName.dat"): how the message window shows a speaker's name. The file is an
// array of 72-byte records (name, format, x offset in text heights, ARGB colour); record 0 is the
// default and is never matched by name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct NamePlate {
  std::string name;
  std::string format = "%s";  // at most one "%s" for the name, "%%" for "%"
  int32_t offset = 0;         // in units of the text height
  uint32_t color = 0xFFFFFFFF;
};

inline constexpr size_t kNamePlateRecordSize = 72;

// The whole records of the file; the built-in default {"*", "%s", 0, white} alone when there is no
// whole record. A field without a terminator ends at its size; a format with any conversion other
// than one "%s" and "%%" is logged and becomes "%s".
std::vector<NamePlate> ParseNamePlates(std::span<const uint8_t> bytes);

// The plate of the speaker (byte-exact name among records 1 onward), else record 0; null asks for
// record 0. The file is read on first use and kept.
const NamePlate& FindNamePlate(const char* speaker);

// The plate's format with its "%s" replaced by the name and "%%" by "%", every other byte copied.
std::string FormatNamePlate(std::string_view format, std::string_view name);

// The text a plate shows for the name: the formatted name cut on a character boundary at 255
// bytes.
std::string NamePlateText(const NamePlate& plate, std::string_view name);

// Forgets the table so that the next use reads the file again.
void ForgetNamePlates();
