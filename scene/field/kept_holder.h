// A holder of engine resources that the field passes keep across frames (the shadow map, the
// material effect). The device's wholesale release takes the resources inside it; a holder made
// before that is dropped without giving them back, as `KeptResource` drops a plain resource.
#pragma once

#include <memory>

#include "media/device/resource_generation.h"

// `Holder` has a `ForgetResources(Holder&)` that nulls its resource pointers without releasing them.
template <typename Holder>
class KeptHolder {
 public:
  // The holder, or null when there is none or the release has taken its resources.
  Holder* Get() {
    DropIfStale();
    return owned_.get();
  }
  // Replaces the holder (null: none); a current one is deleted with its resources.
  void Reset(std::unique_ptr<Holder> holder = nullptr) {
    DropIfStale();
    owned_ = std::move(holder);
    kept_.Keep(owned_.get());
  }

 private:
  void DropIfStale() {
    if (owned_ == nullptr || kept_.Get() != nullptr) return;
    ForgetResources(*owned_);
    owned_.reset();
  }

  std::unique_ptr<Holder> owned_;
  KeptResource<Holder> kept_;
};
