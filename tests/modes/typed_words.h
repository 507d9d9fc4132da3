// The typed characters as the window procedure keeps them, and the shell's word matcher over them:
// a word typed last matches (case aside) and empties the characters.
#pragma once

#include <strings.h>

#include <cstring>
#include <string>

namespace modes_test {

inline std::string typed;

inline bool match_typed_word(const char* word) {
  const size_t length = std::strlen(word);
  if (length > typed.size() || strcasecmp(typed.c_str() + typed.size() - length, word) != 0)
    return false;
  typed.clear();
  return true;
}

}  // namespace modes_test
