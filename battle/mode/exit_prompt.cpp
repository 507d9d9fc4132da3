// Leaving the battle: the question asked at an exit link, its answers, the confirmed exit handed to
// the script as "battle_exit", and the escape that ends the battle when the fade is over.
#include <cmath>

#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/link_transition.h"
#include "battle/mode/player_unit.h"
#include "battle/mode/script_arguments.h"
#include "battle/unit.h"
#include "core/canvas.h"
#include "core/utilities.h"
#include "gamedata/btl_text.h"
#include "menu2/menu2.h"
#include "modes/interface_sound.h"
#include "platform/text/sjis_text.h"

namespace orvane::battle {

namespace {

constexpr int32_t kExitPromptResultEscape = 0;
constexpr uint32_t kExitQuestionText = 15, kFirstKindText = 12, kNoQuestText = 14;
constexpr uint32_t kQuestionFlags = 0x1a;  // no cursor, skipped, refuses a decide
constexpr D3DCOLOR kQuestionColour = 0xFF398E90;
constexpr int32_t kAnswerRow = 2;
constexpr int32_t kVoiceExit = 3;

// The quest's kind named in the question; its template's one "%s" is filled with it, data never
// being a format: a template that does not hold it is shown as it stands.
std::string exit_question(const questinf_t* quest) {
  uint32_t kind_text = kNoQuestText;
  if (quest != nullptr) {
    const int32_t kind = quest->kind();
    kind_text = kind >= 1 && kind <= 3 ? kFirstKindText + kind - 1 : kExitQuestionText;
  }
  const std::string kind_name = get_btl_text(kind_text).text;
  const text_value_t question = format_btl_text(kExitQuestionText, {std::string_view(kind_name)});
  return question.found ? question.text : get_btl_text(kExitQuestionText).text;
}

}  // namespace

bool system_t::ask_exit() {
  link_transition->state = link_transition_t::prompting;
  auto menu = menu2::CMenu2::Create(
      {menu2::kUnset, menu2::kUnset}, {menu2::kUnset, menu2::kUnset},
      [this](menu2::CMenu2& menu, bool decide, const menu2::GridT* cell) {
        on_exit_answer(decide, cell != nullptr ? menu.GetItem(*cell) : nullptr);
      });
  if (!menu) return false;
  link_transition->prompt = menu;
  orvane::system::play_interface_sound("se004");
  menu->AddItem(menu2::CMenu2Item::ConstructColored(exit_question(quest).c_str(), kQuestionFlags,
                                                    kQuestionColour));
  menu->AddItem(menu2::CMenu2Item::Construct(SjisText("はい"), menu2::kItemCentred, 1));
  menu->AddItem(menu2::CMenu2Item::Construct(SjisText("いいえ"), menu2::kItemCentred, 0));
  menu->SetCursorRow(kAnswerRow);
  menu->SetFontHeight(static_cast<int32_t>(RoundHalfEven(CanvasScale * 20.0)));
  modal_menu = menu;
  return true;
}

void system_t::on_exit_answer(bool accepted, const menu2::CMenu2Item* item) {
  reset_input();
  if (!link_transition) return;
  if (accepted && item != nullptr && item->value == 1) {
    link_transition->prompt.reset();
    if (!quest_kind_is_2()) {
      if (const auto player = player_unit(this)) player->play_voice(kVoiceExit, 1.0f);
    }
    confirm_exit();
    return;
  }
  const char* sound = !accepted ? "se002" : item == nullptr ? "se003" : "se001";
  orvane::system::play_interface_sound(sound);
  // The exit link stays: it asks again when the player enters it anew.
  link_transition.reset();
}

void system_t::confirm_exit() {
  link_transition->state = link_transition_t::fade_start;
  script_requests.hold = true;
  queue_battle_request(*this, "battle_exit", {script_value_t::from_int(quest_id())});
}

void system_t::escape() {
  if (battle_state <= state_running) battle_state = state_escaped;
  if (quest == nullptr || quest_kind_is_2()) {
    result = kExitPromptResultEscape;
    hide_hud_panels(*this);
  } else {
    settle(false);  // result WIN
  }
  end_request = true;
  running = false;
}

}  // namespace orvane::battle
