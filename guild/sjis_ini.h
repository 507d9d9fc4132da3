// An INI text in Shift-JIS read in memory: sections of lines, keys compared without regard to case,
// values trimmed, ';' comment lines and blank lines left out. Scanning steps by whole characters,
// so a trail byte that looks like '[', ']' or '=' never splits a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

class SjisIni {
 public:
  SjisIni(const char* bytes, size_t size);

  // Whether the section is present, and its lines (trimmed) in file order.
  bool HasSection(const char* section) const;
  std::vector<std::string> SectionLines(const char* section) const;
  // The keys of the section in file order (a line without '=' is a key of its own).
  std::vector<std::string> KeyNames(const char* section) const;
  // The value of the first line with that key, trimmed and without enclosing quotes; false, with
  // the value empty, when the key is missing.
  bool Value(const char* section, const char* key, std::string* value) const;
  // The value split at blanks, commas, tabs and line breaks, empty tokens left out.
  std::vector<std::string> ValueList(const char* section, const char* key) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::string> lines;
  };
  const Section* Find(const char* section) const;

  std::vector<Section> sections_;
};

// The key and the value of one section line; a line without '=' is all key.
struct IniEntry {
  std::string key;
  std::string value;
  bool hasValue;
};
IniEntry SplitIniLine(const std::string& line);

}  // namespace pellix
