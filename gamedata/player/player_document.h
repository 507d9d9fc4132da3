// The players' records as the value document kept under "users" in every save: the writer, and a
// reader split in two so that a save can be checked before anything changes: a decode that builds
// the players into a new list, and an install that makes that list the live one.
#pragma once

#include <optional>
#include <vector>

#include "core/value.h"
#include "gamedata/player/script_var_view.h"
#include "gamedata/player/user.h"

namespace orvane::usual {

// The object of one player, as its document holds it.
j2b::value_t serialize(const user_t& user);

// Appends the document of every player, current last, to `out`. On failure logs why, gives `out`
// back its length on entry and returns false.
bool serialize_users(std::vector<unsigned char>& out);

// Reads the players of one document at `position` (before `end`), or skips an old "UALL" block,
// into a new list; the live players are not touched. The script variables the players consult are
// those of `variables`, which also takes the guild rank of an old layout. On success `position`
// moves past what was read; on failure the reason is logged, `position` stays and none is given.
std::optional<user_list_t> decode_users(const unsigned char*& position, const unsigned char* end,
                                        script_var_view_t variables);
// Makes the list the live players, the last one current.
void install_users(user_list_t decoded);

// Empties the live list, then decodes against the live variables and installs; false after a
// failure, with the list left empty.
bool deserialize_users(const unsigned char*& position, const unsigned char* end);

}  // namespace orvane::usual
