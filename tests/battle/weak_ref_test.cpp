// The weak reference with its plain pointer: looked at only while the object lives.
#include "battle/weak_ref.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvane::battle::weak_ref_t;

TEST(WeakRef, PeeksOnlyWhileTheObjectLives) {
  auto object = std::make_shared<int>(7);
  weak_ref_t<int> ref = object;
  ASSERT_EQ(ref.peek(), object.get());
  EXPECT_EQ(ref.lock(), object);

  const std::weak_ptr<int> kept = ref;
  object.reset();
  EXPECT_EQ(ref.peek(), nullptr) << "the last owner went";
  EXPECT_TRUE(ref.expired());

  weak_ref_t<int> from_expired = kept;
  EXPECT_EQ(from_expired.peek(), nullptr);

  auto other = std::make_shared<int>(8);
  weak_ref_t<int> reset = other;
  reset.reset();
  EXPECT_EQ(reset.peek(), nullptr);
  EXPECT_EQ(reset.lock(), nullptr);
}

}  // namespace
