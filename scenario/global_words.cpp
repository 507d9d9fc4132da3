// Global words: the values of "Result" and "Code" written into message text.
#include "scenario/global_words.h"

#include <algorithm>
#include <climits>
#include <sstream>

#include "core/log.h"
#include "platform/text/cp932.h"
#include "script/script_vars.h"
#include "services/game_database.h"

namespace {

// Replaces each "#n" by a value taken from "Result" for even n and "Code" for odd n; the pairs
// 0-1, 2-3, 4-5 and 6-7 choose signed, unsigned, floating-point and item-name form.
// ExpandGlobalWords builds the text piece by piece through AppendWithin and stops at the first
// piece that does not fit whole.
const char* WordVariable(int32_t number) { return number % 2 == 0 ? "Result" : "Code"; }

std::string ItemName(const char* variable) {
  const game_database_services& database = GameDatabaseServices();
  const auto id = static_cast<uint32_t>(GetScriptVar(variable));
  return database.item_name(database.resolve_item(id));
}

std::string DoubleText(const char* variable) {
  std::ostringstream out;
  out << GetScriptVarF(variable);
  return out.str();
}

// Appends as much of `piece` as fits the limit; false once something did not fit.
bool AppendWithin(std::string& out, std::string_view piece) {
  const std::string_view kept = CutOnCharacterBoundary(piece, kExpandedTextLimit - out.size());
  out.append(kept);
  return kept.size() == piece.size();
}

}  // namespace

size_t CharacterBytesAt(std::string_view text, size_t at) {
  const bool pair = IsDBCSLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
  return pair ? 2 : 1;
}

std::string_view CutOnCharacterBoundary(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  // The text is longer than the limit here, so the loop stops before its end. With a limit of 4, a
  // single byte followed by two double-byte characters is cut to 3 bytes.
  size_t end = 0;
  while (end + CharacterBytesAt(text, end) <= limit) end += CharacterBytesAt(text, end);
  return text.substr(0, end);
}

int32_t ReadGlobalWordNumber(std::string_view text, size_t& at) {
  int64_t value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // Clamping at each digit keeps the 64-bit product from overflowing, however many digits
    // follow; "4294967298" gives 2147483647 and does not wrap to 2.
    value = std::min<int64_t>(value * 10 + (text[at] - '0'), INT32_MAX);
    ++at;
  }
  return static_cast<int32_t>(value);
}

std::string GetGlobalWord(int32_t number) {
  switch (number) {
    case 0:
    case 1: return std::to_string(GetScriptVar(WordVariable(number)));
    // The same 32 bits read as unsigned: -1 becomes "4294967295".
    case 2:
    case 3: return std::to_string(static_cast<uint32_t>(GetScriptVar(WordVariable(number))));
    case 4:
    case 5: return DoubleText(WordVariable(number));
    case 6:
    case 7: return ItemName(WordVariable(number));
    default: LogPrintf("GetGlobalWord: error. no(%d)", number); return {};
  }
}

std::string ExpandGlobalWords(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    if (text[at] == '#') {
      ++at;
      // All digits belong to the number, so "#12" asks for word 12, which logs and adds nothing.
      if (!AppendWithin(out, GetGlobalWord(ReadGlobalWordNumber(text, at)))) break;
      continue;
    }
    const size_t length = CharacterBytesAt(text, at);
    if (!AppendWithin(out, text.substr(at, length))) break;
    at += length;
  }
  return out;
}
