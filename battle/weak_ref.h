// `orvane::battle::weak_ref_t`: a weak reference that also keeps the plain pointer, so that a unit's
// step can look at the object while it lives without taking a strong reference (a locked weak
// pointer is a pair of atomic operations, since the program has threads).
#pragma once

#include <memory>

namespace orvane::battle {

template <typename T>
class weak_ref_t {
 public:
  weak_ref_t() = default;
  weak_ref_t(const std::shared_ptr<T>& object) : weak_(object), plain_(object.get()) {}
  weak_ref_t(const std::weak_ptr<T>& object) : weak_ref_t(object.lock()) {}

  void reset() { *this = weak_ref_t(); }
  std::shared_ptr<T> lock() const { return weak_.lock(); }
  bool expired() const { return weak_.expired(); }
  operator std::weak_ptr<T>() const { return weak_; }

  // The object while it lives, else null. Main thread only, and not to be kept past the call: the
  // last strong reference may go with the next thing the caller does.
  T* peek() const { return weak_.expired() ? nullptr : plain_; }

 private:
  std::weak_ptr<T> weak_;
  T* plain_ = nullptr;
};

}  // namespace orvane::battle
