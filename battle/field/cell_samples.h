// Where the entry grid tests a cell against the walk mesh: twelve points, as fractions of the cell
// size from the cell's corner; the cell is open when the sixth of them lies on the mesh.
#pragma once

#include <array>

namespace orvane::field {

struct cell_sample_t {
  float x, z;
};

inline constexpr std::array<cell_sample_t, 12> cell_samples = {{
    {1.0f / 2, 1.0f / 3},
    {1.0f / 3, 1.0f / 6},
    {2.0f / 3, 1.0f / 6},
    {2.0f / 3, 1.0f / 2},
    {5.0f / 6, 1.0f / 3},
    {5.0f / 6, 2.0f / 3},
    {1.0f / 2, 2.0f / 3},
    {2.0f / 3, 5.0f / 6},
    {1.0f / 3, 5.0f / 6},
    {1.0f / 3, 1.0f / 2},
    {1.0f / 6, 2.0f / 3},
    {1.0f / 6, 1.0f / 3},
}};
inline constexpr int cell_samples_to_open = 6;

}  // namespace orvane::field
