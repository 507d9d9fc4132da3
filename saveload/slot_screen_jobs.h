// The slot screen's copy, move and delete jobs: each runs its slot operation for a menu and takes
// the menu back to a mode afterwards. A job held by a confirmation box reaches its menu through a
// weak reference and does nothing once the menu has gone (a reset closes every menu while a box
// waits).
#pragma once

#include <cstdint>
#include <memory>

class save_load_menu_t;
class toplevel_menu_t;

// What every job knows: its menu and the mode to go back to afterwards, if any; without one a job
// goes back to the first step of its own operation.
struct slot_job_t {
  std::weak_ptr<toplevel_menu_t> menu;
  bool has_return_mode = false;
  int32_t return_mode = 0;

  // The menu while it lives, else null.
  std::shared_ptr<save_load_menu_t> live_menu() const;
  // Goes back to the return mode when there is one, else to `fallback`.
  void go_back(save_load_menu_t& menu, int32_t fallback) const;
  // The box answered no: back to the return mode, if any (else the menu stays in its step), and
  // nothing marked as the target any more.
  void declined(save_load_menu_t& menu) const;
  // The operation failed: back to the return mode, if any, else to the destination step with the
  // same source, so that the player may try again.
  void failed(save_load_menu_t& menu, int32_t source, int32_t destination_mode) const;
};

// Deletes the slot when the box answers yes.
struct delete_job_t : slot_job_t {
  int32_t slot = -1;

  void operator()(int32_t result) const;
};

// Copies the source onto the destination when the box answers yes (or at once, as a yes, when
// the destination is empty).
struct copy_job_t : slot_job_t {
  int32_t destination = -1;
  int32_t source = -1;

  void operator()(int32_t result) const;
};

// Exchanges the two slots; it is always run at once, since nothing is lost.
struct move_job_t : slot_job_t {
  int32_t destination = -1;
  int32_t source = -1;

  void operator()() const;
};

// A job's common part for the menu and the return mode (-1 for none).
slot_job_t make_slot_job(save_load_menu_t& menu, int32_t return_mode);
