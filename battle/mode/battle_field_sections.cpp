// The battle's sections of a field's side document: "entrance" (numbered [x, y] or [x, y, facing]),
// "exit" (numbered lists of [x, y] cells or [x0, y0, x1, y1] rectangles) and "abditory" (treasure
// spots, each a set of numbered [x, y] cells).
#include <cstdlib>
#include <stdexcept>

#include "battle/errors.h"
#include "battle/field/side_document.h"
#include "battle/mode/battle_field.h"
#include "core/log.h"

namespace orvane::battle {

namespace {

// The leading decimal integer of a member name, as the document numbers its members; 0 for none,
// and a number beyond the int range is held at its end.
int32_t leading_number(const std::string& name) {
  const long long number = std::strtoll(name.c_str(), nullptr, 10);
  if (number > INT32_MAX) return INT32_MAX;
  if (number < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(number);
}

// The cell numbers of an array from its first element on, checked: an element missing throws the
// array's out_of_range; a value that is not a finite number within ±2^30 leaves the entry out.
template <size_t N>
bool read_numbers(const j2b::array_t& values, size_t first, std::array<int32_t, N>& out,
                  const char* section, const std::string& member) {
  for (size_t i = 0; i < N; ++i) {
    const std::optional<int32_t> number = field::side_cell_number(values.at(first + i));
    if (!number) {
      LogPrintf("warning: field side document number passed over. %s %s", section, member.c_str());
      return false;
    }
    out[i] = *number;
  }
  return true;
}

// Runs a section's reader; its errors carry the section's name in front.
template <typename Read>
void read_section(const j2b::value_t& document, const char* section, Read read) {
  const j2b::object_t* members = document.get_object();
  const auto found = members->find(section);
  if (found == members->end()) return;
  try {
    read(found->second);
  } catch (const std::exception& error) {
    throw make_domain_error("%s %s", section, error.what());
  }
}

}  // namespace

void field_t::read_battle_sections() {
  const j2b::value_t& document = side_document();
  if (document.get_object() == nullptr) return;
  read_section(document, "entrance", [this](const j2b::value_t& v) { read_entrances(v); });
  read_section(document, "exit", [this](const j2b::value_t& v) { read_exits(v); });
  read_section(document, "abditory", [this](const j2b::value_t& v) { read_treasure_spots(v); });
}

void field_t::read_entrances(const j2b::value_t& section) {
  const j2b::object_t* members = section.get_object();
  if (members == nullptr) return;
  for (const auto& [name, value] : *members) {
    const j2b::array_t* numbers = value.get_array();
    if (numbers == nullptr) throw std::runtime_error("unknown entrance type.");
    std::array<int32_t, 2> cell;
    if (!read_numbers(*numbers, 0, cell, "entrance", name)) continue;
    std::array<int32_t, 1> facing{0};
    if (numbers->size() > 2 && !read_numbers(*numbers, 2, facing, "entrance", name)) continue;
    entrances[leading_number(name)] = {{cell[0], cell[1]}, facing[0]};
  }
}

void field_t::read_exits(const j2b::value_t& section) {
  const j2b::object_t* members = section.get_object();
  if (members == nullptr) return;
  for (const auto& [name, value] : *members) {
    const j2b::array_t* rectangles = value.get_array();
    if (rectangles == nullptr) throw std::runtime_error("unknown exit type.");
    for (const j2b::value_t& element : *rectangles) {
      const j2b::array_t* numbers = element.get_array();
      if (numbers == nullptr) throw std::runtime_error("unknown exit type.");
      std::array<int32_t, 4> r;
      if (numbers->size() == 2) {
        std::array<int32_t, 2> cell;
        if (!read_numbers(*numbers, 0, cell, "exit", name)) continue;
        r = {cell[0], cell[1], cell[0], cell[1]};
      } else if (!read_numbers(*numbers, 0, r, "exit", name)) {
        continue;
      }
      exits.emplace(leading_number(name), cell_rect_t{r[0], r[1], r[2], r[3]});
    }
  }
}

void field_t::read_treasure_spots(const j2b::value_t& section) {
  const j2b::object_t* spots = section.get_object();
  if (spots == nullptr) return;
  for (const auto& [key, spot] : *spots) {
    const j2b::object_t* cells = spot.get_object();
    if (cells == nullptr) throw std::runtime_error("unknown abditories type.");
    numbered_cells_t& places = treasure_spots[key];
    for (const auto& [name, value] : *cells) {
      const j2b::array_t* numbers = value.get_array();
      if (numbers == nullptr) throw std::runtime_error("unknown abditory type.");
      std::array<int32_t, 2> cell;
      if (read_numbers(*numbers, 0, cell, "abditory", name))
        places[leading_number(name)] = {cell[0], cell[1]};
    }
  }
}

}  // namespace orvane::battle
