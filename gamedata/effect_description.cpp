// Effect lines by the effect's kind and, for value effects, its type; every word is an interface
// text with its built-in default.
#include "gamedata/effect_description.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "gamedata/ability_tables.h"
#include "gamedata/btl_text.h"
#include "gamedata/description_value.h"

namespace orvane {
namespace {

// Turns an effect record into the text lines shown for an item. An effect without the kDescribed
// flag gives nothing; otherwise its kind picks the path. A value effect is looked up by type in
// kValueEffects, and the row's rule decides how its first and second values become numbers of a
// description_line_t, which texts_of then renders. Cures, status effects and steals skip that
// structure and join their words into a finished string. Words are fetched by number through
// btl_text, with a built-in fallback passed along.
constexpr uint32_t kDescribed = 0x10000;
// Swaps the specific word for the kBadStatus one, but just for value type 16 and status 9;
// elsewhere the flag changes nothing here.
constexpr uint32_t kBadStatusWording = 0x20000;

// The three cure kinds must stay consecutive and in this order, because cure_line uses the
// distance from kHpCure as an array index.
enum effect_kind : int32_t {
  kValueEffect = 10,
  kHpCure = 12,
  kSpCure = 13,
  kMpCure = 14,
  kStatusEffect = 15,
  kSteal = 16,
};

struct interface_word_t {
  uint32_t number;
  const char* fallback;

  std::string text() const { return btl_text(number, fallback); }
};

// How a value effect writes its numbers after its name.
enum class value_rule {
  name_only,
  attack,          // an optional factor in hundredths, then the flat amount
  critical,        // an optional whole factor, then the percentage
  plus,            // first value with its sign
  plus_percent,    // first value with its sign, as a percentage
  plus_hundredth,  // first value x 100 with its sign, as a percentage
  charge,          // first value with its sign, in tenths
  resistance,      // two lines: the share that gets through, and the time factor
};

struct value_effect_t {
  int32_t type;
  interface_word_t name;
  value_rule rule;
};

// Searched from the top by type, so order is free but a type should appear once. Types 27 to 31
// have no row and give no line. The resistances 16 to 22 share the text numbers of the ailments 9
// to 15.
constexpr value_effect_t kValueEffects[] = {
    {1, {190, "ATK"}, value_rule::attack},
    {2, {191, "DEF"}, value_rule::plus_hundredth},
    {3, {192, "AGL"}, value_rule::plus_percent},
    {4, {193, "SPD"}, value_rule::plus_percent},
    {5, {194, "CRT"}, value_rule::critical},
    {6, {196, "CHG"}, value_rule::charge},
    {7, {225, "Super Armor"}, value_rule::name_only},
    {8, {226, "Invincibility"}, value_rule::name_only},
    {9, {198, "Poison"}, value_rule::name_only},
    {10, {199, "Confuse"}, value_rule::name_only},
    {11, {200, "Paralyze"}, value_rule::name_only},
    {12, {201, "Dung"}, value_rule::name_only},
    {13, {202, "Defence Down"}, value_rule::name_only},
    {14, {203, "Quick Down"}, value_rule::name_only},
    {15, {204, "Speed Down"}, value_rule::name_only},
    {16, {198, "Poison"}, value_rule::resistance},
    {17, {199, "Confuse"}, value_rule::resistance},
    {18, {200, "Paralyze"}, value_rule::resistance},
    {19, {201, "Dung"}, value_rule::resistance},
    {20, {202, "DefenceDown"}, value_rule::resistance},
    {21, {203, "QuickDown"}, value_rule::resistance},
    {22, {204, "SpeedDown"}, value_rule::resistance},
    {23, {197, "UCR"}, value_rule::plus_hundredth},
    {24, {187, "HP"}, value_rule::attack},
    {25, {195, "KB"}, value_rule::plus},
    {26, {244, "Auto Heal"}, value_rule::name_only},
    {32, {205, "PAY"}, value_rule::plus_hundredth},
};

constexpr interface_word_t kBadStatus{211, "BadStatus"};

// Size words from the highest bit down.
constexpr interface_word_t kSizeWords[] = {
    {184, "Long"}, {183, "Short"}, {182, "SP"}, {181, "EX"},
    {180, "LL"},   {179, "L"},     {178, "M"},  {177, "S"},
};

// Indexed by status - 1, so status 9 is "poison". The 14 entries match the range that
// status_effect_lines lets through; widening that range needs more words here.
constexpr const char* kStatusKeyWords[] = {
    "offence",       "defence", "quick",   "speed",    "critical", "energy",       "armor",
    "invincibility", "poison",  "confuse", "paralyze", "dung",     "defence_down", "quick_down",
};

std::vector<std::string> texts_of(const std::vector<description_line_t>& lines) {
  std::vector<std::string> texts;
  for (const description_line_t& line : lines) texts.push_back(line.text());
  return texts;
}

// Types 1 and 24 (digits 2) and 5 (whole): the factor second + 1 when there is one, then the flat
// part when it is not 0 or there is no factor either.
void add_factor_and_amount(description_line_t& line, const availinf_t& effect, value_rule rule) {
  const double first = effect.first_value(), second = effect.second_value();
  if (second != 0.0) {
    // The second value is stored as the increase over 1: 0.25 under the attack rule gives a factor
    // of 1.25, and 1 under the critical rule gives 2.
    line.values.push_back(times_factor(second + 1.0, rule == value_rule::attack ? 2 : 0));
  }
  if (first == 0.0 && second != 0.0) return;
  line.values.push_back(rule == value_rule::attack ? plus_number(first) : percentage(first, true));
}

std::vector<description_line_t> resistance_lines(const std::string& name,
                                                 const availinf_t& effect) {
  // The first value is the part held off, so 0.3 is shown as 70 percent getting through.
  description_line_t share{name, {percentage(1.0 - effect.first_value(), false)}};
  share.append(btl_text(41, ""));
  description_line_t time{name, {}};
  // Appended while the line has no value yet, so the text joins the name and stands before the
  // number; in the share line above, the text follows the number as its suffix.
  time.append(btl_text(42, " Time"));
  time.values.push_back(percentage(effect.second_value(), false));
  return {share, time};
}

std::vector<description_line_t> value_effect_lines(const availinf_t& effect) {
  const std::optional<int32_t> type = whole_number(effect.values[0]);
  // When whole_number gives no number, the empty optional equals no row's type, so the effect ends
  // up without a line.
  const auto* row = std::find_if(std::begin(kValueEffects), std::end(kValueEffects),
                                 [&](const value_effect_t& e) { return type == e.type; });
  if (row == std::end(kValueEffects)) return {};
  const bool bad_status = row->type == 16 && (effect.flags & kBadStatusWording) != 0;
  description_line_t line{(bad_status ? kBadStatus : row->name).text(), {}};
  switch (row->rule) {
    case value_rule::name_only: break;
    case value_rule::attack:
    case value_rule::critical: add_factor_and_amount(line, effect, row->rule); break;
    case value_rule::plus: line.values.push_back(plus_number(effect.first_value())); break;
    case value_rule::plus_percent:
      // The value is already in percent and is not scaled: 5 shows as +5%. Under plus_hundredth,
      // 0.05 shows the same.
      line.values.push_back(plus_number(effect.first_value()));
      line.values.back().percent = true;
      break;
    case value_rule::plus_hundredth:
      line.values.push_back(percentage(effect.first_value(), true));
      break;
    case value_rule::charge:
      line.values.push_back(plus_number(effect.first_value()));
      line.values.back().decimals = 10.0;
      break;
    case value_rule::resistance: return resistance_lines(line.name, effect);
  }
  return {line};
}

// The bounds are inclusive and must be tested in rising order. A rate of 0.5 gets the middle word,
// and one above 0.99 gets none, so a sure effect carries no remark.
std::string rate_word(double success_rate) {
  if (success_rate <= 0.3) return btl_text(174, "(low rate)");
  if (success_rate <= 0.6) return btl_text(175, "(middle rate)");
  if (success_rate <= 0.99) return btl_text(176, "(high rate)");
  return {};
}

// Expects a status from 1 to 14, which the caller has checked. The text number is 218 plus the
// status, so status 1 reads text 219; if that comes back empty, the key word stands in.
std::string status_word(int32_t status, uint32_t flags) {
  if ((flags & kBadStatusWording) != 0 && status == 9) return kBadStatus.text();
  std::string word = btl_text(218 + static_cast<uint32_t>(status), "");
  return word.empty() ? kStatusKeyWords[status - 1] : word;
}

// A timed effect imparts its status, though on a decoration the verb is left out; an untimed one
// protects on a decoration and cures on other items.
std::string status_verb(bool given, bool decoration) {
  if (given) return decoration ? std::string() : btl_text(171, "impart");
  return decoration ? btl_text(170, "protect") : btl_text(166, "cure");
}

std::vector<std::string> status_effect_lines(const availinf_t& effect, const item_t& item) {
  const std::optional<int32_t> status = whole_number(effect.values[5]);
  // Guards both the text number and the array index in status_word, so it has to come before the
  // call.
  if (!status || *status < 1 || *status > 14) return {};
  return {rate_word(effect.values[7]) + status_word(*status, effect.flags) +
          status_verb(avail_is_timed(effect), item.decor != nullptr) + item_size_tag(effect)};
}

// Valid for the three cure kinds alone: kind 13 minus kHpCure is 1, which picks "SP". Another kind
// would index outside the array.
std::string cure_line(const availinf_t& effect) {
  constexpr interface_word_t kCured[] = {{187, "HP"}, {188, "SP"}, {189, "MP"}};
  return kCured[effect.kind - kHpCure].text() + btl_text(166, " cure") + item_size_tag(effect);
}

}  // namespace

std::string item_size_tag(const availinf_t& effect) {
  for (int i = 0; i < 8; ++i) {
    // Bit 15 is tested first and pairs with "Long", bit 8 last with "S". Flags holding 0x8100
    // therefore give just the "Long" tag.
    if ((effect.flags & (0x8000u >> i)) != 0) {
      return btl_text(172, "<") + kSizeWords[i].text() + btl_text(173, ">");
    }
  }
  return {};
}

std::vector<std::string> effect_description_lines(const availinf_t& effect, const item_t& item) {
  if ((effect.flags & kDescribed) == 0) return {};
  switch (effect.kind) {
    case kValueEffect: return texts_of(value_effect_lines(effect));
    case kHpCure:
    case kSpCure:
    case kMpCure: return {cure_line(effect)};
    case kStatusEffect: return status_effect_lines(effect, item);
    case kSteal: return {rate_word(effect.values[7]) + btl_text(210, "steal")};
    default: return {};
  }
}

void append_effect_lines(std::vector<std::string>& lines,
                         const std::vector<const availinf_t*>& effects, const item_t& item) {
  // The pointers are dereferenced unchecked, so the list must hold no null. Effects without lines
  // add nothing, and lines already present stay in front.
  for (const availinf_t* effect : effects) {
    const std::vector<std::string> effect_lines = effect_description_lines(*effect, item);
    lines.insert(lines.end(), effect_lines.begin(), effect_lines.end());
  }
}

}  // namespace orvane
