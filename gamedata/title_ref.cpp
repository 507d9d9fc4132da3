// Title references: the templates take the weapon's or enemy's name in their one "%s" through our
// own formatter, so a data file's template never reaches printf.
#include "gamedata/title_ref.h"

#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "core/log.h"
#include "gamedata/declared_format.h"
#include "gamedata/item_display_name.h"
#include "gamedata/multibyte_order.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/race_tables.h"
#include "gamedata/resolved_item.h"

namespace orvane {
namespace {

constexpr uint32_t kHiddenName = 0x20;

enum class title_text { name, description };

// The view points into the row's own field and is valid only as long as the row.
std::string_view text_of(const titleinf_t& row, title_text which) {
  return which == title_text::name ? field_text(row.name) : field_text(row.description);
}

// The template row's text with `filler` in its one "%s"; a template with any other conversion
// gives an empty text, logged once per row and text.
std::string fill_template(uint32_t template_id, title_text which, std::string_view filler) {
  const titleinf_t* row = find_titleinf(template_id);
  // A missing template row gives an empty text without a log line; only a format error is
  // reported.
  if (row == nullptr) return {};
  const format_arg_t args[] = {filler};
  if (std::optional<std::string> text = format_declared(text_of(*row, which), args)) {
    return std::move(*text);
  }
  static std::set<std::pair<uint32_t, title_text>> reported;
  // emplace tells whether the pair is new, so a row whose name and description both fail is logged
  // twice in all, however often it is asked for.
  if (reported.emplace(template_id, which).second) {
    GetLogStream() << "warning: btlTitle: format error. (" << std::hex << template_id << std::dec
                   << ")\r" << std::endl;
  }
  return {};
}

std::string text_of(const title_ref_t& ref, title_text which) {
  switch (ref.kind()) {
    case title_ref_t::kTableTitle:
      return ref.title ? std::string(text_of(*ref.title, which)) : std::string();
    case title_ref_t::kWeaponTitle: {
      const std::string weapon = item_name(ref.item);
      // An item without a name gives no title at all, rather than a template with a gap in it.
      return weapon.empty() ? std::string()
                            : fill_template(titleinf_t::kWeaponTemplate, which, weapon);
    }
    case title_ref_t::kEnemyTitle:
    case title_ref_t::kOtherEnemyTitle:
      if (ref.race == nullptr) return {};
      // Both enemy kinds fill in the race's name and differ only in the template row.
      return fill_template(ref.kind() == title_ref_t::kEnemyTitle ? titleinf_t::kEnemyTemplate
                                                                  : titleinf_t::kOtherEnemyTemplate,
                           which, field_text(ref.race->name));
    default: return {};
  }
}

}  // namespace

title_ref_t::title_ref_t(uint32_t typed_id) : id(typed_id) {
  // 0x4000000 is kind 4 with number 0, so only kinds 0 to 3 reach the switch and its default
  // stands for the two enemy kinds. For example, 0x2000005 is kind 2, number 5, and looks up race
  // 5.
  if (typed_id >= 0x4000000) return;
  switch (kind()) {
    case kTableTitle: title = find_titleinf(number()); break;
    case kWeaponTitle: item = resolve_item(item_id::from_bits(number())); break;
    default: race = find_raceinf(static_cast<int32_t>(number())); break;
  }
}

std::string title_ref_t::name() const { return text_of(*this, title_text::name); }

std::string title_ref_t::description() const { return text_of(*this, title_text::description); }

std::string title_ref_t::display_name() const {
  // Only table titles have a row of their own to carry the flag; weapon and enemy titles always go
  // on to name().
  if (kind() == kTableTitle && title != nullptr && (title->flags & kHiddenName) != 0) return {};
  return name();
}

bool title_ref_t::fits_slot_0_2() const {
  if (title != nullptr) return (title->flags & 1) != 0;
  // Reached by weapon and enemy titles and by table ids whose row wasn't found: 0x2000005 gives
  // true, 0x2000000 false.
  return number() != 0;
}

}  // namespace orvane
