// Reading a race's skin records into its table.
#include "battle/units/skin/skin_table.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "battle/units/event_ranges.h"
#include "core/float_to_int.h"
#include "gamedata/table_kinds.h"

namespace orvane::battle {

namespace {

// The skin tables are a table kind of their own, read here rather than through a game table; the
// reader below holds each record's numbers to its kind's ranges as it takes the record.
[[maybe_unused]] const bool skin_tables_noted = (note_table_kind("btlSkin", true), true);

constexpr size_t kRecordSize = sizeof(skin_record_t);
constexpr int32_t kLastKind = 9;
// More copies of one frame than any animation needs; a larger count is bad data, not a request
// for gigabytes of frames.
constexpr int32_t kMostFrameCopies = 1024;

enum skin_record_kind : int32_t {
  kind_label = 0,
  kind_frames = 1,
  kind_hold = 2,
  kind_camera = 3,
  kind_play_once = 4,
  kind_point = 5,
  kind_no_blend = 6,
  kind_part = 7,
  kind_part_variant = 8,
  kind_trail_link = 9,
};

// Toward zero, NaN as 0 and the rest held to the 32-bit range.
int32_t truncate(float value) { return usual::clamped_int<int32_t>(value); }

// Camera angles of skin events, in radians.
constexpr usual::number_range_t kCameraAngle{-1e3, 1e3, 0.0};
// A model skin's point offsets, in world units: far beyond any figure, but finite.
constexpr usual::number_range_t kPointOffset{-1e4, 1e4, 0.0};

std::string skin_table_field_text(const char (&field)[32]) {
  return {field, strnlen(field, sizeof field)};
}

[[noreturn]] __attribute__((format(printf, 1, 2))) void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  throw std::domain_error(text);
}

class skin_table_reader_t {
 public:
  skin_table_reader_t(std::string_view file_name, skin_table_t& table)
      : file_(file_name), table_(table) {}

  void read(const skin_record_t& record) {
    name1_ = skin_table_field_text(record.name1);
    switch (record.kind) {
      case kind_label: return label();
      case kind_frames: return frames(record);
      case kind_hold:
      case kind_camera: return event(record);
      case kind_play_once: return play_once(record);
      case kind_point:
        table_.points[truncate(record.a)] = {name1_, held(record.b, kPointOffset, "point offset"),
                                             held(record.c, kPointOffset, "point offset")};
        return;
      case kind_no_blend:
        table_.no_blend[name1_].insert(skin_table_field_text(record.name2));
        return;
      case kind_part:
        table_.parts[truncate(record.a)] = skin_table_field_text(record.name2);
        return;
      case kind_part_variant:
        table_.part_variants[truncate(record.a)][truncate(record.b)] =
            skin_table_field_text(record.name2);
        return;
      case kind_trail_link: return trail_link(record);
      default:
        // Kinds below 0 are as unknown as those above 9.
        fail("unknown type. %s [%d,%s,%f]", file_.c_str(), record.kind, name1_.c_str(),
             static_cast<double>(record.a));
    }
  }

 private:
  void label() {
    current_ = &table_.animations[name1_];
    has_last_frame_ = false;
  }

  void require_animation(const skin_record_t& record) const {
    if (current_ == nullptr)
      fail("no anime top. %s [%d,%s,%f]", file_.c_str(), record.kind, name1_.c_str(),
           static_cast<double>(record.a));
  }

  void frames(const skin_record_t& record) {
    require_animation(record);
    const int32_t count = truncate(record.a);
    if (record.b == 0.0f) {
      if (count < 1)
        fail("time error. %s [%d,%f]", file_.c_str(), record.kind, static_cast<double>(record.a));
      current_->frames.push_back({std::string(), held(record.a, kEventSeconds, "wait time"), {}});
    } else {
      if (count < 1 || count > kMostFrameCopies)
        fail("count error. %s [%d,%s,%f]", file_.c_str(), record.kind, name1_.c_str(),
             static_cast<double>(record.a));
      current_->frames.insert(current_->frames.end(), static_cast<size_t>(count),
                              skin_frame_t{name1_, 0.0, {}});
    }
    has_last_frame_ = true;
  }

  void event(const skin_record_t& record) {
    if (current_ == nullptr || !has_last_frame_)
      fail("no label. %s [%d:%f:%f:%s:%s]", file_.c_str(), record.kind,
           static_cast<double>(record.a), static_cast<double>(record.b), name1_.c_str(),
           skin_table_field_text(record.name2).c_str());
    current_->frames.back().events.push_back(held_event(record));
  }

  // The events are sorted by their time: a NaN among them would leave no order to sort by.
  skin_record_t held_event(skin_record_t record) const {
    record.a = held(record.a, kEventSeconds, "event time");
    if (record.kind == kind_hold) {
      record.b = held(record.b, kEventSeconds, "hold time");
      return record;
    }
    const bool distance = record.name1[0] == 'd';
    record.b = held(record.b, distance ? kCameraDistanceFactor : kCameraAngle, "camera value");
    record.c = held(record.c, kEventSeconds, "camera time");
    return record;
  }

  float held(float value, const usual::number_range_t& range, const char* field) const {
    return static_cast<float>(usual::held_number(value, range, file_.c_str(), field));
  }

  void play_once(const skin_record_t& record) {
    require_animation(record);
    current_->play_once = true;
  }

  void trail_link(const skin_record_t& record) {
    const uint32_t colour =
        static_cast<uint32_t>(truncate(record.c)) << 16 | static_cast<uint32_t>(truncate(record.b));
    table_.trail_links.push_back({name1_, skin_table_field_text(record.name2), colour});
  }

  std::string file_;
  skin_table_t& table_;
  std::string name1_;
  skin_animation_t* current_ = nullptr;  // map nodes stay put while the map grows
  bool has_last_frame_ = false;
};

// A NaN time sorts last; such an event never fires.
float event_time(const skin_record_t& event) { return event.a == event.a ? event.a : INFINITY; }

void sort_events(skin_table_t& table) {
  for (auto& [name, animation] : table.animations) {
    for (skin_frame_t& frame : animation.frames) {
      std::stable_sort(frame.events.begin(), frame.events.end(),
                       [](const skin_record_t& x, const skin_record_t& y) {
                         return event_time(x) < event_time(y);
                       });
    }
  }
}

}  // namespace

skin_table_t::skin_table_t() : animations(8) { animations.max_load_factor(1.0f); }

void parse_skin_table(std::string_view file_name, const unsigned char* bytes, size_t size,
                      skin_table_t& table) {
  skin_table_reader_t reader(file_name, table);
  try {
    for (size_t offset = 0; offset + kRecordSize <= size; offset += kRecordSize) {
      skin_record_t record;
      std::memcpy(&record, bytes + offset, kRecordSize);
      reader.read(record);
    }
  } catch (...) {
    // The records read so far stay, in the order their times give.
    sort_events(table);
    throw;
  }
  sort_events(table);
}

}  // namespace orvane::battle
