// `orvane::usual::phase_t`: one page or state of a dialog that can end with a value; the drawable
// phase, drawn through a widget of its own while it is the dialog's active phase; the buttonable
// phase, which also owns a group of buttons.
#pragma once

#include <cstdint>
#include <memory>

#include "menu2/buttons.h"
#include "menu2/widget_tree.h"

namespace orvane::usual {

class dialog_t;

class phase_t {
 public:
  explicit phase_t(dialog_t* owner) : owner(owner) {}
  virtual ~phase_t() = default;
  phase_t(const phase_t&) = delete;
  phase_t& operator=(const phase_t&) = delete;

  // Tells the owner, which drops the phase from every group. The phase may be gone on return.
  virtual void end(int32_t value);
  virtual void set_active(bool is_active, bool is_in_top_group);
  virtual void tick(double step) {}

  dialog_t* const owner;  // the dialog holds the phase, not the other way round
  bool active = false;    // the front phase of the top group
  bool in_top_group = false;
};

class drawable_phase_t : public phase_t {
 public:
  // The widget through which the toolkit draws the phase; it outlives the phase harmlessly.
  class widget_t : public menu2::CWidget {
   public:
    explicit widget_t(drawable_phase_t* phase) : CWidget(0.0f, 0.0f), phase(phase) {}
    void Draw() override;
    uint32_t Input(const menu2::SInputEvent& event, uint32_t flags) override { return flags; }

    drawable_phase_t* phase;  // cleared when the phase goes
  };

  // Resets the owner's input; the widget lies alone in a new topmost group, over older phases.
  explicit drawable_phase_t(dialog_t* owner);
  ~drawable_phase_t() override;

  // Raises the widget's group to the top when the phase becomes active.
  void set_active(bool is_active, bool is_in_top_group) override;
  // The owner draws the phase's content.
  virtual void draw();

  std::shared_ptr<widget_t> widget;
};

class buttonable_phase_t : public drawable_phase_t {
 public:
  // The button group is made with the phase and released before the drawable part.
  explicit buttonable_phase_t(dialog_t* owner);

  // Filled by the derived phase, which also answers its decisions.
  std::shared_ptr<buttons_t> buttons;
};

}  // namespace orvane::usual
