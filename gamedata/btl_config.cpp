// "btlConfig": read once, its count and markers checked, answered by index.
#include "gamedata/btl_config.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"

namespace orvane {

btl_config_t::btl_config_t(const unsigned char* bytes, uint32_t size) : entries_(size / 4) {
  if (!entries_.empty()) std::memcpy(entries_.data(), bytes, entries_.size() * 4);
  // The warnings end their lines, so that the next log line does not run on after them.
  if (entries_.size() != kExpectedCount) {
    GetLogStream() << "warning: btlConfig: count error. (" << entries_.size() << " / "
                   << kExpectedCount << ")\r" << std::endl;
  }
  for (const uint32_t marker : kMarkers) {
    if (marker < entries_.size() && !std::isnan(entries_[marker])) {
      GetLogStream() << "warning: btlConfig: there is a surplus somewhere far. (" << marker + 1
                     << ")\r" << std::endl;
    }
  }
}

config_value_t btl_config_t::get(uint32_t index) const {
  if (index < entries_.size()) return {entries_[index], true};
  return {std::numeric_limits<float>::quiet_NaN(), false};
}

int btl_config_t::int_or(uint32_t index, int fallback) const {
  const config_value_t entry = get(index);
  // Only a number that truncates into an int converts; anything else is as good as missing.
  const double truncated = std::trunc(static_cast<double>(entry.value));
  if (!entry.found || !(truncated >= std::numeric_limits<int>::min() &&
                        truncated <= std::numeric_limits<int>::max())) {
    return fallback;
  }
  return static_cast<int>(truncated);
}

// A number that is not finite is as good as missing, like one no int holds: NaN marks the
// markers, and an infinity would spread through every formula that reads the entry.
float btl_config_t::float_or(uint32_t index, float fallback) const {
  const config_value_t entry = get(index);
  return entry.found && std::isfinite(entry.value) ? entry.value : fallback;
}

float btl_config_t::linear(uint32_t scale_index, float x, uint32_t offset_index) const {
  const double scale = float_or(scale_index, 1.0f);
  const double offset = float_or(offset_index, 0.0f);
  return static_cast<float>(scale * x + offset);
}

float btl_config_t::factor_for_kind(int kind) const {
  if (kind == 24) return float_or(32, 1.0f);
  if (kind == 25) return float_or(33, 1.0f);
  return 1.0f;
}

float btl_config_t::alt_factor_for_kind(int kind) const {
  if (kind == 24) return float_or(41, 1.0f);
  if (kind == 25) return float_or(42, 1.0f);
  return 1.0f;
}

const btl_config_t& the_btl_config() {
  static const btl_config_t config = [] {
    uint32_t size = 0;
    const char* path = BuildPath(PathKey::kData, "btlConfig");
    const FileBlock file = path ? ReadWholeFile(0, path, &size) : nullptr;
    return file ? btl_config_t(file.get(), size) : btl_config_t();
  }();
  return config;
}

config_value_t get_btl_config(uint32_t index) { return the_btl_config().get(index); }
int btl_config_int(uint32_t index, int fallback) {
  return the_btl_config().int_or(index, fallback);
}
float btl_config_float(uint32_t index, float fallback) {
  return the_btl_config().float_or(index, fallback);
}
float btl_config_linear(uint32_t scale_index, float x, uint32_t offset_index) {
  return the_btl_config().linear(scale_index, x, offset_index);
}
float btl_config_factor_for_kind(int kind) { return the_btl_config().factor_for_kind(kind); }
float btl_config_alt_factor_for_kind(int kind) {
  return the_btl_config().alt_factor_for_kind(kind);
}

}  // namespace orvane
