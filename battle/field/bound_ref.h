// `orvane::field::bound_ref_t`: a held bound shape that counts itself among the live bound
// references for as long as it holds one, so the caches are never emptied under it.
#pragma once

#include "battle/field/bound_shape.h"

namespace orvane::field {

class bound_ref_t {
 public:
  explicit bound_ref_t(const bound_shape_t* shape = find_bound(0)) : shape_(shape) {
    add_bound_reference();
  }
  ~bound_ref_t() { release_bound_reference(); }
  bound_ref_t(const bound_ref_t& other) : bound_ref_t(other.shape_) {}
  bound_ref_t& operator=(const bound_ref_t& other) {
    shape_ = other.shape_;
    return *this;
  }

  const bound_shape_t* get() const { return shape_; }
  void reset(const bound_shape_t* shape) { shape_ = shape; }

 private:
  const bound_shape_t* shape_;
};

}  // namespace orvane::field
