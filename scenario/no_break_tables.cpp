/*
 * Steps through Shift-JIS text one character at a time and tests characters against two fixed
 * sets. Each set is written as a literal, converted by SjisText and walked with FirstCharacter, so
 * callers must cut their characters the same way for the codes to match. A set is built once, on
 * the first call of its test.
 */
#include "scenario/no_break_tables.h"

#include <bitset>
#include <cstdint>

#include "platform/text/cp932.h"
#include "platform/text/sjis_text.h"

namespace {

// A character as one number: the byte, or lead byte times 256 plus trail byte.
uint16_t CharacterCode(std::string_view character) {
  if (character.empty()) return 0;
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() < 2) return lead;
  // Bytes 0x81 and 0x41 give 0x8141; a single byte stays below 0x100, so the two kinds cannot
  // collide.
  return static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(character[1]));
}

using CharacterSet = std::bitset<0x10000>;

CharacterSet MakeSet(std::string_view utf8) {
  CharacterSet set;
  for (std::string_view text = SjisText(utf8); !text.empty();) {
    const std::string_view character = FirstCharacter(text);
    set.set(CharacterCode(character));
    text.remove_prefix(character.size());
  }
  return set;
}

}  // namespace

size_t CharacterBytes(std::string_view text) {
  if (text.empty()) return 0;
  if (IsDBCSLeadByte(static_cast<unsigned char>(text[0])) && text.size() > 1 && text[1] != '\0')
    return 2;
  return 1;
}

std::string_view FirstCharacter(std::string_view text) {
  return text.substr(0, CharacterBytes(text));
}

bool IsClosingCharacter(std::string_view character) {
  static const CharacterSet closing = MakeSet(
      "’”′″、。々〉》」』】〕ぁぃぅぇぉっゃゅょゎ゛゜ゝゞァィゥェォッャュョヮヵヶ・ーヽヾ！％），．"
      "：；？］｝‥");
  return !character.empty() && closing.test(CharacterCode(character));
}

bool IsOpeningCharacter(std::string_view character) {
  static const CharacterSet opening = MakeSet("　‘“〈《「『【〔（［｛");
  return !character.empty() && opening.test(CharacterCode(character));
}
