// Layout and motion records as the title's item files hold them, for tests that write those files
// or read them back.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "scenario/title_item_files.h"

namespace title_test {

inline void PutInt(std::vector<uint8_t>& out, size_t at, int32_t value) {
  for (size_t i = 0; i < 4; ++i)
    out[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}
inline void PutFloat(std::vector<uint8_t>& out, size_t at, float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  PutInt(out, at, bits);
}
inline void PutName(std::vector<uint8_t>& out, size_t at, const std::string& name) {
  std::memcpy(out.data() + at, name.data(), std::min<size_t>(name.size(), 32));
}

inline void AppendLayout(std::vector<uint8_t>& out, const TitleLayoutRecord& r) {
  const size_t at = out.size();
  out.resize(at + kTitleLayoutRecordSize);
  PutInt(out, at, r.id);
  for (size_t s = 0; s < 3; ++s) {
    PutName(out, at + 4 + 32 * s, r.pictures[s]);
    PutInt(out, at + 148 + 8 * s, r.source[s][0]);
    PutInt(out, at + 152 + 8 * s, r.source[s][1]);
  }
  const int32_t fields[] = {r.layer, r.style,  r.columns,    r.rows,    r.mostCells, r.order,
                            r.width, r.height, r.columnStep, r.rowStep, r.x,         r.y};
  for (size_t i = 0; i < std::size(fields); ++i) PutInt(out, at + 100 + 4 * i, fields[i]);
  PutName(out, at + 172, r.script);
  PutName(out, at + 204, r.label);
  PutInt(out, at + 236, r.pick);
  PutInt(out, at + 240, r.rightPick);
  PutInt(out, at + 244, r.galleryFilter);
  PutInt(out, at + 248, r.pageFilter);
}

inline void AppendMotion(std::vector<uint8_t>& out, const TitleMotionRecord& m) {
  const size_t at = out.size();
  out.resize(at + kTitleMotionRecordSize);
  PutInt(out, at, m.id);
  PutInt(out, at + 4, m.stateMask);
  PutFloat(out, at + 8, m.start);
  PutFloat(out, at + 12, m.duration);
  PutFloat(out, at + 16, m.clock);
  PutInt(out, at + 20, m.kind);
  PutInt(out, at + 24, m.curve);
  PutInt(out, at + 28, m.reverse);
  for (size_t k = 0; k < 4; ++k) PutFloat(out, at + 32 + 4 * k, m.parameters[k]);
}

// A record of one cell of w x h at (x, y) without pictures, pickable as `pick`.
inline TitleLayoutRecord Cell(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pick) {
  TitleLayoutRecord r;
  r.pictures = {"*", "*", "*"};
  r.columns = r.rows = r.mostCells = 1;
  r.order = 1;
  r.width = r.columnStep = w;
  r.height = r.rowStep = h;
  r.x = x;
  r.y = y;
  r.script = "*";
  r.label = "*";
  r.pick = pick;
  return r;
}

// A motion of the item `id` over `duration` seconds from the start, active in the states of `mask`.
inline TitleMotionRecord Motion(int32_t id, int32_t kind, int32_t curve, int32_t mask,
                                float duration, std::array<float, 4> parameters) {
  TitleMotionRecord m;
  m.id = id;
  m.kind = kind;
  m.curve = curve;
  m.stateMask = mask;
  m.duration = duration;
  m.parameters = parameters;
  return m;
}

}  // namespace title_test
