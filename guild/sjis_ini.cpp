// Reading an INI text whole: lines, sections and key=value entries.
#include "guild/sjis_ini.h"

#include "platform/text/cp932.h"

namespace pellix {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Trimming by single bytes from the end is sound in Shift-JIS: trail bytes start at 0x40, above
// all four blanks, so half a character is never cut off.
std::string Trimmed(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

// The offset of the first whole character c in the line, or npos.
size_t FindCharacter(const std::string& line, char c) {
  // CharNextA passes both bytes of a double-byte character, so c is compared with first bytes
  // only.
  for (const char* at = line.c_str(); *at != '\0'; at = CharNextA(at)) {
    if (*at == c) return static_cast<size_t>(at - line.c_str());
  }
  return std::string::npos;
}

// A line "[name]" (the name trimmed); false for any other line.
bool SectionName(const std::string& line, std::string* name) {
  // Text after the first ']' is ignored: "[ a ] x" names section "a". A '[' line without ']' is no
  // header and is kept as an ordinary line.
  if (line.empty() || line[0] != '[') return false;
  const size_t close = FindCharacter(line, ']');
  if (close == std::string::npos) return false;
  *name = Trimmed(std::string_view(line).substr(1, close - 1));
  return true;
}

bool IsListSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

SjisIni::SjisIni(const char* bytes, size_t size) {
  std::string_view text(bytes, size);
  // Points into sections_, whose elements may move when it grows, so it is set anew after each
  // push_back.
  Section* current = nullptr;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // A line ends at a zero byte too: the text is read as C strings are.
    std::string line = Trimmed(text.substr(0, end).substr(0, text.substr(0, end).find('\0')));
    // After the last line there is no '\n' left, and the emptied text ends the loop. A zero byte
    // cuts only its own line; reading goes on after the next '\n'.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == ';') continue;
    std::string name;
    if (SectionName(line, &name)) {
      sections_.push_back({std::move(name), {}});
      current = &sections_.back();
    } else if (current != nullptr) {
      // Lines ahead of the first section header belong to no section and are dropped.
      current->lines.push_back(std::move(line));
    }
  }
}

const SjisIni::Section* SjisIni::Find(const char* section) const {
  for (const Section& s : sections_) {
    // Sections of the same name are stored separately and not merged, so only the first is found.
    if (lstrcmpiA(s.name.c_str(), section) == 0) return &s;
  }
  return nullptr;
}

bool SjisIni::HasSection(const char* section) const { return Find(section) != nullptr; }

std::vector<std::string> SjisIni::SectionLines(const char* section) const {
  const Section* s = Find(section);
  return s != nullptr ? s->lines : std::vector<std::string>{};
}

// A line without '=' is listed here, yet Value skips it, so a listed key need not have a value.
std::vector<std::string> SjisIni::KeyNames(const char* section) const {
  std::vector<std::string> keys;
  for (const std::string& line : SectionLines(section)) keys.push_back(SplitIniLine(line).key);
  return keys;
}

bool SjisIni::Value(const char* section, const char* key, std::string* value) const {
  value->clear();
  const Section* s = Find(section);
  if (s == nullptr) return false;
  for (const std::string& line : s->lines) {
    IniEntry entry = SplitIniLine(line);
    if (!entry.hasValue || lstrcmpiA(entry.key.c_str(), key) != 0) continue;
    *value = std::move(entry.value);
    return true;
  }
  return false;
}

// Value removes the enclosing quotes first, so they do not hold a list together: k="a, b" gives
// "a" and "b", the blank after the comma meeting an empty token.
std::vector<std::string> SjisIni::ValueList(const char* section, const char* key) const {
  std::string value;
  std::vector<std::string> tokens;
  if (!Value(section, key, &value)) return tokens;
  std::string token;
  for (const char* at = value.c_str(); *at != '\0';) {
    const char* next = CharNextA(at);
    if (IsListSeparator(*at)) {
      if (!token.empty()) tokens.push_back(std::move(token));
      // A moved-from string has no specified content, so it is cleared before reuse.
      token.clear();
    } else {
      token.append(at, next);
    }
    at = next;
  }
  // The last token has no separator after it to push it.
  if (!token.empty()) tokens.push_back(std::move(token));
  return tokens;
}

IniEntry SplitIniLine(const std::string& line) {
  const size_t equals = FindCharacter(line, '=');
  if (equals == std::string::npos) return {line, {}, false};
  std::string value = Trimmed(std::string_view(line).substr(equals + 1));
  // The length test keeps a lone quote from counting as its own pair. One pair is removed and the
  // blanks inside it stay, since trimming came before.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  // The split is at the first '=', so "a = b=c" gives key "a" and value "b=c".
  return {Trimmed(std::string_view(line).substr(0, equals)), std::move(value), true};
}

}  // namespace pellix
