// The configuration numbers of "btlConfig": 139 floats read by index, with NaN markers between
// their groups; every query says whether the entry exists and every caller brings its default.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane {

struct config_value_t {
  float value;
  bool found;
};

// The numbers of one "btlConfig" file.
class btl_config_t {
 public:
  static constexpr uint32_t kExpectedCount = 139;
  static constexpr uint32_t kMarkers[] = {21, 43, 49, 66, 84, 95, 99, 138};

  btl_config_t() = default;
  // The whole floats of the file's bytes; logs a count other than 139 and a number at a marker.
  btl_config_t(const unsigned char* bytes, uint32_t size);

  config_value_t get(uint32_t index) const;
  int int_or(uint32_t index, int fallback) const;
  float float_or(uint32_t index, float fallback) const;
  float linear(uint32_t scale_index, float x, uint32_t offset_index) const;
  float factor_for_kind(int kind) const;
  float alt_factor_for_kind(int kind) const;

 private:
  std::vector<float> entries_;
};

// The program's numbers, read on the first query; a missing file leaves none, for the whole run.
const btl_config_t& the_btl_config();

config_value_t get_btl_config(uint32_t index);
// Truncated toward zero; the default also when the entry is not a number or does not fit an int.
int btl_config_int(uint32_t index, int fallback);
float btl_config_float(uint32_t index, float fallback);
// (entry at scale_index, or 1) x x + (entry at offset_index, or 0), in double precision.
float btl_config_linear(uint32_t scale_index, float x, uint32_t offset_index);
// Entry 32 for kind 24, 33 for kind 25; else 1.
float btl_config_factor_for_kind(int kind);
// Entry 41 for kind 24, 42 for kind 25; else 1.
float btl_config_alt_factor_for_kind(int kind);

}  // namespace orvane
