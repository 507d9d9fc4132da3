// The script variables that building the player data consults: the live table, or a table filled
// from a save that is being checked, so that reading a save can use its own variables and change
// nothing of the running game.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/script_vars.h"

namespace orvane::usual {

class script_var_view_t {
 public:
  explicit script_var_view_t(ScriptVarTable& table) : table_(&table) {}
  // The program's own variables.
  static script_var_view_t live() { return script_var_view_t(ScriptVariables()); }

  // The variable's low word as a signed number; 0 when the variable is missing.
  int32_t get(std::string_view name) const {
    const auto it = table_->find(name);
    return it == table_->end() ? 0 : static_cast<int32_t>(it->second.low);
  }
  // Stores the number as a script setter does: the low word, with a zero high word.
  void set(std::string_view name, int32_t value) {
    auto it = table_->find(name);
    if (it == table_->end()) it = table_->emplace(std::string(name), ScriptVarSlot{}).first;
    it->second = {static_cast<uint32_t>(value), 0};
  }

 private:
  ScriptVarTable* table_;
};

}  // namespace orvane::usual
