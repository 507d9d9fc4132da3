// The toolkit's draw of a drawable phase: only while the phase is active, in the flat 2D states,
// with the owner's letterbox bars over it so that nothing shows outside the canvas.
#include "media/graphic/graphic_records.h"
#include "menu2/flat_quad_states.h"
#include "modes/dialog.h"
#include "modes/phase.h"

namespace orvane::usual {
namespace {

// Stage 0's texture and the vertex format, put back as they were after the phase drew.
class texture_and_format_backup_t {
 public:
  texture_and_format_backup_t() : device_(graphic::current_device()) {
    if (device_ == nullptr) return;
    texture_saved_ = SUCCEEDED(device_->GetTexture(0, &texture_));
    fvf_saved_ = SUCCEEDED(device_->GetFVF(&fvf_));
  }
  ~texture_and_format_backup_t() {
    if (texture_saved_) device_->SetTexture(0, texture_);
    if (texture_ != nullptr) texture_->Release();
    if (fvf_saved_) device_->SetFVF(fvf_);
  }
  texture_and_format_backup_t(const texture_and_format_backup_t&) = delete;
  texture_and_format_backup_t& operator=(const texture_and_format_backup_t&) = delete;

 private:
  IDirect3DDevice9* device_;
  IDirect3DBaseTexture9* texture_ = nullptr;
  DWORD fvf_ = 0;
  bool texture_saved_ = false;
  bool fvf_saved_ = false;
};

}  // namespace

void drawable_phase_t::widget_t::Draw() {
  if (phase == nullptr || !phase->active) return;
  const flat_quad_states_t states;
  const texture_and_format_backup_t backup;
  dialog_t* const owner = phase->owner;
  phase->draw();
  if (owner != nullptr) owner->graphic.draw_bars();
}

}  // namespace orvane::usual
