// Side documents built by a test: objects of number arrays, written as the game's value documents.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/path_table.h"
#include "core/value.h"
#include "tests/battle/way_files.h"

namespace battle_test {

using orvane::j2b::value_t;

inline value_t Numbers(const std::vector<double>& numbers) {
  orvane::j2b::array_t elements;
  for (double n : numbers) elements.emplace_back().set_number(n);
  value_t array;
  array.take_array(elements);
  return array;
}

// An array of cell lists, as "enter" and "keepout" hold them.
inline value_t Lists(const std::vector<std::vector<double>>& lists) {
  orvane::j2b::array_t elements;
  for (const auto& list : lists) elements.push_back(Numbers(list));
  value_t array;
  array.take_array(elements);
  return array;
}

inline value_t Document(std::initializer_list<std::pair<std::string, value_t>> members) {
  value_t document;
  orvane::j2b::object_t empty;
  document.take_object(empty);
  for (auto [key, member] : members) document.set_member(key, member);
  return document;
}

// Writes "data\btlMap_<name>.dat".
inline void WriteSideDocument(const std::string& name, const value_t& document) {
  const std::vector<unsigned char> bytes = orvane::j2b::write_document(document);
  WriteGameFile("data\\btlMap_" + name + ".dat", std::string(bytes.begin(), bytes.end()));
}

}  // namespace battle_test
