// `orvane::usual::prompt_record_t`: one small modal menu open over a dialog, and the callback that
// receives its answer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace menu2 {
class CMenu2;
class CMenu2Item;
}  // namespace menu2

namespace orvane::usual {

// (prompt id, value); false refuses the answer and the prompt stays open.
using prompt_result_fn = std::function<bool(int32_t, int32_t)>;
// (prompt id, the new menu) fills the menu; false abandons the prompt.
using prompt_builder_fn = std::function<bool(int32_t, std::shared_ptr<menu2::CMenu2>&)>;

struct prompt_record_t {
  int32_t id = 0;  // never 0 for an open prompt
  std::shared_ptr<menu2::CMenu2> menu;
  prompt_result_fn result;
};

}  // namespace orvane::usual
