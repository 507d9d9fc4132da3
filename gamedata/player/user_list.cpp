// The list of players: the current one is the last, made with its two characters on first need.
#include "gamedata/player/user.h"

namespace orvane::usual {

user_list_t& users() {
  static user_list_t list;
  return list;
}

std::shared_ptr<user_t>& current_user() {
  user_list_t& list = users();
  if (list.empty()) {
    auto user = std::make_shared<user_t>();
    add_player_unit(*user, RACE_Player1);
    add_player_unit(*user, RACE_Player2);
    list.push_back(std::move(user));
  }
  return list.back();
}

void clear_users() { users().clear(); }

}  // namespace orvane::usual
