// The tags that tell a dialog how the accept and back commands end its top phase, and
// `main_phase_t`, which joins a phase class with its tag.
#pragma once

#include <utility>

namespace orvane {

// A phase that neither command ends.
struct none_t {};

}  // namespace orvane

namespace orvane::usual {

// Ended with 0 by the back commands (Escape, the right button).
class main_phase_tag {
 public:
  virtual ~main_phase_tag() = default;
};

// Ended with 0 by the back commands and with 1 by the accept commands (Return, the left button).
class notice_phase_tag : public main_phase_tag {};

// The phase class first, the tag second; the dialog finds the tag by a run-time type test.
template <typename Tag, typename Phase>
class main_phase_t : public Phase, public Tag {
 public:
  template <typename... Arguments>
  explicit main_phase_t(Arguments&&... arguments) : Phase(std::forward<Arguments>(arguments)...) {}
};

}  // namespace orvane::usual
