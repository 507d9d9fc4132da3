// The synthesis selector.
#include "screens/synthetic_selector.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include "gamedata/btl_text.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_effects.h"
#include "gamedata/item_records.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "menu2/frame_appearance.h"
#include "modes/dialog_names.h"
#include "modes/interface_sound.h"
#include "modes/phase_state_entry.h"
#include "screens/saved_state_numbers.h"
#include "screens/shop_menu.h"
#include "screens/shop_rules.h"

namespace orvane::usual {
namespace {

constexpr uint32_t kSyntheticSelectorBackgroundImage = 550;
constexpr uint32_t kCountText = 37, kWarningHead = 45, kWarningLine = 46, kWarningTail = 47;
constexpr int32_t kSyntheticSelectorBackCommand = 10;
constexpr int32_t kCancelled = INT32_MIN;
constexpr int32_t kSyntheticTabMode = 3;

// The table's text with the arguments, else the fallback with them.
std::string format_text(uint32_t number, const char* fallback,
                        std::initializer_list<format_arg_t> args) {
  // A number the table does not have yields the fallback with the same arguments filled in. If the
  // fallback cannot be formatted either, its raw pattern is returned, so the caller still gets a
  // text.
  const text_value_t text = format_btl_text(number, args);
  if (text.found) return text.text;
  const std::optional<std::string> made =
      format_declared(fallback, std::span<const format_arg_t>(args.begin(), args.size()));
  return made.value_or(fallback);
}

// How far a menu's frame reaches left of the menu's own rectangle.
float frame_left_border(const menu2::CMenu2& menu) {
  const auto* frame =
      dynamic_cast<const menu2::CStandardFrameAppearance*>(menu.frameAppearance.get());
  // A menu with its frame switched off, or with another kind of appearance, reaches out by
  // nothing.
  return frame != nullptr && menu.frameSwitch != 0 ? frame->CornerHalfWidth() : 0.0f;
}

}  // namespace

bool has_valid_recipe(const item_t& item) {
  const iteminf_t* info = item.info;
  // Only the first material is tested, so later entries may still be empty and readers of the list
  // must skip them. The lower bound on the yield is what lets make_synthetic_itemdat divide by it.
  return info != nullptr && info->yield >= 1 && !info->materials[0].item.is_none() &&
         info->materials[0].count >= 1;
}

// An item without a valid recipe counts as yielding 1, so callers can multiply without a test of
// their own.
int32_t recipe_yield(const item_t& item) { return has_valid_recipe(item) ? item.info->yield : 1; }

std::vector<itemchoice_t> list_synthetic_choices(const user_t& user) {
  // The craft counts keep one cached material list in the player data.
  auto& player = const_cast<user_t&>(user);
  std::vector<itemchoice_t> choices;
  for (const auto& [id, stock] : user.items) {
    // Stock records also exist for items whose recipe is not known; those are left out here.
    if (id.is_none() || !stock.recipe) continue;
    const item_t item = resolve_item(id);
    if (item.info == nullptr || is_facility_item(item)) continue;
    const craftable_t made = player.craftable_counts(id);
    const int32_t owned = user.sum_stock(id, false, false).total;
    // The order of the numbers is a contract: make_synthetic_itemdat and decide_item read them by
    // index as owned, makeable with any materials, and makeable with the exact ones. A recipe that
    // cannot be made now is still listed, with -1 in place of 1.
    choices.push_back({item,
                       made.any != 0 ? 1 : -1,
                       {owned, static_cast<int64_t>(made.any), static_cast<int64_t>(made.exact)},
                       false});
  }
  return choices;
}

itemdat_t make_synthetic_itemdat(const user_t& user, const itemchoice_t& choice,
                                 item_id reference) {
  itemdat_t entry = make_itemdat(user, choice, reference);
  entry.tab_mode = kSyntheticTabMode;
  // The lines below need the yield as a divisor and the makeable count at index 1, so an entry
  // lacking either leaves here with only its tab mode set.
  if (!has_valid_recipe(entry.item) || entry.numbers.size() < 2) return entry;
  const int32_t yield = entry.item.info->yield;
  char name[160];
  // A name too long for the buffer is cut off, still terminated.
  std::snprintf(name, sizeof name, "%s x%d", item_name(entry.item).c_str(), yield);
  entry.texts[1] = name;
  // The makeable count is also limited by the free room in the stock, in whole syntheses. With a
  // maximum of 99, 90 owned and a yield of 4, the room is 9 and 9 / 4 gives 2, so 5 makeable
  // become 2. At a full stock the result is 0 and the entry is disabled.
  const int64_t room = int64_t{entry.item.info->max_count()} - entry.numbers[0];
  entry.numbers[1] = std::min(entry.numbers[1], room / yield);
  entry.enabled = entry.enabled && entry.numbers[1] > 0;
  return entry;
}

// The same buttons as the shop's buy page.
const std::vector<int32_t>& synthetic_assortments(int32_t tab) { return shop_buy_assortments(tab); }

std::string rare_color_warning(const user_t& user, const item_t& product, int32_t count) {
  std::string message;
  if (product.info == nullptr) return message;
  for (const item_count_t& material : product.info->materials) {
    if (material.item.is_none() || material.count <= 0) continue;
    const int64_t have = user.stock(material.item).count;
    // Widened before multiplying so that a large count cannot overflow. For 3 syntheses of a
    // material needed twice, 6 are required; with 4 in stock the line reports 2.
    const int64_t needed = int64_t{count} * material.count;
    if (have >= needed) continue;
    // The heading is added only at the first shortage, so an empty result keeps meaning that
    // nothing is short.
    if (message.empty()) {
      message = format_text(kWarningHead, "How to composite the %s-%d would be using ",
                            {item_name(product), int64_t{count}});
    }
    message += "\n";
    message += format_text(kWarningLine, "Rare color %s-%d",
                           {item_name(resolve_item(material.item)), needed - have});
  }
  return message;
}

// ---- The dialog ----

synthetic_selector_t::synthetic_selector_t()
    : book_style_dialog_t(dialog_name(MENUTYPE_SyntheticSelector), MENUTYPE_SyntheticSelector,
                          kSyntheticSelectorBackgroundImage, 16, {100.0f, 0.0f}),
      item_selector_t(current_user().get()) {
  // The lists must be filled before the loop, which skips empty ones and hands each page a pointer
  // to its own.
  build_tab_list(lists, 1, make_synthetic_itemdat, list_synthetic_choices);
  int32_t position = 0, first = 0;
  for (int32_t tab = 1; tab <= 8; ++tab) {
    const auto& list = lists[static_cast<size_t>(tab)];
    if (list.empty()) continue;
    const page_key_t key{0, tab};
    const tab_def_t backdrop = make_tab_def();
    // The position advances only for tabs that get a page, so the tabs stand without gaps. If only
    // lists 2 and 5 have entries, they take positions 0 and 1, and first becomes 2.
    const tab_images_t images = place_tab(position++, tab_image_ids(tab)[0], tab_image_ids(tab)[1]);
    const page_desc_t desc{&key, &backdrop, &images};
    open_page(std::make_shared<synthetic_selector_phase_t>(
        this, item_page_desc_t{&synthetic_assortments(tab), &list, -8.0f}, desc));
    if (first == 0) first = tab;
  }
  bool shown = false;
  const j2b::value_t* state = find_state(kind, "dialog");
  if (state != nullptr && state->get_object() != nullptr) {
    if (const std::optional<int32_t> select = saved_int(*state, "select"))
      shown = select_group_page({0, *select});
  }
  // The saved tab may have no page this time, its list being empty now; the first filled tab is
  // then chosen instead.
  if (!shown) select_group_page({0, first});
  layout_tabs({});
  focus_current_page();
  constructed = true;
}

synthetic_selector_t::~synthetic_selector_t() {
  if (constructed) save_state([this](j2b::value_t& state) { write_selected_tab(state); }, kind);
}

bool synthetic_selector_t::on_input(int32_t command) {
  if (command != kSyntheticSelectorBackCommand && command != kRightButtonCommand)
    return dialog_t::on_input(command);
  // Going back closes with 0, where finish closes with 1. With a prompt or a further phase group
  // open the command does nothing here, yet it is not passed on to the base.
  if (open_prompts.empty() && groups.size() <= 1) close(0);
  return false;
}

// ---- The page ----

synthetic_selector_phase_t::synthetic_selector_phase_t(synthetic_selector_t* selector,
                                                       const item_page_desc_t& contents,
                                                       const page_desc_t& desc)
    : item_selector_phase_l2_t(selector, contents, desc), selector(selector) {
  install_list_hooks(*this);
  if (list) on_cursor_moved(*list, list->GetCursor());
  // The state key is built from group and tab, such as ssp_0_3 for tab 3. The destructor must use
  // the same pattern, or the saved cursor and order are not found again.
  if (const j2b::value_t* state = phase_state_entry(*this, "ssp_%d_%d", group, tab)) {
    restore_list_state(state, *this);
    restore_order(state, *this);
  }
  constructed_ = true;
}

synthetic_selector_phase_t::~synthetic_selector_phase_t() {
  if (constructed_) save_list_state(*this, "ssp_%d_%d", group, tab);
  // The list and the buttons are shared objects that something else may still hold, so their hooks
  // are removed before the page they would call is gone.
  if (list) list->callbacks.inputFilter = nullptr;
  if (buttons) buttons->on_input = nullptr;
}

// Starts the chain that ends in finish: the number prompt answers to synthetic_number_entered,
// which passes the count to check_rare_colors, and that finishes at once or asks first, with
// synthetic_confirmed taking the answer. The product and its exact count are kept in members
// because those answers arrive after this call has returned.
bool synthetic_selector_phase_t::decide_item(const item_t& item, const itemdat_t& entry,
                                             menu2::CMenu2& menu, const menu2::GridT& cell) {
  product_ = item;
  exact_ = entry.numbers.size() > 2 ? static_cast<int32_t>(entry.numbers[2]) : 0;
  const int32_t makeable = entry.numbers.size() > 1 ? static_cast<int32_t>(entry.numbers[1]) : 0;
  const int32_t yield = recipe_yield(item);
  std::function<std::string(int32_t)> label;
  if (has_valid_recipe(item)) {
    // The label is called later, while the prompt is open, so it holds its own copy of the yield.
    // A count of 3 with a yield of 4 reads "3 x4 = 12" in the fallback form.
    label = [yield](int32_t count) {
      return format_text(kCountText, "%d x%d = %d",
                         {int64_t{count}, int64_t{yield}, int64_t{count} * yield});
    };
  }
  const std::shared_ptr<menu2::CMenu2> prompt = selector->open_number_range_prompt(
      [this](int32_t, int32_t count) {
        synthetic_number_entered(count);
        return true;
      },
      makeable, "", label);
  if (!prompt) {
    system::play_interface_sound("se003");
    return true;
  }
  // The prompt's frame, drawn outside the menu's rectangle, begins where the decided cell ends, so
  // that the count at the row's right end stays in sight.
  const menu2::CellRect rect = menu.GetCellRect(cell);
  // With the cell ending at 300 and a border of 12, the menu is placed at 312 and its frame starts
  // at 300.
  prompt->SetPosition(rect.right + frame_left_border(*prompt), rect.top);
  system::play_interface_sound("se001");
  return true;
}

void synthetic_selector_phase_t::back_to_list() {
  if (list) list->RequestPointer(false, true);
}

void synthetic_selector_phase_t::synthetic_number_entered(int32_t count) {
  if (count == kCancelled) {
    system::play_interface_sound("se002");
    back_to_list();
    return;
  }
  check_rare_colors(count);
}

void synthetic_selector_phase_t::check_rare_colors(int32_t count) {
  // Kept for synthetic_confirmed, whose answer says only yes or no.
  count_ = count;
  const std::shared_ptr<user_t> user = player.lock();
  std::string message;
  // Up to the exact count no stock needs checking: with exact_ at 2, a count of 2 finishes
  // directly and 3 is examined. Without player data the warning stays empty and the choice goes
  // through.
  if (exact_ < count && user != nullptr) message = rare_color_warning(*user, product_, count);
  if (message.empty()) return finish(count);
  message += "\n";
  message += btl_text(kWarningTail, "still composite?");
  const std::shared_ptr<menu2::CMenu2> prompt = selector->open_yes_no_prompt(
      [this](int32_t, int32_t answer) {
        synthetic_confirmed(answer);
        return true;
      },
      message, "", "");
  system::play_interface_sound(prompt ? "se001" : "se003");
}

void synthetic_selector_phase_t::synthetic_confirmed(int32_t answer) {
  // Only 1 confirms; any other answer, a cancelled prompt included, returns to the list.
  if (answer == 1) return finish(count_);
  system::play_interface_sound("se002");
  back_to_list();
}

void synthetic_selector_phase_t::finish(int32_t count) {
  // The answered prompt is still on record while its callback runs.
  if (selector->open_prompts.size() > 1 || selector->groups.size() > 1) return;
  selector->state_words[0] = static_cast<int32_t>(id_of(product_).bits());
  // The count is in syntheses, not items: 3 syntheses of a yield of 4 are reported as 4 and 3.
  selector->state_words[1] = recipe_yield(product_);
  selector->state_words[2] = count;
  selector->close(1);
}

}  // namespace orvane::usual
