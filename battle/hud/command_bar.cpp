/*
 * Shows the player's command bar and turns input events into battle commands. `set_unit` builds
 * the icons from the control's slot entries; the refresh and enable calls then bring counts,
 * selection frame and covers up to date. Host and control are held by reference and must outlive
 * the bar. Drawing, hit tests and balloons share the geometry fixed in the constructor, where
 * `x0`, `y0` is the centre of slot 0 and slots lie 35 scaled units apart.
 */
#include "battle/hud/command_bar.h"

#include <algorithm>

#include "battle/unit.h"
#include "gamedata/btl_text.h"
#include "gamedata/resolved_item.h"
#include "menu2/balloon_factories.h"
#include "menu2/widget_tree.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kBackgroundImage = 334;
constexpr uint32_t kSelectionImage = 335;
constexpr uint32_t kSkillImage = 336;
constexpr uint32_t kBombImage = 337;
constexpr uint32_t kCoverImage = 338;
constexpr uint32_t kBombText = 30;
constexpr uint32_t kSkillText = 31;
constexpr int32_t kFirstItemCommand = 24;
constexpr int32_t kSkillCommand = 2;
constexpr int32_t kBombCommand = 3;
constexpr int32_t kPointerCursor = 2;
constexpr uint32_t kNotUsableFlag = 2;
constexpr float kSkillCharge = 20.0f;

}  // namespace

command_bar_t::command_bar_t(const hud_layout_t& layout, hud_host_t& host,
                             player_control_t& control)
    : s(layout.s),
      host(host),
      control(control),
      corner{layout.right, layout.bottom},
      x0(layout.right - 232 * layout.s),
      y0(layout.bottom - 28 * layout.s),
      bar_left(x0 - 16 * s),
      bar_top(y0 - 32 * s),
      bar_right(x0 + kSlots * 35 * s + 16 * s),
      bar_bottom(layout.bottom) {}

screen_point_t command_bar_t::slot_centre(int32_t slot) const {
  return {x0 + 35 * s * static_cast<float>(slot), y0};
}

int32_t command_bar_t::stock_count(int32_t slot) const { return control.slot_count(slot); }

void command_bar_t::set_unit(std::shared_ptr<unit_t> shown_unit) {
  unit = std::move(shown_unit);
  background.assign_image(hud_image(kBackgroundImage), corner, s);
  for (auto& [index, entry] : control.slot_entries()) {
    // Entries without an item, or with an index outside the item slots, get no icon.
    if (entry.item == 0 || index < 0 || index >= kItemSlots) continue;
    const item_t item = resolve_item(item_id::from_bits(static_cast<uint32_t>(entry.item)));
    auto icon = std::make_unique<numbered_item_icon_t>(0, item, slot_centre(index), s);
    icon->set_count(stock_count(index));
    slots[index] = {std::move(icon), entry};
    // Decides whether the blocking status covers this slot: an item with extra data and the flag
    // set is left uncovered by it.
    usable[static_cast<size_t>(index)] =
        item.extra == nullptr || (entry.values[0] & kNotUsableFlag) == 0;
  }
  slots[kSkillSlot] = {std::make_unique<image_item_icon_t>(kSkillImage, slot_centre(kSkillSlot), s),
                       {}};
  slots[kBombSlot] = {std::make_unique<image_item_icon_t>(kBombImage, slot_centre(kBombSlot), s),
                      {}};
  refresh_selection();
}

void command_bar_t::refresh_selection() {
  const int32_t selected = host.selected_slot();
  // The frame is reassigned only when the selection has moved; the initial -1 makes the first call
  // go through for any real slot.
  if (selected == selected_shown) return;
  selected_shown = selected;
  selection.assign_image(hud_image(kSelectionImage), round_point(slot_centre(selected)), s);
}

void command_bar_t::refresh_count(int32_t slot) {
  const auto found = slots.find(slot);
  // The range check also keeps out the skill and bomb slots, which have no count.
  if (slot < 0 || slot >= kItemSlots || found == slots.end()) return;
  if (auto* numbered = dynamic_cast<numbered_item_icon_t*>(found->second.icon.get()))
    numbered->set_count(stock_count(slot));
}

// `slot` indexes the array unchecked, so callers must pass 0 to 4. The covers are allocated when
// the first one is needed, and uncovering without them does nothing.
void command_bar_t::set_cover(int32_t slot, bool covered) {
  if (covered && !covers) covers = std::make_unique<std::array<image_quad_t, kItemSlots>>();
  if (!covers) return;
  image_quad_t& cover = (*covers)[static_cast<size_t>(slot)];
  if (covered)
    cover.assign_image(hud_image(kCoverImage), slot_centre(slot), s);
  else
    cover.clear();
}

void command_bar_t::set_slot_enabled(int32_t slot, bool value) {
  if (slot < 0 || slot >= kItemSlots) return;
  // The setting is stored as well as shown, so that a later `refresh_blocked` still covers a
  // disabled slot.
  enabled[static_cast<size_t>(slot)] = value;
  set_cover(slot, !value);
}

bool command_bar_t::blocked() const { return unit && unit->status_active(kBlockingStatus); }

void command_bar_t::refresh_blocked(int32_t status) {
  // Other statuses have no effect on the covers, so a change in them costs nothing here.
  if (status != 0 && status != kBlockingStatus) return;
  const bool block = blocked();
  bool any = false;
  for (int32_t slot = 0; slot < kItemSlots; ++slot) {
    const auto i = static_cast<size_t>(slot);
    // A disabled slot is covered whatever the status; the blocking status adds only the slots
    // marked usable.
    const bool covered = !enabled[i] || (block && usable[i]);
    set_cover(slot, covered);
    any = any || covered;
  }
  // Without covers the array is released, and `draw` skips that step.
  if (!any) covers.reset();
}

int32_t command_bar_t::slot_at(screen_point_t point) const {
  if (!in_bar(point)) return -1;
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    // Columns are 32 units wide at a pitch of 35, centred on the icons. At a scale of 1, slot 0
    // spans 0 to 32 from the bar's left edge and slot 1 spans 35 to 67; the gap between them
    // belongs to the bar but to no slot.
    const float left = bar_left + 35 * s * static_cast<float>(slot);
    if (point.x >= left && point.x < left + 32 * s) return slot;
  }
  return -1;
}

bool command_bar_t::in_bar(screen_point_t point) const {
  return point.x >= bar_left && point.x < bar_right && point.y >= bar_top && point.y < bar_bottom;
}

hud_command_t command_bar_t::slot_command(int32_t slot, bool flag) const {
  // Item slots map onto consecutive commands: slot 3 gives 27.
  if (slot >= 0 && slot < kItemSlots) return {kFirstItemCommand + slot, flag};
  if (slot == kSkillSlot) return {kSkillCommand, flag};
  if (slot == kBombSlot) return {kBombCommand, flag};
  return {hud_command_t::consumed, false};
}

hud_command_t command_bar_t::map_input(const input::input_event_t& event) {
  if (!shown || host.script_holds_input()) return {};
  switch (event.command) {
    case hud_event_decide:
    case hud_event_decide_alt: return slot_command(host.selected_slot(), event.repeat);
    case hud_event_previous:
      // The bar does no wrapping of its own: from slot 0 this asks the host for -1.
      host.select_slot(host.selected_slot() - 1);
      return {hud_command_t::consumed, false};
    case hud_event_next:
      host.select_slot(host.selected_slot() + 1);
      return {hud_command_t::consumed, false};
    case hud_event_pointer:
    case hud_event_pointer_alt:
      return {in_bar(host.pointer()) ? hud_command_t::consumed : hud_command_t::unhandled, false};
    case hud_event_press: {
      const screen_point_t pointer = host.pointer();
      const int32_t slot = slot_at(pointer);
      // A press on a slot issues its command directly, without changing the selection first.
      if (slot >= 0) return slot_command(slot, event.repeat);
      // A press in a gap is still consumed; one outside the bar is left unhandled.
      return {in_bar(pointer) ? hud_command_t::consumed : hud_command_t::unhandled, false};
    }
    default: return {};
  }
}

uint32_t command_bar_t::show_balloon(int32_t slot) const {
  const float x = x0 + 11 * s + 35 * s * static_cast<float>(slot);
  const float y = y0 - 8 * s;
  menu2::CWidgets* root = menu2::GetMenuRoot();
  // Skill and bomb are answered before the lookup because their balloons show a text rather than
  // an item.
  if (slot == kSkillSlot) return root->ShowTextBalloon(btl_text(kSkillText, "Skill").c_str(), x, y);
  if (slot == kBombSlot) return root->ShowTextBalloon(btl_text(kBombText, "Bomb").c_str(), x, y);
  const auto found = slots.find(slot);
  // An empty slot returns 0 without asking for a balloon.
  if (found == slots.end() || found->second.icon == nullptr || is_no_item(found->second.icon->item))
    return 0;
  return root->RequestBalloon(make_item_balloon(found->second.icon->item, false), x, y);
}

int32_t command_bar_t::cursor_for_slot(int32_t request) const {
  // Goes by the slot last shown as selected, so `refresh_selection` should have run. The division
  // counts whole charges: a gauge of 19 gives 0 and no pointer, 45 gives 2. Without a unit the
  // result is 0 as well.
  if (selected_shown == kSkillSlot)
    return unit && static_cast<int32_t>(unit->fgauge / kSkillCharge) > 0 ? kPointerCursor : 0;
  if (selected_shown == kBombSlot) return unit && unit->gauge > 0 ? kPointerCursor : 0;
  return request;
}

void command_bar_t::draw() {
  if (!shown) return;
  background.draw(true);
  for (auto& [index, slot] : slots)
    if (slot.icon) slot.icon->draw();
  // Covers go over the icons they block, and the selection frame is drawn last so that it stays
  // visible on a covered slot.
  if (covers)
    for (image_quad_t& cover : *covers) cover.draw(true);
  selection.draw(true);
}

}  // namespace orvane::battle
