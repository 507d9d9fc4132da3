/*
 * Ties a screen to its user's saved dialog state: construction marks the kind open with empty
 * results, destruction marks it closed and stores state_words there. The user may end first, so
 * each later access locks user_ again.
 */
#include "modes/base_dialog.h"

#include <algorithm>
#include <stdexcept>

#include "gamedata/player/user.h"

namespace orvane::usual {
namespace {

int32_t checked_kind(int32_t kind) {
  if (kind < 0 || kind >= MENUTYPE_Max) throw std::out_of_range("no screen of this kind");
  return kind;
}

}  // namespace

// The kind is checked in the initializer list, before the body uses it as an index; a bad one
// throws with the user's state untouched.
base_dialog_t::base_dialog_t(int32_t kind) : kind(checked_kind(kind)) {
  const std::shared_ptr<user_t>& user = current_user();
  user->dialog_states[kind] = dialog_state_t{true, {}};
  user->refresh_plus_mode();
  user_ = user;
}

base_dialog_t::~base_dialog_t() {
  const std::shared_ptr<user_t> user = user_.lock();
  // With the user gone, the results are dropped.
  if (!user) return;
  dialog_state_t& state = user->dialog_states[kind];
  state.open = false;
  std::copy(state_words.begin(), state_words.end(), state.results);
}

// The pointer leads into the user's document, which keeps ownership, so it must not outlast that
// document. Null covers a missing user, document or key, a kind out of range and a document that
// is no object.
j2b::value_t* base_dialog_t::find_state(int32_t document_kind, const std::string& key) const {
  const std::shared_ptr<user_t> user = user_.lock();
  if (!user || document_kind < 0 || document_kind >= MENUTYPE_Max) return nullptr;
  const std::shared_ptr<j2b::value_t>& document = user->dialog_documents[document_kind];
  if (!document) return nullptr;
  j2b::object_t* members = document->get_object();
  if (members == nullptr) return nullptr;
  const auto found = members->find(key);
  return found == members->end() ? nullptr : &found->second;
}

}  // namespace orvane::usual
