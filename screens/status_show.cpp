// The character panel: layout at construction, refreshes of what the owner marked stale, and the
// frame's drawing.
#include "screens/status_show.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/utilities.h"
#include "gamedata/action_tables.h"
#include "gamedata/btl_text.h"
#include "gamedata/item_descriptions.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_effects.h"
#include "gamedata/item_tables.h"
#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "media/fonts/d3d_font.h"
#include "modes/dialog_helpers.h"
#include "script/script_vars.h"
#include "services/guild_hall.h"

namespace orvane::usual {
namespace {

// Lays out and draws a character panel with its texts, equipment, item slots and owned items.
// Construction fixes every position from scale and origin and reads the rank, reliability, money
// and owned items once. Everything else is refreshed on demand: an owner sets stats_level,
// titles_stale or slots_stale, and the next draw runs the matching refresh, then rebuilds the text
// entries if stats or titles changed. Slots and owned items share one entry type, addressed by
// kind (0 slot, 1 list) and index, with {0, -1} for none.
constexpr D3DCOLOR kWhite = 0xffffffff;
constexpr uint32_t kHoverImage = 503;
constexpr uint32_t kSelectionImage = 502;
constexpr uint32_t kClosingImage = 338;
constexpr int32_t kSmallestTitleHeight = 5;

item_id id_bits(const item_t& item) { return item_id::from_bits(item.id); }

// The grid's order: battle order numbers, then item sort numbers, then the ids.
bool list_before(const item_t& a, const item_t& b) {
  // A key decides only when both records exist and their numbers differ. Items with equal order
  // numbers and sort numbers 20 and 10 come out 10 first; if those match too, the ids decide.
  if (a.extra != nullptr && b.extra != nullptr && a.extra->order_number != b.extra->order_number)
    return a.extra->order_number < b.extra->order_number;
  if (a.info != nullptr && b.info != nullptr && a.info->sort_number != b.info->sort_number)
    return a.info->sort_number < b.info->sort_number;
  return item_less(id_bits(a), id_bits(b));
}

std::string format_int(int64_t value) { return std::to_string(value); }

// The text is measured here and the entry stores its final position, so a changed string or font
// needs a new entry. Empty text or a missing font adds nothing.
void add_outlined(const SharedFont& font, text_alignment_t alignment, text_entries_t& entries,
                  text_position_t at, const std::string& text) {
  if (text.empty() || !font) return;
  const text_offset_t offset = measure_text_offset(text.c_str(), *font, alignment);
  entries.push_back({font, at.x + offset.dx, at.y + offset.dy, text, kWhite, kOpaqueBlack});
}

}  // namespace

// Ties go to the even hundredth. 12.3456 becomes 1234.56, then 1235, then 12.35.
float round_to_hundredths(float value) {
  const float hundredth = 0.01f;
  const float q = RoundHalfEvenF(value / hundredth);
  return q * hundredth;
}

void set_quad_from_file(image_quad_t& quad, const char* name, screen_point_t point, float scale) {
  auto source = std::make_shared<image_source_t>();
  source->load(name, point, screen_point_t{NAN, NAN}, image_source_t::rect_t{NAN, NAN, NAN, NAN},
               scale);
  quad.reset(source);
}

// The panel's scale and its slot and list origins must be set before an entry is made, as centre
// and hit are worked out from them here. An itemless list entry gets the closing picture, but an
// empty slot gets no icon at all, so users of icon must test it.
status_show_t::food_t::food_t(entry_ref ref, const item_t& item, int32_t count,
                              const status_show_t& panel)
    : kind(ref.kind),
      index(ref.index),
      item(item),
      count(count),
      centre(panel.entry_position(ref)) {
  // The widths equal the spacing in entry_position, so neighbouring boxes touch without gaps. At
  // scale 1 and origin 0, slot 0 covers x from 508.5 to 543.5 and slot 1 begins at 543.5.
  const float width = (kind == 0 ? 35.0f : 32.0f) * panel.scale;
  const float height = 32.0f * panel.scale;
  hit = {centre.x - width / 2, centre.y - height / 2, centre.x + width / 2, centre.y + height / 2};
  if (!is_no_item(item))
    icon = std::make_unique<numbered_item_icon_t>(count, item, centre, panel.scale);
  else if (kind == 1)
    icon = std::make_unique<image_item_icon_t>(kClosingImage, centre, panel.scale);
}

text_position_t status_show_t::layout(float x, float y) const {
  return {static_cast<int32_t>(RoundHalfEvenF(scale * x + origin.x)),
          static_cast<int32_t>(RoundHalfEvenF(scale * y + origin.y))};
}

// The height is truncated where layout rounds: 15 at scale 1.25 is 18.75 and asks for a font of
// 18.
SharedFont status_show_t::font(float height) const {
  return GetSharedFont(static_cast<int32_t>(scale * height), kInterfaceFaceGothic, true);
}

// The order matters: anchors come first, the click boxes are derived from them, entries need the
// origins, and the texts need all of it. A null user leaves reliability and money blank and the
// list with just its closing entry.
status_show_t::status_show_t(float scale, std::shared_ptr<user_t> user, screen_point_t origin)
    : scale(scale), origin(origin), user_(std::move(user)) {
  rank_font_ = font(20);
  reliability_font_ = money_font_ = font(15);
  level_font_ = font(24);
  next_level_font_ = font(16);
  hp_font_ = font(22);
  power_font_ = critical_font_ = font(20);
  line_font_ = font(14);
  name_font_ = font(20);
  first_line_font_ = font(16);
  // The base height and font are kept apart from title_height and title_font, which refresh_titles
  // may shrink, so each refresh can start again from full size.
  title_base_height_ = static_cast<int32_t>(scale * 16);
  title_base_font_ = font(16);
  title_font = title_base_font_;
  title_height = title_base_height_;

  // Pairs a position member with its design coordinates, so that one loop can place every text
  // anchor.
  struct anchor_t {
    text_position_t status_show_t::*member;
    float x, y;
  };
  static constexpr anchor_t kAnchors[] = {
      {&status_show_t::rank_at_, 168, 374},       {&status_show_t::reliability_at_, 194, 408},
      {&status_show_t::money_at_, 194, 438},      {&status_show_t::level_at_, 134, 110},
      {&status_show_t::next_level_at_, 110, 136}, {&status_show_t::hp_at_, 110, 192},
      {&status_show_t::power_at_, 110, 214},      {&status_show_t::critical_at_, 110, 234},
      {&status_show_t::lines_at_, 56, 260},       {&status_show_t::weapon_name_at_, 458, 90},
      {&status_show_t::decor_name_at_, 458, 136}, {&status_show_t::first_line_at_, 762, 96},
      {&status_show_t::title_at_, 44, 94},
  };
  for (const anchor_t& anchor : kAnchors) this->*anchor.member = layout(anchor.x, anchor.y);
  line_step_ = static_cast<int32_t>(RoundHalfEvenF(scale * 15));
  title_width_limit_ = static_cast<int32_t>(RoundHalfEvenF(scale * 356));
  const auto point = [&](float x, float y) {
    const text_position_t p = layout(x, y);
    return screen_point_t{static_cast<float>(p.x), static_cast<float>(p.y)};
  };
  slot_origin_ = point(526, 254);
  list_origin_ = point(450, 298);
  weapon_icon_at_ = point(439, 93);
  decor_icon_at_ = point(439, 139);
  const auto snap = [](float v) { return RoundHalfEvenF(v); };
  // Reaches 34 units left of the name to take in the icon, and right to just past the first line's
  // anchor. At scale 1 and origin 0 the weapon box is 424, 77 to 766, 114 and the decor box starts
  // below it at 123.
  const auto box = [&](text_position_t name) {
    return rect_t{snap(name.x - 34 * scale), snap(name.y - 13 * scale),
                  snap(first_line_at_.x + 4 * scale), snap(name.y + 24 * scale)};
  };
  weapon_box = box(weapon_name_at_);
  decor_box = box(decor_name_at_);
  // The title is drawn upward from its anchor, so the box lies mostly above it: 44, 60 to 398, 97
  // at scale 1 and origin 0.
  title_box = {snap(static_cast<float>(title_at_.x)), snap(title_at_.y - 34 * scale),
               snap(title_at_.x + title_width_limit_ - 2 * scale), snap(title_at_.y + 3 * scale)};
  // The order is weapon, decor, title; the status page picks its hover positions by these indexes.
  owner_points = {screen_point_t{scale * 595 + origin.x, scale * 96 + origin.y},
                  screen_point_t{scale * 595 + origin.x, scale * 142 + origin.y},
                  screen_point_t{scale * 220 + origin.x, scale * 77 + origin.y}};

  // Slots start empty and are filled by refresh_slots, which assigns into these same objects, so
  // pointers to them stay valid.
  for (int32_t i = 0; i < 5; ++i) slots[i] = std::make_unique<food_t>(entry_ref{0, i}, *this);
  digit_images();

  rank_text = format_int(GetScriptVar("GuildRank"));
  if (user_ != nullptr) {
    reliability_text = format_int(user_->reliability);
    money_text = format_int(user_->money);
    std::vector<std::pair<item_t, int32_t>> owned;
    for (const auto& [id, stock] : user_->items) {
      // The had flag decides, not the count: an item with had set and a count of 0 is still
      // listed.
      if (!stock.had) continue;
      const item_t item = resolve_item(id);
      // Dropping items that lack either record also means list_before compares every pair by the
      // same keys, giving std::sort the consistent order it requires.
      if (item.info == nullptr || item.extra == nullptr) continue;
      owned.emplace_back(item, stock.count);
    }
    std::sort(owned.begin(), owned.end(),
              [](const auto& a, const auto& b) { return list_before(a.first, b.first); });
    for (const auto& [item, count] : owned)
      list.push_back(std::make_unique<food_t>(entry_ref{1, static_cast<int32_t>(list.size())}, item,
                                              count, *this));
  }
  // The closing entry's index equals the number of items listed, for example 23 after items 0 to
  // 22, and the list is never empty.
  empty_entry = {1, static_cast<int32_t>(list.size())};
  list.push_back(std::make_unique<food_t>(empty_entry, *this));
  // Places the rank, reliability and money, which no refresh sets.
  rebuild_texts();
}

// The index must not be negative, because it is read as unsigned; set_hover handles {0, -1} before
// calling here. At scale 1 and origin 0, slot 2 is centred on x 526 + 70 = 596. List entries fill
// a row of kListColumns, then start the next.
screen_point_t status_show_t::entry_position(entry_ref ref) const {
  const auto index = static_cast<uint32_t>(ref.index);
  if (ref.kind == 0)
    return {slot_origin_.x + 35 * scale * static_cast<float>(index), slot_origin_.y};
  return {list_origin_.x + 32 * scale * static_cast<float>(index % kListColumns),
          list_origin_.y + 32 * scale * static_cast<float>(index / kListColumns)};
}

// Any index outside the slots or the list gives null, including the -1 of the "no entry"
// reference.
status_show_t::food_t* status_show_t::find_entry(entry_ref ref) {
  if (ref.index < 0) return nullptr;
  const auto index = static_cast<size_t>(ref.index);
  if (ref.kind == 0) return index < slots.size() ? slots[index].get() : nullptr;
  if (ref.kind == 1) return index < list.size() ? list[index].get() : nullptr;
  return nullptr;
}

void status_show_t::set_hover(entry_ref ref) {
  if (ref == entry_ref{0, -1}) {
    hover_frame.clear();
    hover_ref = ref;
    return;
  }
  // A repeated reference keeps its frame; if the frame is empty because the image was not found,
  // the lookup is tried again.
  if (ref == hover_ref && !hover_frame.empty()) return;
  // Recorded before the image lookup, because the status page reads hover_ref to learn which entry
  // was pressed, frame or not.
  hover_ref = ref;
  const imageinf_t* record = find_imageinf(kHoverImage);
  if (record == nullptr) {
    hover_frame.clear();
    return;
  }
  hover_frame = image_quad_t(record, entry_position(ref), scale);
}

// Returns true only when the call clears the selection; selecting an entry returns false, as does
// a reference to none.
bool status_show_t::set_selection(entry_ref ref, bool hide) {
  if (selected != nullptr) {
    // Undoes an earlier hide, so an icon made invisible while selected comes back when the
    // selection moves or ends.
    if (selected->icon) selected->icon->set_alpha(1.0f);
    selected = nullptr;
  }
  if (ref.index == -1) {
    selection_ref = {0, -1};
    selection_frame.clear();
    return true;
  }
  food_t* entry = find_entry(ref);
  if (entry == nullptr) return false;
  selection_ref = ref;
  const imageinf_t* record = find_imageinf(kSelectionImage);
  if (record != nullptr)
    selection_frame = image_quad_t(record, entry->centre, scale);
  else
    selection_frame.clear();
  selected = entry;
  if (hide && entry->icon) entry->icon->set_alpha(0.0f);
  return false;
}

// Level 2 also renews the portrait, level and experience; the numbers, equipment and lines below
// are redone at either level. Without a character all of these are blanked.
void status_show_t::refresh_stats() {
  if (stats_level == 2) {
    if (unit != nullptr) {
      const imageinf_t* record =
          unit->player_record != nullptr ? find_imageinf(unit->player_record->portrait) : nullptr;
      if (record != nullptr)
        portrait = image_quad_t(record, origin, scale);
      else
        portrait.clear();
      level_text = format_int(unit->level.level);
      int64_t needed = 0;
      // Experience still missing to the next level: a total of 1200 with 950 gained shows 250. At
      // the level cap, or without a curve, it stays 0, and the 64-bit casts let the difference go
      // negative before it is raised to 0.
      if (unit->level.level < unit->level.level_cap && unit->level.curve != nullptr)
        needed = static_cast<int64_t>(unit->level.total(unit->level.level + 1)) -
                 static_cast<int64_t>(unit->level.exp);
      next_level_text = format_int(std::max<int64_t>(needed, 0));
    } else {
      portrait.clear();
      level_text.clear();
      next_level_text.clear();
    }
  }
  if (unit != nullptr) {
    double influence[5] = {};
    // A missing service or a failed call counts as no influence at all, whatever the call may have
    // written.
    if (GuildHallServices().GetInfluence == nullptr || !GuildHallServices().GetInfluence(influence))
      std::fill(std::begin(influence), std::end(influence), 0.0);
    const unit_stats_t base = unit->stats();
    float hp = unit->max_hp(base.hp);
    float crit = rounded_critical_bonus(*unit);
    // Health influence is a percentage: 15 turns 200 into 230. The critical one is added as plain
    // points.
    if (influence[2] != 0) hp = static_cast<float>(1 + influence[2] * 0.01) * hp;
    if (influence[4] != 0) crit = static_cast<float>(influence[4] + crit);
    // The percentage is applied to the base power before power_from works out the result, not to
    // the finished power.
    const float power = influence[3] != 0
                            ? unit->power_from(static_cast<float>(
                                  base.power * static_cast<float>(1 + influence[3] * 0.01)))
                            : unit->power();
    crit = unit->offset_critical + crit;
    hp_text = format_int(std::max(1, static_cast<int32_t>(RoundHalfEvenF(hp))));
    power_text = format_int(std::max(0, static_cast<int32_t>(RoundHalfEvenF(power))));
    // Rounded, then kept within 0 and 99.99, so 100 or more shows as 99.99%.
    float shown = round_to_hundredths(crit);
    shown = std::min(shown, 99.99f);
    shown = std::max(shown, 0.0f);
    char text[32];
    // Whole values drop their decimals: 12 shows as "12%" and 12.5 as "12.50%".
    if (shown == std::trunc(shown))
      std::snprintf(text, sizeof text, "%d%%", static_cast<int32_t>(shown));
    else
      std::snprintf(text, sizeof text, "%.2f%%", shown);
    critical_text = text;
  } else {
    hp_text.clear();
    power_text.clear();
    critical_text.clear();
  }

  // Everything is emptied first because the blocks below fill in only what is equipped; an item
  // taken off would otherwise stay on show.
  description_lines.clear();
  oracle_line_ = false;
  weapon_name.clear();
  decor_name.clear();
  first_line.clear();
  weapon_icon.clear();
  decor_icon.clear();
  const auto show_icon = [&](const item_t& item, image_quad_t& quad, screen_point_t at) {
    const itemiconinf_t* row = find_itemiconinf(id_bits(item));
    if (row == nullptr) return;
    const std::string file = "icon\\" + std::string(field_text(row->icon)) + "_s";
    set_quad_from_file(quad, file.c_str(), at, scale);
  };
  if (unit != nullptr) {
    const item_t& weapon = unit->equips[EQUIPTYPE_Weapon];
    if (!is_no_item(weapon) && weapon.info != nullptr) {
      const effect_list_t effects = avails(weapon);
      weapon_name = item_name(weapon);
      description_lines = item_description_lines(weapon.weapon, effects, weapon);
      first_line = item_first_description(weapon, effects, weapon.weapon);
      show_icon(weapon, weapon_icon, weapon_icon_at_);
    }
    const item_t& decor = unit->equips[EQUIPTYPE_Decor];
    if (!is_no_item(decor) && decor.info != nullptr) {
      decor_name = item_name(decor);
      // Decor lines follow the weapon's, whose assignment above replaced the list, so the weapon
      // must be handled first.
      for (std::string& line : item_description_lines(nullptr, avails(decor), decor))
        description_lines.push_back(std::move(line));
      show_icon(decor, decor_icon, decor_icon_at_);
    }
  }
  const oracleinf_t* oracle = user_ != nullptr ? find_oracleinf(user_->oracle) : nullptr;
  if (oracle != nullptr && oracle->id == user_->oracle && !oracle->name_text().empty()) {
    const std::string name(oracle->name_text());
    text_value_t line = format_btl_text(44, {std::string_view(name)});
    description_lines.push_back(line.found ? line.text : "Oracle:" + name);
    // Tells drawn_lines that the last line is the oracle's, so nothing may be appended after it.
    oracle_line_ = true;
  }
  stats_level = 0;
}

void status_show_t::refresh_titles() {
  if (unit != nullptr) {
    title_text = unit->title_names();
    title_font = title_base_font_;
    title_height = title_base_height_;
    int32_t width = 0, height = 0;
    if (title_font) title_font->GetTextExtent(title_text.c_str(), &width, &height);
    // Tries one pixel less at a time until the title fits: from 16, a title that is too wide gets
    // 15, then 14, and so on. At height 5 the loop gives up and keeps that font even if the text
    // is still too wide.
    for (int32_t n = title_base_height_ - 1;
         n >= kSmallestTitleHeight && width > title_width_limit_; --n) {
      SharedFont smaller = GetSharedFont(n, kInterfaceFaceGothic, true);
      if (!smaller) break;
      title_font = smaller;
      title_height = n;
      smaller->GetTextExtent(title_text.c_str(), &width, &height);
    }
  } else {
    title_text.clear();
  }
  titles_stale = false;
}

void status_show_t::refresh_slots() {
  for (int32_t i = 0; i < 5; ++i) {
    const item_id id = user_ != nullptr ? user_->itemslots[i] : item_id{};
    const item_t item = resolve_item(id);
    if (!is_no_item(item) && item.info != nullptr && item.extra != nullptr) {
      const int64_t free = user_->stock(id).count;
      // A slot shows what can be taken along: with a limit of 5, a stock of 12 shows 5 and a stock
      // of 3 shows 3.
      const auto count = static_cast<int32_t>(std::min<int64_t>(item.extra->count_limit, free));
      *slots[i] = food_t(entry_ref{0, i}, item, count, *this);
    } else {
      *slots[i] = food_t(entry_ref{0, i}, *this);
    }
    // The assignment replaced the entry's icon, so there is no hidden one left for set_selection
    // to restore.
    if (selected != nullptr && selected->kind == 0 && selected->index == i) selected = nullptr;
  }
  slots_stale = false;
}

// At scale 1 and origin 0 there are 374 - 260 = 114 pixels, room for 7 lines of 15. Ten lines
// ending in the oracle's give the first 6 and the oracle line; without it, the first 7. The
// pointers refer into description_lines and last only until it changes.
std::vector<const std::string*> status_show_t::drawn_lines() const {
  // The lines stand in the column of the rank, reliability and money below them: those that would
  // reach the rank's row are left out, keeping the oracle line as the last one.
  size_t room = description_lines.size();
  // At a very small scale the step can round to 0; the check avoids dividing by it and keeps all
  // lines.
  if (line_step_ > 0)
    room = static_cast<size_t>(std::max(0, (rank_at_.y - lines_at_.y) / line_step_));
  std::vector<const std::string*> lines;
  const size_t kept = description_lines.size() <= room ? description_lines.size()
                      : oracle_line_ && room > 0       ? room - 1
                                                       : room;
  for (size_t i = 0; i < kept; ++i) lines.push_back(&description_lines[i]);
  if (kept < description_lines.size() && oracle_line_ && room > 0)
    lines.push_back(&description_lines.back());
  return lines;
}

// Texts go into two lists because draw puts the equipment icons between them: upper_texts_ beneath
// the icons, name_texts_ above.
void status_show_t::rebuild_texts() {
  upper_texts_.clear();
  name_texts_.clear();
  const text_alignment_t left_top{-1, -1}, right_top{1, -1}, left_bottom{-1, 1};
  add_aligned_text(rank_font_, left_top, upper_texts_, rank_at_, rank_text);
  add_aligned_text(reliability_font_, right_top, upper_texts_, reliability_at_, reliability_text);
  add_aligned_text(money_font_, right_top, upper_texts_, money_at_, money_text);
  add_aligned_text(level_font_, left_top, upper_texts_, level_at_, level_text);
  add_aligned_text(next_level_font_, left_top, upper_texts_, next_level_at_, next_level_text);
  add_aligned_text(hp_font_, left_bottom, upper_texts_, hp_at_, hp_text);
  add_aligned_text(power_font_, left_bottom, upper_texts_, power_at_, power_text);
  add_aligned_text(critical_font_, left_bottom, upper_texts_, critical_at_, critical_text);
  add_outlined(title_font, left_bottom, upper_texts_, title_at_, title_text);
  text_position_t at = lines_at_;
  for (const std::string* line : drawn_lines()) {
    if (!line->empty() && line_font_)
      upper_texts_.push_back({line_font_, at.x, at.y, *line, kOpaqueBlack, 0});
    // The position advances for an empty line too, so a blank one keeps its row.
    at.y += line_step_;
  }
  add_outlined(name_font_, left_top, name_texts_, weapon_name_at_, weapon_name);
  add_outlined(name_font_, left_top, name_texts_, decor_name_at_, decor_name);
  add_aligned_text(first_line_font_, right_top, name_texts_, first_line_at_, first_line);
}

// Refreshes come before the rebuild, which uses their strings and title font. A slot refresh alone
// needs no rebuild, as slots have no text in either list.
void status_show_t::draw(buttons_t* buttons) {
  const bool changed = stats_level != 0 || titles_stale;
  if (stats_level != 0) refresh_stats();
  if (titles_stale) refresh_titles();
  if (slots_stale) refresh_slots();
  if (changed) rebuild_texts();

  portrait.draw(false);
  // Drawn after the portrait and before the texts, so what the buttons paint covers the first but
  // not the second.
  if (buttons != nullptr) buttons->draw_flagged();
  draw_text_entries(upper_texts_);
  weapon_icon.draw(false);
  decor_icon.draw(false);
  draw_text_entries(name_texts_);
  for (const auto& slot : slots)
    if (slot->icon) slot->icon->draw();
  for (const auto& entry : list)
    if (entry->icon) entry->icon->draw();
  // The frames come last, so they lie over the entries' icons, the selection above the hover.
  hover_frame.draw(false);
  selection_frame.draw(false);
}

}  // namespace orvane::usual
