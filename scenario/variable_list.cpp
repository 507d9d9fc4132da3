// The variable list "_variable.esc" (Part 5.126).
#include "scenario/variable_list.h"

namespace {

// "グローバル変数インデックス" in Shift-JIS.
constexpr std::string_view kHeader =
    "\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B\x95\xCF\x90\x94\x83\x43\x83\x93\x83\x66\x83\x62\x83"
    "\x4E\x83\x58";

// Fixed ASCII ranges, so a Shift-JIS lead byte is refused whether `char` is signed or not.
bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

// Stops at a carriage return or a line feed, or at the end of the text for a last line without
// either.
size_t LineEnd(std::string_view text, size_t from) {
  const size_t end = text.find_first_of("\r\n", from);
  return end == std::string_view::npos ? text.size() : end;
}

// Looks for the line feed only: in "ab\r\ncd" LineEnd from 0 gives 2 and NextLine gives 4.
size_t NextLine(std::string_view text, size_t from) {
  const size_t end = text.find('\n', from);
  return end == std::string_view::npos ? text.size() : end + 1;
}

// The comment of a variable whose identifier ends at `from`.
std::string CommentAfter(std::string_view text, size_t from) {
  size_t at = text.find('/', from);
  if (at == std::string_view::npos) return std::string();
  while (at < text.size() && (text[at] == '/' || text[at] == ' ' || text[at] == '\t')) ++at;
  return std::string(text.substr(at, LineEnd(text, at) - at));
}

}  // namespace

std::vector<ListedVariable> ParseVariableList(std::string_view text) {
  std::vector<ListedVariable> variables;
  size_t at = 0;
  bool inside = false;
  while (at < text.size()) {
    const size_t end = LineEnd(text, at);
    const std::string_view line = text.substr(at, end - at);
    const size_t next = NextLine(text, at);
    if (!inside) {
      // Only the start of the line is compared, so more text may follow the header. The header
      // line itself yields no variable.
      inside = line.substr(0, kHeader.size()) == kHeader;
    } else if (!line.empty() && line[0] != '/' && IsIdentifierStart(line[0])) {
      size_t length = 1;
      while (length < line.size() && IsIdentifierChar(line[length])) ++length;
      const std::string_view name = line.substr(0, length);
      // The whole identifier is compared: "end" stops the list, while "end_flag" is an ordinary
      // variable.
      if (name == "end") break;
      variables.push_back(ListedVariable{std::string(name), CommentAfter(text, at + length)});
    }
    // `next` is always beyond `at`, so the loop ends.
    at = next;
  }
  return variables;
}
