// `orvane::usual::base_dialog_t`: the part of every game screen that reports to the script: the
// screen's kind, its four result words, and the screen's entry among the player's dialog states.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/value.h"

namespace orvane::usual {

class user_t;

class base_dialog_t {
 public:
  // Marks the kind's entry of the current player open with no results and brings the player's
  // units up to the plus mode. A kind that names no screen throws std::out_of_range.
  explicit base_dialog_t(int32_t kind);
  // Leaves the entry closed with the four state words, in the player that was current when the
  // screen opened, if that player still exists. Never throws.
  virtual ~base_dialog_t();
  base_dialog_t(const base_dialog_t&) = delete;
  base_dialog_t& operator=(const base_dialog_t&) = delete;

  // The member `key` of that player's screen document of the kind; null when the document is
  // missing, is no object or has no such member.
  j2b::value_t* find_state(int32_t kind, const std::string& key) const;

  const int32_t kind;
  std::array<int32_t, 4> state_words{};
  bool result_set = false;  // a result callback stored the first word

 private:
  // Weak: the player list may replace its players while a screen is open.
  std::weak_ptr<user_t> user_;
};

}  // namespace orvane::usual
