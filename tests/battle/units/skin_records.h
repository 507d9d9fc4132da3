// Skin table records as the skin tests write them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "gamedata/skin_records.h"

namespace skin_test {

using orvane::battle::skin_record_t;

inline skin_record_t Record(int32_t kind, float a = 0, float b = 0, float c = 0,
                            const std::string& name1 = "", const std::string& name2 = "") {
  skin_record_t record{kind, a, b, c, {}, {}};
  std::memcpy(record.name1, name1.data(), std::min(name1.size(), sizeof record.name1));
  std::memcpy(record.name2, name2.data(), std::min(name2.size(), sizeof record.name2));
  return record;
}

// Kind 0 label, kind 1 frames (b = 0: a wait frame of `a` seconds; else `a` copies of the named
// frame), kind 2 hold, kind 3 camera, kind 4 play once.
inline skin_record_t Label(const std::string& name) { return Record(0, 0, 0, 0, name); }
inline skin_record_t Wait(float seconds) { return Record(1, seconds, 0); }
inline skin_record_t Frames(const std::string& name, float count = 1) {
  return Record(1, count, 1, 0, name);
}
inline skin_record_t Hold(float at, float seconds) { return Record(2, at, seconds); }
inline skin_record_t Camera(float at, const std::string& component, float value, float seconds) {
  return Record(3, at, value, seconds, component);
}
inline skin_record_t PlayOnce() { return Record(4); }

inline std::string Bytes(const std::vector<skin_record_t>& records) {
  return std::string(reinterpret_cast<const char*>(records.data()),
                     records.size() * sizeof(skin_record_t));
}

}  // namespace skin_test
