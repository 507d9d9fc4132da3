// The orders of the tables: rows compared by one key (a field, or a function of the row), with the
// key alone on either side so that a key can be looked up among rows.
#pragma once

#include <functional>

namespace orvane {

template <auto Key, typename KeyOrder = std::less<>>
struct key_less {
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return KeyOrder{}(key_or_self(a), key_or_self(b));
  }

 private:
  template <typename T>
  static auto key_or_self(const T& value) {
    if constexpr (requires { value.*Key; })
      return value.*Key;
    else if constexpr (requires { Key(value); })
      return Key(value);
    else
      return value;
  }
};

}  // namespace orvane
