// The skin base: its placement, the animation player over the race's table, frame events and the
// camera changes that animations make.
#include "battle/units/skin/skin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/field/field_system.h"
#include "battle/units/skin/skin_table_cache.h"

namespace orvane::battle {

namespace {

enum camera_flag : size_t { yaw_flag = 1, pitch_flag = 2, distance_flag = 3 };

constexpr int32_t kHoldEvent = 2;
constexpr int32_t kCameraEvent = 3;
constexpr float kSkinHalfPi = 1.5707964f;
constexpr float kSkinRestoreSeconds = 1.0f;

// The race is the low 24 bits of the styled race key, sign-extended.
int32_t race_of(const unitinf_t* row) {
  if (row == nullptr) return 0;
  // The left shift drops the top byte and the right shift spreads bit 23: 0x01000005 gives 5,
  // 0x00FFFFFF gives -1.
  return static_cast<int32_t>(row->race << 8) >> 8;
}

graphic::camera_t* camera_of(field::system_t* owner) {
  if (owner == nullptr || !owner->field_camera) return nullptr;
  return &*owner->field_camera;
}

}  // namespace

skin_t::skin_t(field::system_t* owner, const unitinf_t* row, const D3DXVECTOR3& position,
               float facing)
    : row(row), owner(owner), table(&skin_table_for(race_of(row))), facing(facing) {
  this->position = position;
  base_scale = row != nullptr ? row->scale : 1.0f;
  // The table is shared by race, so the first skin of the race settles by its own skin name which
  // file is read; later skins get that table whatever their name.
  load_skin_table(*table, skin_name());
}

skin_t::~skin_t() { restore_camera(); }

D3DXVECTOR3 skin_t::centre_point() const {
  const float height = row != nullptr ? row->height : 0.0f;
  return {position.x, position.y + height / 2, position.z};
}

std::string skin_t::skin_name() const {
  if (row == nullptr) return {};
  return {row->skin_name, strnlen(row->skin_name, sizeof row->skin_name)};
}

void skin_t::set_facing(float radians, bool) { facing = radians; }
bool skin_t::set_part(int32_t, const std::string&) { return false; }
bool skin_t::set_part_texture(int32_t, int32_t, const std::string&) { return false; }
bool skin_t::select_part_variant(int32_t, int32_t) { return false; }
bool skin_t::hit_test(const float*) { return false; }
void skin_t::on_frame_changed(const std::string&) {}

void skin_t::stop() {
  restore_camera();
  playing = false;
}

bool skin_t::play_animation(const std::string& name, bool loop_requested) {
  // Only a looping request leaves the running animation alone; without loop the same name starts
  // again from its first frame.
  if (playing && loop_requested && name == animation_name) return true;
  stop();
  playing = true;
  loop = loop_requested;
  animation_name = name;
  motion_id = -1;
  hold_time = frame_time = event_clock = 0.0;
  events_fired = event_index = 0;
  const auto found = table->animations.find(name);
  if (found != table->animations.end()) {
    current_animation = &found->second;
    if (found->second.play_once) loop = false;
  } else {
    // A name absent from the table becomes one frame of that same name, so a sprite's own "WALK"
    // plays without any record.
    private_animation.frames.assign(1, skin_frame_t{name, 0.0, {}});
    current_animation = &private_animation;
  }
  frame_index = 0;
  if (current_animation->frames.empty()) {
    stop();
    return false;
  }
  current_frame = &current_animation->frames.front();
  // The sprite skin picks its direction here and show_frame builds the animation name from it, so
  // this must come first.
  on_frame_changed(current_frame->name);
  if (!current_frame->name.empty()) {
    double time_left = 0.0;
    if (show_frame(*current_frame, &time_left, true)) {
      playing = true;
      return true;
    }
  } else if (current_frame->wait > 0.0) {
    frame_time = current_frame->wait;
    playing = true;
    return true;
  }
  // An animation none of whose frames can show has not started: the caller falls back.
  return advance_to_next_frame(true, 0.0) && playing;
}

// The result is whether the skin was playing before the call, even if it has just stopped (a wait
// frame gives true), so play_animation also checks playing.
bool skin_t::advance_to_next_frame(bool step, double overshoot) {
  const size_t count = current_animation != nullptr ? current_animation->frames.size() : 0;
  const bool was_playing = playing;
  if (count == 0) {
    stop();
    return was_playing;
  }
  size_t tries = 0;
  bool move = step;
  for (;;) {
    // With step false the same frame is shown again but keeps its event index and clock, so events
    // already fired do not fire twice.
    if (move) {
      if (++frame_index >= count) {
        if (!loop) {
          // Held on the last frame, so sync_sprite can still look up which frame to turn after the
          // stop.
          frame_index = static_cast<uint32_t>(count - 1);
          stop();
          return was_playing;
        }
        frame_index = 0;
      }
      event_index = 0;
      event_clock = 0.0;
    }
    move = true;
    current_frame = &current_animation->frames[frame_index];
    // Frames of one animation may name different sprite animations, each with its own directions.
    on_frame_changed(current_frame->name);
    if (!current_frame->name.empty()) {
      double time_left = overshoot;
      if (show_frame(*current_frame, &time_left, !(loop && count == 1))) {
        hold_time = 0.0;
        playing = was_playing;
        return was_playing;
      }
    } else if (current_frame->wait > 0.0) {
      hold_time = 0.0;
      frame_time = current_frame->wait;
      playing = true;
      return true;
    }
    // Frames that cannot show are passed over only on a step with time left over, for at most
    // count tries: with 3 frames the third failure stops. An overshoot of 0, or step false, gives
    // up after one.
    if (!(++tries < count && overshoot > 0.0 && step)) break;
  }
  stop();
  return was_playing;
}

bool skin_t::update(double dt) {
  double step = playing ? dt : 0.0;
  if (dt != 0.0 && playing && hold_time > 0.0) {
    const double before = hold_time;
    hold_time -= dt;
    if (hold_time > 0.0) {
      // A hold of 0.5 s and a dt of 0.1 leave 0.4 and a step of 0, so the frame time, sprite and
      // event clock stand still.
      step = 0.0;
    } else {
      hold_time = 0.0;
      step = before;
    }
  }
  if (step != 0.0 && frame_time > 0.0) {
    frame_time -= step;
    if (frame_time <= 0.0) {
      // With 0.02 s of wait left, a step of 0.05 hands 0.03 s on to the next frame.
      const double overshoot = -frame_time;
      frame_time = 0.0;
      advance_to_next_frame(true, overshoot);
    }
  }
  advance_frame(step, dt);
  return playing;
}

void skin_t::advance_frame(double step, double) {
  if (!playing || (freeze_count > 0 && step != 0.0)) return;
  event_clock += step;
  if (current_frame == nullptr) return;
  const std::vector<skin_record_t>& events = current_frame->events;
  // Needs the events sorted by time, since it stops at the first one not yet due: with events at
  // 0.1 and 0.3 and the clock at 0.2, one fires and event_index waits at 1.
  while (event_index < events.size() && events[event_index].a <= event_clock) {
    const skin_record_t event = events[event_index];
    ++events_fired;
    ++event_index;
    fire_event(event);
  }
}

void skin_t::fire_event(const skin_record_t& event) {
  // Holds add up: 0.2 and 0.3 due in one step make 0.5 s, which the next update starts to take
  // off.
  if (event.kind == kHoldEvent) hold_time += event.b;
  if (event.kind == kCameraEvent) change_camera(event);
}

// Yaw and distance targets are worked out from the base camera, not the current one, so repeated
// events do not pile up; pitch is taken as given. The component is marked even when there is no
// camera to move.
void skin_t::change_camera(const skin_record_t& event) {
  if (!camera_changes) camera_changes = std::make_unique<std::array<bool, 4>>();
  std::array<bool, 4>& changes = *camera_changes;
  graphic::camera_t* camera = camera_of(owner);
  const graphic::raw_camera_t base = camera != nullptr ? *camera->base : graphic::raw_camera_t{};
  switch (event.name1[0]) {
    case 'a':
      changes[pitch_flag] = true;
      if (camera) camera->camera_set_pitch(std::clamp(event.b, -kSkinHalfPi, kSkinHalfPi), event.c);
      break;
    case 'd':
      changes[distance_flag] = true;
      // event.b scales the square of the distance: a base of 10 and a factor of 4 give 20, not 40.
      if (camera)
        camera->camera_set_distance(std::sqrt(base.distance * base.distance * event.b), event.c);
      break;
    case 'x':
      changes[yaw_flag] = true;
      if (camera) camera->camera_set_yaw(base.yaw + event.b, event.c);
      break;
    default: break;
  }
}

void skin_t::restore_camera() {
  if (!camera_changes) return;
  // Copied and reset before the camera is looked up, so the marks go even when there is no camera,
  // and a second call returns at once.
  const std::array<bool, 4> changes = *camera_changes;
  camera_changes.reset();
  graphic::camera_t* camera = camera_of(owner);
  if (camera == nullptr) return;
  const graphic::raw_camera_t base = *camera->base;
  if (changes[yaw_flag]) camera->camera_set_yaw(base.yaw, kSkinRestoreSeconds);
  if (changes[pitch_flag]) camera->camera_set_pitch(base.pitch, kSkinRestoreSeconds);
  if (changes[distance_flag]) camera->camera_set_distance(base.distance, kSkinRestoreSeconds);
}

std::string skin_t::find_point_name(int32_t key) const {
  const auto found = table->points.find(key);
  return found == table->points.end() ? std::string() : found->second.name;
}

void skin_t::set_opacity(float value) {
  opacity = value;
  // NaN fails the comparison and becomes 0; an opacity of 0.5 makes 127.5 + 0.5, an alpha of 128.
  clamped_opacity = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
  alpha = static_cast<int32_t>(clamped_opacity * 255.0f + 0.5f);
}

}  // namespace orvane::battle
