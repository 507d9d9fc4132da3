// The dialog's prompts: opening each kind of small menu over the dialog, the answers its confirm
// and cancel give, and handing an answer to the prompt's result callback.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/process.h"
#include "menu2/menu2.h"
#include "modes/dialog.h"
#include "modes/interface_sound.h"
#include "modes/prompt_message.h"
#include "platform/text/sjis_text.h"

namespace orvane::usual {
namespace {

// Serves both as the answer of a cancelled number prompt and as the value of its caption row; a
// choice with this value also marks where the cursor starts.
constexpr int32_t kCancelledNumber = INT32_MIN;
constexpr uint32_t kInfoRowFlags = menu2::kItemCentred | menu2::kItemRefusesDecide |
                                   menu2::kItemSkipped | menu2::kItemNoCursor;  // 0x1001a
constexpr uint32_t kNoticeColour = 0xff000000;
constexpr int32_t kYes = 1;
constexpr int32_t kNo = 2;

menu2::CMenu2Item info_row(const std::string& text, uint32_t colour, int32_t value) {
  return menu2::CMenu2Item::ConstructColored(text.c_str(), kInfoRowFlags, colour, value);
}

menu2::CMenu2Item choice_row(const std::string& text, int32_t value) {
  return menu2::CMenu2Item::Construct(text.c_str(), menu2::kItemCentred, value);
}

void play_if(bool condition, const char* sound) {
  if (condition) system::play_interface_sound(sound);
}

// Every answer is 1, with the accept or close sound once it is taken.
auto notice_handler(dialog_t* dialog) {
  // The item is ignored, so a confirm counts even without a row. `dialog` is not touched after
  // resolve_prompt returns, because the callback may have closed it.
  return [dialog](int32_t prompt, bool decide, const menu2::CMenu2Item*) {
    play_if(dialog->resolve_prompt(prompt, 1), decide ? "se001" : "se002");
  };
}

// A confirm on a row answers `answer(row value)`, a confirm elsewhere is refused, a cancel answers
// `cancelled`, with the refusal sound when the callback refuses it.
template <class Answer>
auto choice_handler(dialog_t* dialog, int32_t cancelled, Answer answer) {
  return [dialog, cancelled, answer](int32_t prompt, bool decide, const menu2::CMenu2Item* item) {
    if (!decide) {
      play_if(!dialog->resolve_prompt(prompt, cancelled), "se003");
    } else if (item == nullptr) {
      system::play_interface_sound("se003");
    } else {
      // Neither outcome plays a sound here, unlike a cancel, which sounds when refused.
      dialog->resolve_prompt(prompt, answer(item->value));
    }
  };
}

}  // namespace

int32_t dialog_t::next_prompt_id() {
  // Zero is skipped because open_prompt reports an abandoned prompt to its callback with id 0.
  if (++prompt_id_counter == 0) ++prompt_id_counter;
  return prompt_id_counter;
}

// The menu's callback carries the id rather than a record, since records move inside
// `open_prompts`; resolve_prompt looks the id up when the answer comes. A decision without a cell
// reaches `select` with a null item.
std::shared_ptr<menu2::CMenu2> dialog_t::new_prompt_menu(int32_t id, prompt_select_fn select) {
  const auto menu = menu2::CMenu2::Create(
      {menu2::kUnset, menu2::kUnset}, {menu2::kUnset, menu2::kUnset},
      [id, select = std::move(select)](menu2::CMenu2& menu, bool decide, const menu2::GridT* cell) {
        select(id, decide, cell != nullptr ? menu.GetItem(*cell) : nullptr);
      });
  menu->NewTopGroup();
  menu->SetFontHeight(static_cast<int32_t>(font_metrics.pixel_size));
  return menu;
}

std::shared_ptr<menu2::CMenu2> dialog_t::keep_prompt(int32_t id,
                                                     std::shared_ptr<menu2::CMenu2> menu,
                                                     prompt_result_fn result) {
  // The menu is copied into the record, so the dialog and the caller share ownership.
  open_prompts.push_back({id, menu, std::move(result)});
  return menu;
}

std::shared_ptr<menu2::CMenu2> dialog_t::open_prompt(prompt_result_fn result,
                                                     const prompt_builder_fn& builder) {
  const int32_t id = next_prompt_id();
  std::shared_ptr<menu2::CMenu2> menu = new_prompt_menu(id, notice_handler(this));
  // The builder gets the menu by reference and may replace it. An empty builder counts as a
  // refusal, and no record is kept in either case.
  if (!builder || !builder(id, menu)) {
    // The builder's menu may hold its callbacks: it goes before the caller hears of the refusal.
    menu.reset();
    if (result) result(0, 1);
    return {};
  }
  return keep_prompt(id, std::move(menu), std::move(result));
}

std::shared_ptr<menu2::CMenu2> dialog_t::add_text_menu(prompt_result_fn result,
                                                       const std::string& text) {
  const int32_t id = next_prompt_id();
  auto menu = new_prompt_menu(id, notice_handler(this));
  menu->AddItem(info_row(text, kNoticeColour, 0));
  menu->SetCursorShown(false);
  // The only row refuses a decision, so a confirm has to come without a cell; notice_handler
  // accepts that.
  menu->decideWithoutCell = 1;
  menu->pointerRequest = menu2::kPointerNone;
  return keep_prompt(id, std::move(menu), std::move(result));
}

std::shared_ptr<menu2::CMenu2> dialog_t::open_yes_no_prompt(prompt_result_fn result,
                                                            const std::string& message,
                                                            const std::string& first,
                                                            const std::string& second) {
  const int32_t id = next_prompt_id();
  // The rows hold 1 and 0, which become the answers kYes (1) and kNo (2). A cancel also answers
  // kNo, so the callback cannot tell it from the second choice.
  auto menu = new_prompt_menu(
      id, choice_handler(this, kNo, [](int32_t value) { return value == 1 ? kYes : kNo; }));
  menu->AddItem(choice_row(first.empty() ? SjisText("はい") : first, 1));
  menu->AddItem(choice_row(second.empty() ? SjisText("いいえ") : second, 0));
  size_t lines = 0;
  for (const prompt_message_row_t& row : split_prompt_message(message))
    menu->InsertRow(lines++, info_row(row.text, row.colour, 0));
  // The message rows were inserted above the choices, so their count is the index of the first
  // choice: with two lines the choices are rows 2 and 3, and the cursor starts on 2.
  menu->SetCursorRow(static_cast<int32_t>(lines));
  return keep_prompt(id, std::move(menu), std::move(result));
}

// Lists `count` values with the last one at the top. The cursor starts on the choice equal to
// kCancelledNumber, or on the first value when there is none, and `mark` follows that row through
// the reversal and the caption's insertion.
std::shared_ptr<menu2::CMenu2> dialog_t::open_number_prompt(
    prompt_result_fn result, uint32_t count, const std::function<int32_t(uint32_t)>& value,
    const std::string& caption, const std::function<std::string(int32_t)>& label) {
  const int32_t id = next_prompt_id();
  auto menu = new_prompt_menu(
      id, choice_handler(this, kCancelledNumber, [](int32_t value) { return value; }));
  // Adding 0.5 before the cast rounds to the nearest pixel: a pixel size of 18 gives 21.6 and so
  // 22, or a height of 44 with a caption.
  const auto row_height =
      static_cast<int32_t>(static_cast<float>(font_metrics.pixel_size) * 1.2f + 0.5f);
  const int32_t height = caption.empty() ? row_height : 2 * row_height;
  menu->SetSize(menu2::kUnset, static_cast<float>(height));
  menu->SetScrollBarsShown(false);

  int32_t mark = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t v = value(i);
    if (v == kCancelledNumber) mark = static_cast<int32_t>(menu->GetRowCount());
    std::string text;
    if (label) {
      text = label(v);
    } else {
      char formatted[24];
      std::snprintf(formatted, sizeof formatted, "  %d  ", v);
      text = formatted;
    }
    menu->AddItem(choice_row(text, v));
  }
  const auto rows = static_cast<int32_t>(menu->GetRowCount());
  if (rows >= 2) {
    std::reverse(menu->RowsBegin(), menu->RowsEnd());
    // For values 1 to 5 without a marked one, `mark` goes from 0 to 4, the bottom row, which now
    // holds 1; a caption moves it to 5.
    mark = rows - mark - 1;
  }
  // Added after the reversal, which would otherwise carry the caption to the bottom.
  if (!caption.empty()) {
    menu->InsertRow(0, info_row(caption, kPromptMessageColour, kCancelledNumber));
    ++mark;
  }
  // With a count of 0 no choice exists, and `mark` equals the row count with or without a caption,
  // so the cursor is left alone.
  if (mark >= 0 && static_cast<size_t>(mark) < menu->GetRowCount()) {
    menu->SetCursorRow(mark);
    menu->ScrollIntoView({0, mark});
  }
  return keep_prompt(id, std::move(menu), std::move(result));
}

std::shared_ptr<menu2::CMenu2> dialog_t::open_number_range_prompt(
    prompt_result_fn result, int32_t limit, const std::string& caption,
    const std::function<std::string(int32_t)>& label) {
  // The range runs between 1 and `limit` in either direction: a limit of 5 gives 1 to 5, and -3
  // gives -3 to 1, five values with -3 at the bottom.
  const int32_t low = std::min(limit, 1);
  const int32_t high = std::max(limit, 1);
  // Widened to 64 bits because the difference can exceed int32_t, as with a limit of INT32_MIN.
  const auto count = static_cast<uint32_t>(int64_t{high} - low + 1);
  return open_number_prompt(
      std::move(result), count, [low](uint32_t i) { return static_cast<int32_t>(low + i); },
      caption, label);
}

// True means the answer was taken and the prompt is no longer open; false means an unknown id or a
// refusal by the callback, which leaves the record in place.
bool dialog_t::resolve_prompt(int32_t id, int32_t value) {
  const auto with_id = [id](const prompt_record_t& record) { return record.id == id; };
  const auto found = std::find_if(open_prompts.begin(), open_prompts.end(), with_id);
  if (found == open_prompts.end()) return false;
  // The callback may close the dialog: it goes only when the answer has been taken.
  const ProcessReference reference(*this);
  // A copy: the callback may open or resolve prompts, which moves the records.
  const prompt_result_fn result = found->result;
  if (result && !result(id, value)) return false;
  // Searched afresh because the callback may have changed the vector and invalidated `found`; it
  // may even have resolved this same prompt, and then nothing is left to erase.
  const auto again = std::find_if(open_prompts.begin(), open_prompts.end(), with_id);
  if (again != open_prompts.end()) open_prompts.erase(again);
  // Input is reset only when the last prompt goes, not while another is still open.
  if (open_prompts.empty()) reset_input();
  return true;
}

}  // namespace orvane::usual
