// Speed requests: wrapping ids, the lowest id current, and changes only through a known id.
#include "modes/speed_requests.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using orvane::system::speed_request_registry_t;

// Only the addresses of owner and members are used, not their values.
const int owner = 0;
// One array, because its elements have a defined address order, on which the check of the sorted
// members relies.
const int members[3] = {};

// A null owner gets id 0 and uses up no id, so next_id stays at 1.
TEST(SpeedRequests, AbsentOwnerAddsNothing) {
  speed_request_registry_t registry;
  EXPECT_EQ(registry.add(nullptr, 2.0), 0);
  EXPECT_TRUE(registry.requests.empty());
  EXPECT_EQ(registry.current_speed, nullptr);
  EXPECT_EQ(registry.next_id, 1);
}

// Ids run from INT_MAX on to INT_MIN and climb to -1, then skip 0, which stands for no request.
TEST(SpeedRequests, IdsWrapToNegativeAndContinueAtOneAfterMinusOne) {
  speed_request_registry_t registry;
  registry.next_id = INT_MAX;
  EXPECT_EQ(registry.add(&owner, 1.0), INT_MAX);
  EXPECT_EQ(registry.add(&owner, 1.0), INT_MIN);
  // Adding does not change the current request, even though INT_MIN is lower than INT_MAX.
  EXPECT_EQ(registry.current_id, INT_MAX) << "the first request stays current";
  registry.next_id = -1;
  EXPECT_EQ(registry.add(&owner, 1.0), -1);
  EXPECT_EQ(registry.next_id, 1);
  for (const int32_t id : {INT_MAX, INT_MIN, -1}) EXPECT_TRUE(registry.remove(id));
  EXPECT_EQ(registry.next_id, 1);
  // Adding takes -5; removing it empties the registry, so counting restarts at 1 instead of going
  // on at -4.
  registry.next_id = -5;
  registry.add(&owner, 1.0);
  registry.remove(-5);
  EXPECT_EQ(registry.next_id, 1) << "a negative next id starts again at 1 once none is left";
}

TEST(SpeedRequests, LowestIdIsCurrentAfterRemovals) {
  speed_request_registry_t registry;
  const int32_t first = registry.add(&owner, 0.5);
  const int32_t second = registry.add(&owner, 2.0);
  ASSERT_NE(registry.current_speed, nullptr);
  EXPECT_EQ(*registry.current_speed, 0.5);
  // An unknown id is refused and leaves the current request alone.
  EXPECT_FALSE(registry.remove(99));
  EXPECT_TRUE(registry.remove(first));
  // Removing the current request hands over to the lowest id left; with none left the id is 0 and
  // the speed pointer null.
  EXPECT_EQ(registry.current_id, second);
  EXPECT_EQ(*registry.current_speed, 2.0);
  EXPECT_TRUE(registry.remove(second));
  EXPECT_EQ(registry.current_id, 0);
  EXPECT_EQ(registry.current_speed, nullptr);
}

TEST(SpeedRequests, SpeedAndMembersChangeOnlyThroughAKnownId) {
  speed_request_registry_t registry;
  EXPECT_FALSE(registry.set_speed(1, 3.0)) << "no current request";
  const int32_t first = registry.add(&owner, 1.0);
  const int32_t second = registry.add(&owner, 1.0);
  EXPECT_FALSE(registry.set_speed(0, 3.0));
  EXPECT_FALSE(registry.add_member(42, &members[0]));
  EXPECT_TRUE(registry.set_speed(second, 3.0));
  EXPECT_EQ(registry.requests.at(second).speed, 3.0);
  // The second request is not the current one, so its new speed of 3.0 does not show here.
  EXPECT_EQ(*registry.current_speed, 1.0);

  EXPECT_TRUE(registry.add_member(first, &members[2]));
  EXPECT_TRUE(registry.add_member(first, &members[0]));
  EXPECT_TRUE(registry.add_member(first, &members[2]));
  const auto& request = registry.requests.at(first);
  // Adding elements 2, 0 and 2 leaves two members: they are kept in address order and a repeat is
  // accepted without a second entry.
  EXPECT_EQ(request.members, (std::vector<const void*>{&members[0], &members[2]}));
  EXPECT_TRUE(request.has_members);
}

}  // namespace
