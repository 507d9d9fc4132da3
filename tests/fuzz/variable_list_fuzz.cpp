// Fuzzes the reader of the variable list "_variable.esc": any bytes give variables
// whose names are identifiers other than "end" and whose comments are pieces of one line of the
// text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "scenario/variable_list.h"

namespace {

bool IsIdentifier(std::string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<ListedVariable> list = ParseVariableList(text);
  if (list.size() > size) std::abort();
  for (const ListedVariable& variable : list) {
    if (!IsIdentifier(variable.name) || variable.name == "end") std::abort();
    if (variable.comment.find_first_of("\r\n") != std::string::npos) std::abort();
    if (variable.comment.size() > size || text.find(variable.comment) == std::string_view::npos)
      std::abort();
  }
  return 0;
}
