// The pattern of a name-order separator: Shift-JIS text turned into a wide regular expression
// (ECMAScript) once, and searched for in an item's reading.
#pragma once

#include <optional>
#include <regex>
#include <string_view>

namespace orvane {

class separator_pattern_t {
 public:
  // A pattern that does not compile leaves the matcher empty and is logged once, with the name.
  separator_pattern_t(std::string_view pattern, std::string_view name);

  bool compiled() const { return regex_.has_value(); }
  // Any match inside the reading; never one for a pattern that did not compile.
  bool matches(std::string_view reading) const;

 private:
  std::optional<std::wregex> regex_;
};

// The text as wide characters, one per Shift-JIS character.
std::wstring cp932_to_wide(std::string_view text);

}  // namespace orvane
