// The shown length of message text: markup stripped, stepping by whole characters so that a trail
// byte equal to "[" or "{" is never read as markup.
#include "scenario/message_page_length.h"

#include <string>

#include "scenario/global_words.h"

namespace {

constexpr size_t kNotFound = std::string_view::npos;

// The offset of the single-byte character `c` from `from`, stepping by character.
size_t MessagePageLengthFindCharacter(std::string_view text, size_t from, char c) {
  for (size_t at = from; at < text.size(); at += CharacterBytesAt(text, at))
    if (text[at] == c) return at;
  return kNotFound;
}

// Each group from `open` to `close` replaced by what `keep` makes of its content; an unclosed
// group drops the rest of the text.
template <typename Keep>
std::string ReplaceGroups(std::string_view text, char open, char close, Keep keep) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    if (text[at] != open) {
      const size_t bytes = CharacterBytesAt(text, at);
      out.append(text.substr(at, bytes));
      at += bytes;
      continue;
    }
    const size_t end = MessagePageLengthFindCharacter(text, at + 1, close);
    if (end == kNotFound) break;
    out.append(keep(text.substr(at + 1, end - at - 1)));
    at = end + 1;
  }
  return out;
}

// A ruby group shows its base; one without "/" shows nothing.
std::string_view RubyBase(std::string_view group) {
  const size_t slash = MessagePageLengthFindCharacter(group, 0, '/');
  return slash == kNotFound ? std::string_view{} : group.substr(0, slash);
}

std::string_view Nothing(std::string_view) { return {}; }

}  // namespace

int32_t GetMessageLength(std::string_view text) {
  const std::string bases = ReplaceGroups(ExpandGlobalWords(text), '{', '}', RubyBase);
  const std::string shown = ReplaceGroups(bases, '[', ']', Nothing);
  return static_cast<int32_t>(shown.size());
}
