// The item detail panel.
#include "screens/show_item_detail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/utilities.h"
#include "gamedata/btl_text.h"
#include "gamedata/guild_tables.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_records.h"
#include "gamedata/item_tables.h"
#include "gamedata/multibyte_order.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "menu2/balloon_factories.h"
#include "menu2/image_source.h"
#include "modes/button_key.h"
#include "modes/dialog_text.h"
#include "modes/item_list_order.h"
#include "modes/wrapped_text.h"
#include "services/guild_hall.h"

namespace orvane::usual {
namespace {

constexpr uint32_t kStarImage = 455;
// The longest side of the large icon at scale 1; make_icon shrinks a bigger picture to it and
// leaves a smaller one at the panel's scale.
constexpr float kLargestIcon = 192.0f;
constexpr int32_t kRecipeBookKind = 900;
constexpr uint16_t kRecipeBookSubtype = 900;

// Interface text numbers.
constexpr uint32_t kSizeSuffixText = 136;
constexpr uint32_t kHarvestText = 209;
// In the order of the five values that GetItemInf fills in, since make_influence_lines pairs label
// and value by index.
constexpr uint32_t kInfluenceLabels[5] = {207, 208, 187, 190, 194};
constexpr uint32_t kRecipeSeparatorText = 33, kRecipeOpenText = 34, kRecipeCloseText = 35;
constexpr uint32_t kRecipeEndText = 36, kRateText = 38;

float rounded(float value) { return RoundHalfEvenF(value); }

// The text table's wording comes first and the built-in fallback takes over when the number has no
// text. If the fallback cannot be formatted either, the result is an empty string, which add_line
// drops.
std::string formatted_text(uint32_t number, const char* fallback, format_arg_t arg) {
  const text_value_t text = format_btl_text(number, {arg});
  if (text.found) return text.text;
  const format_arg_t args[] = {arg};
  return format_declared(fallback, args).value_or(std::string());
}

// The fixture's attributes as the tags and the size suffix read them; none without a row.
struct fixture_facts_t {
  int32_t type = 0;
  uint32_t flags = 0;
  int32_t width = 0, height = 0;
  // Tells a missing row from a row of zeros. Without it, an item that is no fixture would match
  // the rule for tag 44, which looks for type 0 or 1 or above 4 and no flags.
  bool has_row = false;
};

fixture_facts_t fixture_facts(const item_t& item) {
  const fixtureinf_t* row = find_fixtureinf(id_of(item));
  if (row == nullptr) return {};
  // Positional: the fields must stay in the order type, flags, width, height, has_row. The row's
  // depth becomes the height.
  return {row->placement, row->flags, row->width, row->depth, true};
}

// Both bounds are inclusive, and an item without an item row is in no range.
bool subtype_in(const item_t& item, int32_t low, int32_t high) {
  return item.info != nullptr && item.info->subtype >= low && item.info->subtype <= high;
}

// Race -1 in the weapon row matches whatever race is asked for, so such a weapon gets both tag 66
// and tag 67.
bool weapon_of_race(const item_t& item, int32_t race) {
  return item.weapon != nullptr && (item.weapon->race == race || item.weapon->race == -1);
}

// One possible tag: its picture, the text of its help balloon, and the test that decides whether
// the item carries it.
struct tag_rule_t {
  uint32_t image;
  uint32_t help;
  bool (*applies)(const item_t& item, const fixture_facts_t& fixture);
};

constexpr uint32_t kHarvestFlag = 0x20, kStandsFlag = 0x10, kTakesFlag = 0x04, kOnOneFlag = 0x08;

// Subtype 500 counts as a stand even when its fixture row lacks the flag or there is no row.
bool counts_as_stand(const item_t& item, const fixture_facts_t& f) {
  return (f.flags & kStandsFlag) != 0 || subtype_in(item, 500, 500);
}

// The order here is the order of the tags on the panel, left to right. The rules are tested
// independently, so several can apply to one item; where two must exclude each other, the test
// itself says so.
constexpr tag_rule_t kTagRules[] = {
    {48, 106, [](const item_t&, const fixture_facts_t& f) { return f.type == 2; }},
    {49, 107, [](const item_t&, const fixture_facts_t& f) { return f.type == 3 || f.type == 4; }},
    {50, 108,
     [](const item_t&, const fixture_facts_t& f) { return (f.flags & kHarvestFlag) != 0; }},
    {51, 109, counts_as_stand},
    {63, 121, [](const item_t& i, const fixture_facts_t&) { return subtype_in(i, 100, 109); }},
    {64, 122, [](const item_t& i, const fixture_facts_t&) { return subtype_in(i, 110, 115); }},
    {62, 120, [](const item_t& i, const fixture_facts_t&) { return i.decor != nullptr; }},
    {61, 119, [](const item_t& i, const fixture_facts_t&) { return subtype_in(i, 330, 330); }},
    {66, 124, [](const item_t& i, const fixture_facts_t&) { return weapon_of_race(i, 10); }},
    {67, 125, [](const item_t& i, const fixture_facts_t&) { return weapon_of_race(i, 20); }},
    {45, 103,
     [](const item_t&, const fixture_facts_t& f) { return f.has_row && (f.flags & kTakesFlag); }},
    {46, 104,
     [](const item_t&, const fixture_facts_t& f) {
       // An item with both flags (0x0C) gets tag 45 alone, since the first of the two wins.
       return f.has_row && (f.flags & kOnOneFlag) && !(f.flags & kTakesFlag);
     }},
    {44, 102,
     [](const item_t& i, const fixture_facts_t& f) {
       const uint32_t any = kTakesFlag | kOnOneFlag | kStandsFlag | kHarvestFlag;
       // The remainder: a fixture with none of the four flags, not of types 2 to 4 and not of kind
       // 5. The item row is read without a check because set_item leaves before make_tags when it
       // is null.
       return f.has_row && (f.flags & any) == 0 && (f.type < 2 || f.type > 4) && i.info->kind != 5;
     }},
    {71, 130, [](const item_t& i, const fixture_facts_t&) { return id_of(i).style == 1; }},
};

// "label+1.5x6": one decimal when the value has one, no line for a value that rounds to 0.
std::string influence_line(const std::string& label, double value, const std::string& suffix) {
  // Rounding to tenths comes before the test for a fraction, so that noise below a tenth does not
  // bring out a decimal. 1.26 becomes 1.3 and prints as "+1.3"; 2.04 becomes 2.0 and prints as
  // "+2".
  const double tenths = std::nearbyint(value / 0.1) * 0.1;
  const int64_t whole = static_cast<int64_t>(tenths);
  char text[160];
  if (tenths > static_cast<double>(whole)) {
    std::snprintf(text, sizeof text, "%s%s%.1f%s", label.c_str(), tenths >= 0 ? "+" : "", tenths,
                  suffix.c_str());
  } else if (whole != 0) {
    std::snprintf(text, sizeof text, "%s%s%lld%s", label.c_str(), whole >= 0 ? "+" : "",
                  static_cast<long long>(whole), suffix.c_str());
  } else {
    return {};
  }
  return text;
}

// Linear search by the packed item id; the first matching row wins, and null means the item has no
// row of its own.
const gldharvestinf_t* harvest_row(uint32_t key) {
  for (const gldharvestinf_t& row : guild_harvests.rows) {
    if (row.item.bits() == key) return &row;
  }
  return nullptr;
}

}  // namespace

// Offsets are given at scale 1 from the anchor. panel_point reads scale and anchor, so these two
// must stay declared before the positions in the class: members are initialized in declaration
// order, not in the order of this list.
show_item_detail_t::show_item_detail_t(float scale, float anchor_x, float anchor_y)
    : scale(scale),
      anchor{anchor_x, anchor_y},
      icon_position_(panel_point(64, -17)),
      stars_position_(panel_point(157, -142)),
      number_position_(panel_point(-159, -150)),
      name_position_(panel_point(-132, -150)),
      lines_position_(panel_point(-177, -95)),
      rate_position_(panel_point(-174, -2)),
      tags_position_(panel_point(-160, 56)),
      star_step_(-18.0f * scale),
      line_step_(rounded(18.0f * scale)),
      tag_step_(rounded(32.0f * scale)),
      number_font_(GetSharedFont(static_cast<int32_t>(18.0f * scale), kInterfaceFaceGothic, true)),
      rate_font_(GetSharedFont(static_cast<int32_t>(16.0f * scale), kInterfaceFaceGothic, true)),
      line_font_height_(static_cast<int32_t>(14.0f * scale)),
      line_width_(static_cast<int32_t>(145.0f * scale)) {
  description_left_ = rounded(anchor.x - 175.0f * scale);
  description_top_ = rounded(anchor.y + 98.0f * scale);
  const int32_t font_height = static_cast<int32_t>(16.0f * scale);  // the rate font's
  // The box is 22 font heights wide and four line steps high. At scale 1 that is 22 * 16 = 352 by
  // 4 * 18 = 72.
  description_right_ = description_left_ + 22.0f * static_cast<float>(font_height);
  description_bottom_ = description_top_ + 4.0f * line_step_;
}

// The tag buttons live in the caller's set and are keyed by an address inside this panel, so they
// have to go before that address can be reused.
show_item_detail_t::~show_item_detail_t() { unlink_widget(); }

// Rounds to whole pixels with halves to even: at scale 1.5 and anchor (100, 200), the icon offset
// (64, -17) gives 196 and 174.5, which becomes 174.
screen_point_t show_item_detail_t::panel_point(float a, float b) const {
  return {rounded(anchor.x + scale * a), rounded(anchor.y + scale * b)};
}

// Fonts are kept by height, so the search in add_line asks for a height once. A null result is
// stored too but asked for again at the next call.
SharedFont show_item_detail_t::line_font(int32_t height) {
  SharedFont& font = line_fonts_[height];
  if (font == nullptr) font = GetSharedFont(height, kInterfaceFaceGothic, true);
  return font;
}

// A long line takes the largest font from the base height down that fits the line width.
void show_item_detail_t::add_line(std::string text) {
  // An empty text takes no row, so the lines after it move up.
  if (text.empty()) return;
  SharedFont chosen = line_font(line_font_height_);
  // The size is in bytes, so text in a multibyte encoding counts as long with fewer characters. A
  // text of up to 20 bytes keeps the base font without being measured.
  if (static_cast<int32_t>(text.size()) > long_line_) {
    // The search stops at height 2. If nothing fits, the line keeps the base font and runs over
    // the width.
    for (int32_t height = line_font_height_; height > 1; --height) {
      SharedFont font = line_font(height);
      int32_t width = 0, unused = 0;
      if (font == nullptr) continue;
      font->GetTextExtent(text.c_str(), &width, &unused);
      if (width <= line_width_) {
        chosen = font;
        break;
      }
    }
  }
  lines_.emplace_back(std::move(chosen), std::move(text));
}

void show_item_detail_t::make_influence_lines(const item_t& item) {
  double values[5];
  const item_id id = id_of(item);
  const auto& get_item_inf = GuildHallServices().GetItemInf;
  // The exact variant is tried first, then the plain item with style and plus at 0. The values are
  // unset until one of the calls succeeds, so nothing may read them before this check.
  if (!get_item_inf(id.bits(), values, nullptr) &&
      !get_item_inf(item_id{id.id, 0, 0}.bits(), values, nullptr))
    return;
  const fixture_facts_t fixture = fixture_facts(item);
  // A fixture larger than one cell shows its cell count: 2 by 3 gives "x6" with the fallback text.
  // Without a fixture row both sides are 0 and there is no suffix.
  const std::string suffix =
      fixture.width > 1 || fixture.height > 1
          ? formatted_text(kSizeSuffixText, "x%d", int64_t{fixture.width} * fixture.height)
          : std::string();
  for (int i = 0; i < 5; ++i)
    add_line(influence_line(btl_text(kInfluenceLabels[i], ""), values[i], suffix));
}

void show_item_detail_t::make_harvest_line(const item_t& item) {
  const item_id id = id_of(item);
  const gldharvestinf_t* row = harvest_row(id.bits());
  // As with the influence values, a variant without its own row takes that of the plain item.
  if (row == nullptr) row = harvest_row(item_id{id.id, 0, 0}.bits());
  if (row == nullptr) return;
  char text[96];
  // The format prints a minus by itself but no plus, so the plus is added by hand, for 0 as well.
  std::snprintf(text, sizeof text, "%s%s%d", btl_text(kHarvestText, "Harvestry").c_str(),
                row->bounds[0] >= 0 ? "+" : "", row->bounds[0]);
  add_line(text);
}

void show_item_detail_t::make_description(const item_t& item) {
  // Both kind and subtype must match for a recipe book; other items show the description of their
  // own row.
  if (item.info->kind != kRecipeBookKind || item.info->subtype != kRecipeBookSubtype) {
    description_ = std::string(field_text(item.info->description));
    return;
  }
  const recipeinf_t* recipe = find_recipeinf(id_of(item));
  if (recipe == nullptr) return;
  // Appends to description_, which clear() has emptied. Two recipes A and B give open A close,
  // separator, open B close, then the end text. Unused places in the taught list are skipped, and
  // a text that is already non-empty means a separator is due.
  for (const item_id taught : recipe->taught) {
    if (taught.is_none()) continue;
    if (!description_.empty()) description_ += btl_text(kRecipeSeparatorText, "");
    description_ += btl_text(kRecipeOpenText, "") + item_name(resolve_item(taught)) +
                    btl_text(kRecipeCloseText, "");
  }
  if (!description_.empty()) description_ += btl_text(kRecipeEndText, "");
}

void show_item_detail_t::make_rate(const item_t& item, const ITEMSTOCK* stock) {
  std::string& rate = texts_[2];
  // The dashes stay unless one of the cases below finds a rate to show.
  rate = "---";
  if (stock == nullptr) return;
  const item_id id = id_of(item);
  double value = 0.0;
  if (stock->recipe) {
    double rates[2];
    GuildHallServices().GetAlchemyPer(id.bits(), rates);
    value = std::min(rates[0], 100.0);
  } else if (id.style == 0 || !current_user()->stock(item_id{id.id, 0, id.plus}).recipe) {
    return;
  }
  rate = formatted_text(kRateText, "%.2f%%", value);
}

// Buttons are collected in the caller's vector rather than put into a button set, so the tags can
// be made even when there is no set to receive them.
void show_item_detail_t::make_tags(const item_t& item, std::vector<button_t>& buttons) {
  const fixture_facts_t fixture = fixture_facts(item);
  screen_point_t at = tags_position_;
  for (const tag_rule_t& rule : kTagRules) {
    if (!rule.applies(item, fixture)) continue;
    const imageinf_t* record = find_imageinf(rule.image);
    // A rule without a picture leaves no gap, because the position moves on only after a tag has
    // been added.
    if (record == nullptr) continue;
    tags_.emplace_back(record, at, scale);
    tag_ids_.push_back(rule.image);
    const std::string help = btl_text(rule.help, "");
    // A tag without help text is still drawn but gets no button.
    if (!help.empty()) {
      button_t::given_images_t images;
      images[0] = tags_.back();
      // Keyed by a record inside this panel, by which the panel finds its buttons again.
      buttons.emplace_back(button_key(kind_), make_text_balloon(help), images);
    }
    at.x += tag_step_;
  }
}

// The stars close up so as not to run into a long name.
void show_item_detail_t::make_stars(const item_t& item) {
  // Two grades make one star, rounded up: grades 1 and 2 give one, 3 and 4 give two, 0 gives none.
  const int32_t count = (item.info->grade + 1) / 2;
  if (count < 1) return;
  int32_t name_width = 0, unused = 0;
  // Measures the name with the font draw() uses for it, so texts_[1] must be set before this runs.
  if (number_font_ != nullptr) number_font_->GetTextExtent(texts_[1].c_str(), &name_width, &unused);
  const float room = stars_position_.x - (name_position_.x + static_cast<float>(name_width));
  // 18 * scale is the widest spacing. At scale 1 with five stars and 60 pixels left beside the
  // name, the spacing is 60 / 5 = 12.
  star_spacing_ = std::min(-star_step_, room / static_cast<float>(count));
  const imageinf_t* record = find_imageinf(kStarImage);
  for (int32_t i = 0; i < count; ++i) {
    // The stars run leftwards from the rightmost one. The spacing is rounded before it is
    // multiplied, which keeps the gaps equal.
    const float x = stars_position_.x - static_cast<float>(i) * rounded(star_spacing_);
    stars_.emplace_back(record, screen_point_t{x, stars_position_.y}, scale);
  }
}

// Gives 0 when the panel has no icon or its source is of another type.
float show_item_detail_t::icon_scale() const {
  const auto* source = dynamic_cast<const image_source_t*>(kind_.icon.source.get());
  return source != nullptr ? source->scale : 0.0f;
}

// A picture without width or height is no picture.
void show_item_detail_t::make_icon(const item_t& item, bool show_icon) {
  if (!show_icon) return;
  const itemiconinf_t* row = find_itemiconinf(id_of(item));
  if (row == nullptr) return;
  const std::string file = "icon\\" + std::string(field_text(row->icon));
  image_source_t image;
  image.load(file.c_str(), icon_position_, screen_point_t{NAN, NAN},
             image_source_t::rect_t{NAN, NAN, NAN, NAN}, scale);
  const D3DTexture* texture =
      image.texture != nullptr ? image.texture->engine_texture().get() : nullptr;
  // Leaving before set_source keeps the icon empty as clear() left it, so shows_icon() answers
  // false.
  if (texture == nullptr || texture->imageWidth == 0 || texture->imageHeight == 0) return;
  const float size = static_cast<float>(std::max(texture->imageWidth, texture->imageHeight));
  // The size is compared before scaling, so the limit grows with the panel: at scale 1.5 a picture
  // of 384 gets 1.5 * 192 / 384 = 0.75 and is drawn 288 wide, which is 192 * 1.5.
  if (size > kLargestIcon) image.scale = scale * kLargestIcon / size;
  kind_.icon.set_source(image);
}

void show_item_detail_t::set_item(const item_t& item, const ITEMSTOCK* stock,
                                  const std::shared_ptr<buttons_t>& widget, bool show_icon) {
  // Runs before the check below, so an item without a row leaves an empty panel and takes the
  // previous item's buttons out of their set.
  clear();
  if (item.info == nullptr) return;
  texts_[0] = item_number_text(item);
  texts_[1] = item_name(item);
  make_influence_lines(item);
  make_harvest_line(item);
  make_description(item);
  make_rate(item, stock);
  std::vector<button_t> buttons;
  make_tags(item, buttons);
  // Without a button set the tags are still shown, but their help buttons are dropped. The set is
  // remembered weakly, so the panel does not keep it alive.
  if (widget != nullptr) {
    widget_ = widget;
    for (button_t& button : buttons) widget->buttons.push_back(std::move(button));
  }
  make_stars(item);
  make_icon(item, show_icon);
}

void show_item_detail_t::unlink_widget() {
  const std::shared_ptr<buttons_t> widget = widget_.lock();
  widget_.reset();
  if (widget == nullptr) return;
  // A button belongs to this panel when its key is an address within the panel object, from its
  // first byte up to but not including its end. Buttons of other owners in the same set stay.
  const auto first = reinterpret_cast<button_t::key_t>(this);
  const auto last = first + sizeof(*this);
  for (auto at = widget->begin(); at != widget->end();) {
    // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
    at = at->key >= first && at->key < last ? widget->erase(at) : std::next(at);
  }
}

// Leaves the cached line fonts in place, since they depend on the height and not on the item.
void show_item_detail_t::clear() {
  kind_.icon.clear();
  stars_.clear();
  star_spacing_ = 0.0f;
  for (std::string& text : texts_) text.clear();
  tags_.clear();
  tag_ids_.clear();
  lines_.clear();
  description_.clear();
  unlink_widget();
}

void show_item_detail_t::draw() {
  kind_.icon.draw(true);
  for (image_quad_t& star : stars_) star.draw(true);
  for (image_quad_t& tag : tags_) tag.draw(true);
  const auto draw_text = [](const SharedFont& font, const std::string& text, screen_point_t at,
                            text_alignment_t alignment) {
    if (font != nullptr && !text.empty())
      draw_text_rounded(text.c_str(), *font, at.x, at.y, alignment, kOpaqueBlack);
  };
  draw_text(number_font_, texts_[0], number_position_, {0, -1});
  draw_text(number_font_, texts_[1], name_position_, {-1, -1});
  draw_text(rate_font_, texts_[2], rate_position_, {-1, -1});
  if (rate_font_ != nullptr && !description_.empty()) {
    draw_wrapped_text(
        description_, *rate_font_,
        {static_cast<int32_t>(description_left_), static_cast<int32_t>(description_top_),
         static_cast<int32_t>(description_right_), static_cast<int32_t>(description_bottom_)});
  }
  screen_point_t at = lines_position_;
  for (const auto& [font, text] : lines_) {
    draw_text(font, text, at, {-1, -1});
    // The step is the same for a line in a smaller font, so the rows stay evenly spaced.
    at.y += line_step_;
  }
}

}  // namespace orvane::usual
