/*
 * Mirrors one unit's hit points, skill gauge and bomb count as pictures that follow the values
 * gradually. set_unit picks the style and copies everything at once; a later refresh(false) only
 * sets new targets, and advance steps the tweens and calls draw_hp, draw_skill and draw_bombs.
 * Those three rebuild quads and paint nothing; painting is left to draw. set_skill_slots must run
 * before draw_skill, because it builds the segments that draw_skill fills. Without a unit refresh
 * does nothing and the last pictures remain.
 */
#include "battle/hud/status_panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "battle/hud/panel_hit_test.h"
#include "battle/unit.h"
#include "media/graphic/render_guards.h"
#include "menu2/item_icons.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kStatusPanelFrameImage = 300;
constexpr uint32_t kHpBarImage = 303;
constexpr uint32_t kStatusPanelBombImage = 312;
constexpr uint32_t kSkillFrameImage = 330;
constexpr uint32_t kFirstChargeImage = 175;
constexpr uint32_t kSeparatorImage = 170;
// The portrait of race r is image 350 + r (350 for a unit without a record), clear of the item
// list's buttons (1 to 151), whose lit states 42 and 52 a base of 32 would name for races 10 and 20.
constexpr int32_t kPortraitBase = 350;
constexpr float kSegmentCapacity = 20.0f;
constexpr int32_t kMaxBombIcons = 3;

const graphic::raw_blend_t kAdditive{D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD};

const imageinf_t* separator_image() {
  static const imageinf_t* const image = hud_image(kSeparatorImage);
  return image;
}

// Per style, the segment pictures with their offsets from the origin, and the style offset.
struct segment_layout_t {
  uint32_t image;
  float x, y;
};
struct style_layout_t {
  std::vector<segment_layout_t> segments;
  float offset_y;
};
// Indexed by style, which set_unit keeps within 0 to 2; style n has n + 1 segments.
const std::array<style_layout_t, 3> kStyles{{
    {{{306, 116, 48}}, 0},
    {{{307, 116, 47}, {308, 234, 51}}, 2},
    {{{309, 116, 46}, {310, 196, 49}, {311, 275, 52}}, 3},
}};

// Truncates, so 3.7 gives 3. Negative values and NaN fail the comparison and give 0, and the cap
// at 2.0e9 keeps the cast inside int32_t.
int32_t whole_part(float value) {
  const float truncated = std::trunc(value);
  return truncated > 0.0f ? static_cast<int32_t>(std::min(truncated, 2.0e9f)) : 0;
}

animated_icon_t make_bomb_copy(const imageinf_t* image, screen_point_t position, double from_scale,
                               double to_scale, double scale_rate, double from_alpha,
                               double to_alpha, double alpha_rate) {
  animated_icon_t copy;
  copy.image = image;
  copy.position = position;
  copy.scale = make_tween(from_scale, to_scale, scale_rate);
  copy.alpha = make_tween(from_alpha, to_alpha, alpha_rate);
  return copy;
}

}  // namespace

// The quad is rebuilt from the current tweens on every step. The result is false once the scale
// has stopped, and the panels then erase the icon even if its alpha is still moving.
bool animated_icon_t::advance(double dt, float ui_scale) {
  alpha.step(dt);
  scale.step(dt);
  quad.assign_image(image, position, static_cast<float>(ui_scale * scale.current));
  quad.set_alpha(alpha.current);
  return scale.moving();
}

status_panel_t::status_panel_t(const hud_layout_t& layout) : s(layout.s) {
  const float l = layout.left, t = layout.top;
  origin = {l, t};
  hp_anchor = {l + 116 * s, t + 23 * s};
  hp_number_anchor = {hp_anchor.x + 6 * s, hp_anchor.y};
  skill_frame_anchor = {l + 352 * s, t + 54 * s};
  charge_anchor = {l + 355 * s, t + 53 * s};
  bomb_anchor = {l + 113 * s, t + 72.49f * s};
  bomb_step = {35 * s, 0};
  hp.falling = skill.falling = {5.0, 3.0};
  hp.rising = skill.rising = {4.0, 2.0};
  bombs.falling = bombs.rising = {2.0, 2.0};
}

void status_panel_t::set_unit(std::shared_ptr<unit_t> shown) {
  unit = std::move(shown);
  if (!unit) return;
  // One style per full 20 of the gauge maximum: 60 gives 3 - 1 = 2, 40 gives 1, and a maximum
  // below 20 is raised from -1 to 0.
  style = std::clamp(static_cast<int32_t>(unit->fgauge_max / kSegmentCapacity) - 1, 0, 2);
  frame.assign_image(hud_image(kStatusPanelFrameImage + style), origin, s);
  const int32_t portrait_id = unit->info != nullptr
                                  ? static_cast<int32_t>(unit->info->race) + kPortraitBase
                                  : kPortraitBase;
  portrait.assign_image(hud_image(static_cast<uint32_t>(portrait_id)), origin, s);
  copy_values_at_once();
  refresh(true);
}

// Jumps the tweens to the unit's present state, so nothing animates from the previous unit. The
// unit must not be null here; both callers check it first.
void status_panel_t::copy_values_at_once() {
  hp.maximum = unit->max_hp;
  hp.jump(unit->hp);
  skill.maximum = unit->fgauge_max;
  skill.jump(unit->fgauge);
  bomb_maximum = unit->gauge_max;
  bombs.maximum = unit->gauge_max;
  bombs.jump(unit->gauge);
  bomb_last = bomb_shown = unit->gauge;
  bomb_decreasing = true;
}

void status_panel_t::refresh(bool at_once) {
  if (!unit) return;
  // Runs first because draw_skill below needs the segments. A gauge of 45 out of 60 means 2
  // charges in 3 segments.
  set_skill_slots(static_cast<int32_t>(unit->fgauge / kSegmentCapacity),
                  static_cast<int32_t>(unit->fgauge_max / kSegmentCapacity));
  if (at_once) {
    copy_values_at_once();
    draw_hp(unit->hp, unit->max_hp);
    draw_skill(unit->fgauge, unit->fgauge_max);
    draw_bombs(bomb_shown, false);
    return;
  }
  hp.maximum = unit->max_hp;
  skill.maximum = unit->fgauge_max;
  bombs.maximum = bomb_maximum = unit->gauge_max;
  set_tween_target(hp, unit->hp);
  set_tween_target(skill, unit->fgauge);
  // bomb_last holds the latest target, bomb_shown the count on screen. The direction is judged
  // against the screen, and advance uses it to choose its rounding.
  if (unit->gauge != bomb_last) {
    bomb_decreasing = unit->gauge < bomb_shown;
    bomb_last = unit->gauge;
    set_tween_target(bombs, unit->gauge);
  }
}

void status_panel_t::set_skill_slots(int32_t charges, int32_t segment_count) {
  const int32_t n = std::clamp(segment_count, 0, 3);
  const int32_t c = std::clamp(charges, 0, n);
  if (n != segments_built) {
    segments_built = n;
    build_segments();
    // Resetting the cache makes the next draw_skill fill the new segments even when the gauge
    // itself has not changed.
    drawn_skill = drawn_skill_maximum = -1.0f;
  }
  if (c == charges_shown) return;
  charges_shown = c;
  charge_number.assign_image(hud_image(kFirstChargeImage + static_cast<uint32_t>(c)),
                             {charge_anchor.x + style_offset.x, charge_anchor.y + style_offset.y},
                             s);
  const bool was_full = full;
  full = n <= c;
  if (full && !was_full) {
    flash.phase = 0.0;
    // advance leaves a wave at exactly 0 alone, so the smallest normal float starts it. Only the
    // change to full gets here, not each refresh while full.
    if (flash.value == 0.0f) flash.value = std::numeric_limits<float>::min();
  }
}

void status_panel_t::build_segments() {
  const style_layout_t& layout = kStyles[static_cast<size_t>(style)];
  segments.clear();
  for (const segment_layout_t& piece : layout.segments)
    segments.push_back(
        {hud_image(piece.image), {origin.x + piece.x * s, origin.y + piece.y * s}, image_quad_t()});
  style_offset = {0, layout.offset_y * s};
  skill_frame.assign_image(
      hud_image(kSkillFrameImage),
      {skill_frame_anchor.x + style_offset.x, skill_frame_anchor.y + style_offset.y}, s);
}

// Every segment but the last holds 20; the last holds what is left of the maximum.
void status_panel_t::draw_skill(float value, float maximum) {
  if (value == drawn_skill && maximum == drawn_skill_maximum) return;
  drawn_skill = value;
  drawn_skill_maximum = maximum;
  const size_t count = segments.size();
  for (size_t i = 0; i < count; ++i) {
    const float before = kSegmentCapacity * static_cast<float>(i);
    // A maximum of 50 makes two segments, of 20 and 30; a value of 45 passes them 45 of 20 and 25
    // of 30. The amount is not limited here and is negative for segments the value has not
    // reached.
    const float capacity = i + 1 == count ? maximum - before : kSegmentCapacity;
    segment_t& segment = segments[i];
    segment.quad.set_source(
        make_gauge_source(segment.image, segment.position, s, value - before, capacity));
  }
}

// A maximum of 0 shows an empty bar.
void status_panel_t::draw_hp(float value, float maximum) {
  const int32_t h = whole_part(value);
  const int32_t m = whole_part(maximum);
  // Comparing whole numbers skips the rebuild while the tween moves within one hit point.
  if (h == drawn_hp && m == drawn_hp_maximum) return;
  drawn_hp = h;
  drawn_hp_maximum = m;
  if (m > 0)
    hp_bar.set_source(make_gauge_source(hud_image(kHpBarImage + static_cast<uint32_t>(style)),
                                        hp_anchor, s, h, m));
  else
    hp_bar.clear();
  std::vector<const imageinf_t*> pictures;
  std::vector<int32_t> digits;
  const auto& digit_table = digit_images();
  const auto append_number = [&](int32_t number) {
    digits.clear();
    append_digits(digits, static_cast<uint32_t>(number));
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
      pictures.push_back(digit_table[static_cast<size_t>(*it)]);
  };
  append_number(h);
  pictures.push_back(separator_image());
  append_number(m);
  // Only the places whose digit changed are assigned again: an assignment looks its file up.
  hp_digits.resize(pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    // From 120 to 119 only the second and third places change. The size check makes places that
    // were just added count as changed.
    if (i < hp_digit_pictures.size() && hp_digit_pictures[i] == pictures[i]) continue;
    hp_digits[i].assign_image(
        pictures[i], {hp_number_anchor.x + 8 * s * static_cast<float>(i), hp_number_anchor.y}, s);
  }
  hp_digit_pictures = std::move(pictures);
}

void status_panel_t::draw_bombs(int32_t count, bool animate) {
  const auto wanted = static_cast<size_t>(std::clamp(count, 0, kMaxBombIcons));
  const imageinf_t* image = hud_image(kStatusPanelBombImage + static_cast<uint32_t>(style));
  // Without animation the icons are rebuilt from scratch, so they take the picture of the current
  // style.
  if (!animate) settled_bombs.clear();
  // A lost icon leaves a copy that grows to three times its size and fades out. Counts above 3
  // look like 3, so going from 5 to 4 animates nothing.
  while (settled_bombs.size() > wanted) {
    const screen_point_t position = settled_bombs.back().position;
    settled_bombs.pop_back();
    if (animate)
      animated_bombs.push_back(make_bomb_copy(image, position, 1.0, 3.0, 2.0, 1.0, 0.0, 1.5));
  }
  while (settled_bombs.size() < wanted) {
    const auto i = static_cast<float>(settled_bombs.size());
    const screen_point_t position{bomb_anchor.x + i * bomb_step.x, bomb_anchor.y + i * bomb_step.y};
    // The settled icon is in place at once; the animated copy shrinks onto it from double size.
    settled_bombs.push_back({position, image_quad_t(image, position, s)});
    if (animate)
      animated_bombs.push_back(make_bomb_copy(image, position, 2.0, 1.0, 6.0, 0.5, 0.9, 4.5));
  }
}

void status_panel_t::advance(double dt) {
  if (dt == 0.0) return;
  if (hp.step(dt)) draw_hp(static_cast<float>(hp.current), static_cast<float>(hp.maximum));
  if (skill.step(dt))
    draw_skill(static_cast<float>(skill.current), static_cast<float>(skill.maximum));
  if (bombs.step(dt)) {
    // Adding 0.99 makes a rising count show early: on the way from 1 to 2, a current of 1.2 floors
    // to 2. On the way down from 2 to 1, a current of 1.8 already floors to 1. Either way the icon
    // changes near the start of the tween.
    const double shown_value = bomb_decreasing ? bombs.current : bombs.current + 0.99;
    const auto next = static_cast<int32_t>(std::floor(shown_value));
    if (next != bomb_shown) {
      bomb_shown = next;
      draw_bombs(bomb_shown, true);
    }
  }
  if (flash.value != 0.0f && dt > 0.0) advance_wave(dt, flash);
  std::erase_if(animated_bombs, [&](animated_icon_t& copy) { return !copy.advance(dt, s); });
}

void status_panel_t::draw_segments() {
  for (segment_t& segment : segments) segment.quad.draw(true);
}

bool status_panel_t::hit(screen_point_t point) {
  if (!shown) return false;
  return panel_hit_test(frame, point) || panel_hit_test(portrait, point) ||
         panel_hit_test(skill_frame, point) || panel_hit_test(charge_number, point);
}

void status_panel_t::draw() {
  if (!shown) return;
  frame.draw(true);
  draw_segments();
  hp_bar.draw(true);
  for (settled_bomb_t& bomb : settled_bombs) bomb.quad.draw(true);
  // A second, additive pass over the same segments makes them flash; their alpha goes back to 1
  // afterwards so that the next plain pass is not dimmed.
  if (flash.value > 0.0f) {
    const graphic::blend_guard_t additive(kAdditive);
    for (segment_t& segment : segments) segment.quad.set_alpha(flash.value);
    draw_segments();
    for (segment_t& segment : segments) segment.quad.set_alpha(1.0);
  }
  for (animated_icon_t& copy : animated_bombs) copy.quad.draw(true);
  portrait.draw(true);
  for (image_quad_t& digit : hp_digits) digit.draw(true);
  skill_frame.draw(true);
  charge_number.draw(true);
}

}  // namespace orvane::battle
